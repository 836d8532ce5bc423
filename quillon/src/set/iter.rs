//! The iterator over the members of a set, in index order.

use super::bits::{count, full_word, take_highest, take_lowest, words_for, WORD};
use super::key::MAX_WORDS;
use crate::Enum;
use core::fmt;
use core::iter::FusedIterator;
use core::marker::PhantomData;

/// The members of a set, in index order: the keys of the bits set in the
/// words `W` (borrowed for [`Iter`], owned for a set's `into_iter`).
///
/// It knows its length and runs from both ends.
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
    /// The positions of the words not yet taken into `front` or `back`.
    start: usize,
    end: usize,
    /// The bits still to visit of the word at `front_position`, the next
    /// from the front.
    front: u64,
    front_position: usize,
    /// The bits still to visit of the word at `back_position`, after every
    /// other word.
    back: u64,
    back_position: usize,
    // Makes keys, holds none.
    key: PhantomData<fn() -> K>,
}

/// The members of a set by value, from a `Set`'s `iter` and `into_iter`:
/// the set's bits widened to words, as small as the set itself once the
/// optimiser has seen that only the words the key needs are read.
///
/// ```
/// use quillon::set::IntoIter;
/// use quillon::Set;
///
/// let set: Set<bool> = [true].into_iter().collect();
/// let members: IntoIter<bool> = set.iter();
/// assert_eq!(members.collect::<Vec<_>>(), [true]);
/// ```
pub type IntoIter<K> = Members<K, [u64; MAX_WORDS]>;

/// The members of a set by reference to its words, from a `HeapSet`'s
/// `iter`.
pub type Iter<'a, K> = Members<K, &'a [u64]>;

impl<K: Enum, W: AsRef<[u64]>> Members<K, W> {
    /// The members of the words `K` needs among `words`: a constant number,
    /// so that the optimiser sees one word for a small key, and iterating
    /// is the loop over a mask's bits. The members left are counted only
    /// when asked for, so that a loop pays no population count.
    pub(crate) fn new(words: W) -> Self {
        let used = &words.as_ref()[..words_for(K::LENGTH)];
        let front = used
            .first()
            .map_or(0, |&word| word & full_word(0, K::LENGTH));
        let end = used.len();
        Members {
            start: end.min(1),
            end,
            front,
            front_position: 0,
            back: 0,
            back_position: 0,
            words,
            key: PhantomData,
        }
    }

    /// The word at `position`, masked to the bits below `K::LENGTH`, which
    /// are the only ones set: the mask shows the optimiser that each index
    /// is below `LENGTH`, so that `from_usize` drops its range check.
    #[inline]
    fn load(&self, position: usize) -> u64 {
        self.words.as_ref()[position] & full_word(position, K::LENGTH)
    }

    /// The members not visited yet.
    fn remaining(&self) -> usize {
        let between = &self.words.as_ref()[self.start..self.end];
        (self.front.count_ones() + self.back.count_ones()) as usize + count(between)
    }
}

impl<K: Enum, W: AsRef<[u64]>> Iterator for Members<K, W> {
    type Item = K;

    #[inline]
    fn next(&mut self) -> Option<K> {
        loop {
            if self.front != 0 {
                let bit = take_lowest(&mut self.front);
                return Some(K::from_usize(self.front_position * WORD + bit));
            }
            if self.start < self.end {
                self.front = self.load(self.start);
                self.front_position = self.start;
                self.start += 1;
                continue;
            }
            // The front has met the back: the back word's bits, lowest first.
            if self.back == 0 {
                return None;
            }
            let bit = take_lowest(&mut self.back);
            return Some(K::from_usize(self.back_position * WORD + bit));
        }
    }

    #[inline]
    fn size_hint(&self) -> (usize, Option<usize>) {
        let remaining = self.remaining();
        (remaining, Some(remaining))
    }
}

/// From the member of the highest index down.
///
/// ```
/// use quillon::Set;
///
/// let set: Set<u8> = [200, 3, 64].into_iter().collect();
/// let mut members = set.iter();
/// assert_eq!(members.next_back(), Some(200));
/// assert_eq!(members.next(), Some(3));
/// assert_eq!(members.next_back(), Some(64));
/// assert_eq!(members.next(), None);
/// ```
impl<K: Enum, W: AsRef<[u64]>> DoubleEndedIterator for Members<K, W> {
    #[inline]
    fn next_back(&mut self) -> Option<K> {
        loop {
            if self.back != 0 {
                let bit = take_highest(&mut self.back);
                return Some(K::from_usize(self.back_position * WORD + bit));
            }
            if self.start < self.end {
                self.end -= 1;
                self.back = self.load(self.end);
                self.back_position = self.end;
                continue;
            }
            if self.front == 0 {
                return None;
            }
            let bit = take_highest(&mut self.front);
            return Some(K::from_usize(self.front_position * WORD + bit));
        }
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
            start: self.start,
            end: self.end,
            front: self.front,
            front_position: self.front_position,
            back: self.back,
            back_position: self.back_position,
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
impl<K: Enum, W: AsRef<[u64]>> fmt::Debug for Members<K, W> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_struct("Members")
            .field("remaining", &self.remaining())
            .finish_non_exhaustive()
    }
}
