//! The iterator over the members of a set, in index order.

use super::bits::WORD;
use crate::Enum;
use core::fmt;
use core::iter::FusedIterator;
use core::marker::PhantomData;

/// The members of a set, in index order: the keys of the bits set in the
/// words `W` (borrowed for [`Iter`], owned for a set's `into_iter`).
///
/// It knows its length.
///
/// ```
/// use quillon::Set;
///
/// let set: Set<u8> = [200, 3, 64].into_iter().collect();
/// let mut members = set.iter();
/// assert_eq!(members.len(), 3);
/// assert_eq!(members.next(), Some(3));
/// assert_eq!(members.collect::<Vec<_>>(), [64, 200]);
/// ```
pub struct Members<K, W> {
    words: W,
    /// The position of the word after `word`.
    next: usize,
    /// The bits of the current word still to visit.
    word: u64,
    /// The index of bit 0 of `word`.
    base: usize,
    remaining: usize,
    // Makes keys, holds none.
    key: PhantomData<fn() -> K>,
}

/// The members of a set by reference to its words, from `iter`.
///
/// ```
/// use quillon::set::Iter;
/// use quillon::Set;
///
/// let set: Set<bool> = [true].into_iter().collect();
/// let members: Iter<'_, bool> = set.iter();
/// assert_eq!(members.collect::<Vec<_>>(), [true]);
/// ```
pub type Iter<'a, K> = Members<K, &'a [u64]>;

impl<K, W: AsRef<[u64]>> Members<K, W> {
    pub(crate) fn new(words: W) -> Self {
        let slice = words.as_ref();
        let remaining = super::bits::count(slice);
        let word = slice.first().copied().unwrap_or(0);
        Members {
            words,
            next: 1,
            word,
            base: 0,
            remaining,
            key: PhantomData,
        }
    }
}

impl<K: Enum, W: AsRef<[u64]>> Iterator for Members<K, W> {
    type Item = K;

    #[inline]
    fn next(&mut self) -> Option<K> {
        if self.remaining == 0 {
            return None;
        }
        while self.word == 0 {
            self.word = self.words.as_ref()[self.next];
            self.next += 1;
            self.base += WORD;
        }
        let bit = self.word.trailing_zeros() as usize;
        self.word &= self.word - 1;
        self.remaining -= 1;
        Some(K::from_usize(self.base + bit))
    }

    #[inline]
    fn size_hint(&self) -> (usize, Option<usize>) {
        (self.remaining, Some(self.remaining))
    }
}

impl<K: Enum, W: AsRef<[u64]>> ExactSizeIterator for Members<K, W> {}

impl<K: Enum, W: AsRef<[u64]>> FusedIterator for Members<K, W> {}

/// Copies the position, whatever `K` is.
///
/// ```
/// use quillon::Set;
/// let set: Set<bool> = [false, true].into_iter().collect();
/// let mut members = set.iter();
/// members.next();
/// assert_eq!(members.clone().collect::<Vec<_>>(), [true]);
/// ```
impl<K, W: Clone> Clone for Members<K, W> {
    fn clone(&self) -> Self {
        Members {
            words: self.words.clone(),
            next: self.next,
            word: self.word,
            base: self.base,
            remaining: self.remaining,
            key: PhantomData,
        }
    }
}

/// Shows how many members are still to come.
///
/// ```
/// use quillon::Set;
/// let set: Set<bool> = [false, true].into_iter().collect();
/// assert_eq!(format!("{:?}", set.iter()), "Members { remaining: 2, .. }");
/// ```
impl<K, W> fmt::Debug for Members<K, W> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_struct("Members")
            .field("remaining", &self.remaining)
            .finish_non_exhaustive()
    }
}
