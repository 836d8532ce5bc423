//! [`HeapSet<K>`]: a set of keys of any key type, its bits on the heap.

use super::bits::{self, full_word, words_for, Op};
use super::shared::bit_set;
use super::{Iter, Members, Set, SetKey};
use crate::Enum;
use alloc::boxed::Box;
use alloc::vec;
use core::marker::PhantomData;

/// A set of keys of type `K`, one bit per value of `K`, stored on the heap
/// in `K::LENGTH / 64` words (rounded up): for key types of any size, `char`
/// (136 KiB) included. Needs the `alloc` feature.
///
/// It has the methods and traits of [`Set`] but `Copy`, `const` and the
/// integer forms: the operators take sets by reference (`&a | &b`, `!&a`,
/// `a |= &b`), as `BTreeSet`'s do.
/// Sets compare as [`Set`]s do, as `BTreeSet`s of the keys' indices.
///
/// ```
/// use quillon::{Enum, HeapSet};
///
/// let letters: HeapSet<char> = "hello, world".chars().filter(|c| c.is_alphabetic()).collect();
/// assert_eq!(letters.len(), 7);
/// assert_eq!(format!("{letters:?}"), "{'d', 'e', 'h', 'l', 'o', 'r', 'w'}");
///
/// let vowels: HeapSet<char> = "aeiou".chars().collect();
/// assert!((&letters & &vowels).iter().eq(['e', 'o']));
/// assert_eq!((!&letters).len(), char::LENGTH - 7);
/// ```
pub struct HeapSet<K> {
    words: Box<[u64]>,
    // Makes keys, holds none: a set is `Send` and `Sync` whatever `K` is.
    key: PhantomData<fn() -> K>,
}

/// The members of a heap set by value, from its `into_iter`.
pub type HeapIntoIter<K> = Members<K, Box<[u64]>>;

impl<K: Enum> HeapSet<K> {
    /// The words `K` needs: all of them, which every whole-set operation
    /// reads as a slice of this constant length.
    const USED: usize = words_for(K::LENGTH);

    /// A heap set holds any key type: nothing to check.
    const FITS: () = ();

    /// The empty set, in zeroed memory.
    ///
    /// ```
    /// use quillon::HeapSet;
    /// assert!(HeapSet::<(u8, u8)>::new().is_empty());
    /// ```
    #[must_use]
    pub fn new() -> Self {
        HeapSet {
            words: vec![0; Self::USED].into_boxed_slice(),
            key: PhantomData,
        }
    }

    /// The set of every value of `K`, built a word at a time.
    ///
    /// ```
    /// use quillon::{Enum, HeapSet};
    /// assert_eq!(HeapSet::<char>::full().len(), char::LENGTH);
    /// ```
    #[must_use]
    pub fn full() -> Self {
        let mut set = HeapSet::new();
        for (position, word) in set.words.iter_mut().enumerate() {
            *word = full_word(position, K::LENGTH);
        }
        set
    }

    /// Whether every value of `K` is a member.
    ///
    /// ```
    /// use quillon::HeapSet;
    /// let mut set = HeapSet::<Option<bool>>::full();
    /// assert!(set.is_full());
    /// set.remove(&None);
    /// assert!(!set.is_full());
    /// ```
    #[inline]
    #[must_use]
    pub fn is_full(&self) -> bool {
        bits::none(self.words(), bits::full_words(K::LENGTH), Op::Xor)
    }

    /// Every key that is not in `self`.
    ///
    /// ```
    /// use quillon::HeapSet;
    /// let set: HeapSet<Option<bool>> = [None].into_iter().collect();
    /// assert!(set.complement().iter().eq([Some(false), Some(true)]));
    /// ```
    #[inline]
    #[must_use]
    pub fn complement(&self) -> Self {
        let mut result = self.clone();
        bits::combine(result.update_words(), bits::full_words(K::LENGTH), Op::Xor);
        result
    }

    /// The members, in index order.
    ///
    /// ```
    /// use quillon::HeapSet;
    /// let set: HeapSet<i8> = [5, -3, 0].into_iter().collect();
    /// assert_eq!(set.iter().collect::<Vec<_>>(), [-3, 0, 5]);
    /// ```
    #[inline]
    pub fn iter(&self) -> Iter<'_, K> {
        Members::new(&*self.words)
    }

    /// The words `K` needs: all of them, as a slice of the constant length.
    #[inline]
    fn words(&self) -> &[u64] {
        &self.words[..Self::USED]
    }

    /// Whether bit `index` is set; false past the words.
    #[inline]
    fn contains_index(&self, index: usize) -> bool {
        bits::contains(self.words(), index)
    }

    /// Sets or clears bit `index`, returning whether it changed.
    #[inline]
    #[track_caller]
    fn assign_index(&mut self, index: usize, member: bool) -> bool {
        bits::assign(self.update_words(), K::LENGTH, index, member)
    }

    /// Flips bit `index`, returning whether it is set afterwards.
    #[inline]
    #[track_caller]
    fn toggle_index(&mut self, index: usize) -> bool {
        bits::toggle(self.update_words(), K::LENGTH, index)
    }

    /// `f` of the words, for the operations of `bit_set!`.
    #[inline]
    fn read<R>(&self, f: impl FnOnce(&[u64]) -> R) -> R {
        f(self.words())
    }

    /// `f` of the words, to change them.
    #[inline]
    fn update<R>(&mut self, f: impl FnOnce(&mut [u64]) -> R) -> R {
        f(self.update_words())
    }

    /// The words, to change them.
    #[inline]
    fn update_words(&mut self) -> &mut [u64] {
        &mut self.words[..Self::USED]
    }

    /// The set of `op` of the words of `self` and `other`.
    #[inline]
    fn combined(&self, other: &Self, op: Op) -> Self {
        let mut result = self.clone();
        result.combine(other, op);
        result
    }

    /// `self` made into the set of `op` of its words and `other`'s.
    #[inline]
    fn combine(&mut self, other: &Self, op: Op) {
        bits::combine(self.update_words(), other.words().iter().copied(), op);
    }

    /// Whether `op` of the words of `self` and `other` is none.
    #[inline]
    fn none(&self, other: &Self, op: Op) -> bool {
        bits::none(self.words(), other.words().iter().copied(), op)
    }

    /// The number of members.
    #[inline]
    fn count_members(&self) -> usize {
        bits::count(self.words())
    }
}

bit_set!(HeapSet, [Enum]);

/// The members, in index order.
///
/// ```
/// use quillon::HeapSet;
/// let set: HeapSet<bool> = [true].into_iter().collect();
/// for member in &set {
///     assert!(member);
/// }
/// ```
impl<'a, K: Enum> IntoIterator for &'a HeapSet<K> {
    type Item = K;
    type IntoIter = Iter<'a, K>;

    #[inline]
    fn into_iter(self) -> Iter<'a, K> {
        self.iter()
    }
}

/// Copies the bits into a new allocation, whatever `K` is.
impl<K> Clone for HeapSet<K> {
    fn clone(&self) -> Self {
        HeapSet {
            words: self.words.clone(),
            key: PhantomData,
        }
    }
}

/// The members, in index order.
///
/// ```
/// use quillon::HeapSet;
/// let set: HeapSet<u16> = [900, 4].into_iter().collect();
/// assert_eq!(set.into_iter().collect::<Vec<_>>(), [4, 900]);
/// ```
impl<K: Enum> IntoIterator for HeapSet<K> {
    type Item = K;
    type IntoIter = HeapIntoIter<K>;

    #[inline]
    fn into_iter(self) -> HeapIntoIter<K> {
        Members::new(self.words)
    }
}

/// The same members, on the heap.
///
/// ```
/// use quillon::{HeapSet, Set};
/// let set: Set<u8> = [1, 200].into_iter().collect();
/// assert!(HeapSet::from(set).iter().eq([1, 200]));
/// ```
impl<K: SetKey> From<Set<K>> for HeapSet<K> {
    fn from(set: Set<K>) -> Self {
        let mut heap = HeapSet::new();
        set.read(|words| heap.words.copy_from_slice(words));
        heap
    }
}

/// The same members, inline; as for any `Set`, `K` may have no more than
/// 256 values.
///
/// ```
/// use quillon::{HeapSet, Set};
/// let set: HeapSet<u8> = [1, 200].into_iter().collect();
/// assert!(Set::from(set).iter().eq([1, 200]));
/// ```
impl<K: SetKey> From<HeapSet<K>> for Set<K> {
    fn from(heap: HeapSet<K>) -> Self {
        let () = Set::<K>::FITS;
        let mut set = Set::<K>::new();
        set.update(|words| words.copy_from_slice(&heap.words));
        set
    }
}
