//! Sets of indices as bits in `u64` words, the storage of both sets: index
//! `i` is bit `i % 64` of word `i / 64`, and no bit from the key type's
//! `LENGTH` on is ever set, so that whole words compare, hash and count.
//!
//! Each set hands these functions the words `LENGTH` needs only, a number
//! the optimiser knows for a key type, so that it sees a loop of one word
//! for a key of up to 64 values, whatever the storage holds past them. A
//! `Set` hands them its storage widened to words (`key.rs`), which the
//! optimiser narrows back to the storage's integer.

use core::cmp::Ordering;

/// The bits of a word.
pub(crate) const WORD: usize = 64;

/// The number of words that hold `length` bits.
pub(crate) const fn words_for(length: usize) -> usize {
    length / WORD + (length % WORD != 0) as usize
}

/// Word `position` of the set of every index in `0..length`.
#[inline]
pub(crate) const fn full_word(position: usize, length: usize) -> u64 {
    let start = position * WORD;
    if length >= start + WORD {
        !0
    } else if length > start {
        !0 >> (WORD - (length - start))
    } else {
        0
    }
}

/// A word-wise operation of two sets.
#[derive(Clone, Copy)]
pub(crate) enum Op {
    Or,
    And,
    AndNot,
    Xor,
}

impl Op {
    /// The operation on one word.
    #[inline]
    pub(crate) const fn apply(self, word: u64, other: u64) -> u64 {
        match self {
            Op::Or => word | other,
            Op::And => word & other,
            Op::AndNot => word & !other,
            Op::Xor => word ^ other,
        }
    }

    /// The operation on two words at a time.
    #[inline]
    pub(crate) const fn apply_pair(self, pair: u128, other: u128) -> u128 {
        match self {
            Op::Or => pair | other,
            Op::And => pair & other,
            Op::AndNot => pair & !other,
            Op::Xor => pair ^ other,
        }
    }
}

// The whole-set operations of a `HeapSet` over its words. A `Set`'s are
// `const fn`s with their own loops (in `inline.rs`): a `const fn` may call
// no trait method and write through no `&mut` on 1.63, and it reads a set's
// bits two words at a time.

/// The number of bits set.
#[inline]
pub(crate) fn count(words: &[u64]) -> usize {
    words.iter().map(|word| word.count_ones() as usize).sum()
}

/// Whether `op` of every word and the word of `other` beside it is zero:
/// gathered into one before the test rather than stopped at the first word
/// that answers, without a branch per word, as a mask's test has none.
/// `other` is another set's words, or [`full_words`] for the full test.
#[cfg(feature = "alloc")]
#[inline]
pub(crate) fn none(words: &[u64], other: impl Iterator<Item = u64>, op: Op) -> bool {
    let any = words
        .iter()
        .zip(other)
        .fold(0, |any, (&word, other)| any | op.apply(word, other));
    any == 0
}

/// Applies `op` to each word of `words` and the word of `other` beside it;
/// with [`full_words`] under `Xor`, complements the set.
#[cfg(feature = "alloc")]
#[inline]
pub(crate) fn combine(words: &mut [u64], other: impl Iterator<Item = u64>, op: Op) {
    for (word, other) in words.iter_mut().zip(other) {
        *word = op.apply(*word, other);
    }
}

/// The words of the set of every index in `0..length`.
#[cfg(feature = "alloc")]
#[inline]
pub(crate) fn full_words(length: usize) -> impl Iterator<Item = u64> {
    (0..words_for(length)).map(move |position| full_word(position, length))
}

/// The position of the lowest bit set in `word`, which is not zero, and
/// that bit cleared.
#[inline]
pub(crate) fn take_lowest(word: &mut u64) -> usize {
    let bit = word.trailing_zeros() as usize;
    *word &= *word - 1;
    bit
}

/// The position of the highest bit set in `word`, which is not zero, and
/// that bit cleared.
#[inline]
pub(crate) fn take_highest(word: &mut u64) -> usize {
    let bit = WORD - 1 - word.leading_zeros() as usize;
    *word ^= 1 << bit;
    bit
}

/// Whether bit `index` is set; false past the words.
#[cfg(feature = "alloc")]
#[inline]
pub(crate) fn contains(words: &[u64], index: usize) -> bool {
    match words.get(index / WORD) {
        Some(word) => word >> (index % WORD) & 1 != 0,
        None => false,
    }
}

/// Sets or clears bit `index` of the set of `length` values, returning
/// whether it changed.
#[inline]
#[track_caller]
pub(crate) fn assign(words: &mut [u64], length: usize, index: usize, member: bool) -> bool {
    let (word, bit) = locate(words, length, index);
    let was = *word & bit != 0;
    if member {
        *word |= bit;
    } else {
        *word &= !bit;
    }
    was != member
}

/// Flips bit `index` of the set of `length` values, returning whether it
/// is set afterwards.
#[cfg(feature = "alloc")]
#[inline]
#[track_caller]
pub(crate) fn toggle(words: &mut [u64], length: usize, index: usize) -> bool {
    let (word, bit) = locate(words, length, index);
    *word ^= bit;
    *word & bit != 0
}

/// The word of bit `index` and the bit's mask in it, for a key's index,
/// which a hand-written `Enum` impl may give at or past `length`.
#[inline]
#[track_caller]
fn locate(words: &mut [u64], length: usize, index: usize) -> (&mut u64, u64) {
    check_index(index, length);
    (&mut words[index / WORD], 1 << (index % WORD))
}

/// Panics for a key's index at or past `length`, which a hand-written
/// `Enum` impl may give.
#[inline]
#[track_caller]
pub(crate) fn check_index(index: usize, length: usize) {
    if index >= length {
        index_past_length(index, length)
    }
}

/// Clears the bit of the index `find` gives (`first` or `last`), if any,
/// and returns the index.
#[inline]
pub(crate) fn pop(
    words: &mut [u64],
    length: usize,
    find: fn(&[u64], usize) -> Option<usize>,
) -> Option<usize> {
    let index = find(words, length)?;
    assign(words, length, index, false);
    Some(index)
}

#[cold]
#[inline(never)]
#[track_caller]
fn index_past_length(index: usize, length: usize) -> ! {
    panic!("`into_usize` gave index {index}, but `LENGTH` is {length}")
}

// The functions that give indices to `from_usize` mask each word to the
// bits below `length` first, which changes nothing but shows the optimiser
// that the index is below `LENGTH`: the range check of `from_usize` goes.

/// The lowest index set of the set of `length` values, if any.
#[inline]
pub(crate) fn first(words: &[u64], length: usize) -> Option<usize> {
    for (position, &word) in words.iter().enumerate() {
        let word = word & full_word(position, length);
        if word != 0 {
            return Some(position * WORD + word.trailing_zeros() as usize);
        }
    }
    None
}

/// The highest index set of the set of `length` values, if any.
#[inline]
pub(crate) fn last(words: &[u64], length: usize) -> Option<usize> {
    for (position, &word) in words.iter().enumerate().rev() {
        let word = word & full_word(position, length);
        if word != 0 {
            return Some(position * WORD + (WORD - 1 - word.leading_zeros() as usize));
        }
    }
    None
}

/// Clears every set bit whose index `keep` rejects, in index order.
#[inline]
pub(crate) fn retain(words: &mut [u64], length: usize, mut keep: impl FnMut(usize) -> bool) {
    for (position, word) in words.iter_mut().enumerate() {
        let mut rest = *word & full_word(position, length);
        while rest != 0 {
            let bit = take_lowest(&mut rest);
            if !keep(position * WORD + bit) {
                *word &= !(1 << bit);
            }
        }
    }
}

/// Orders two sets of the same length as the sequences of their indices
/// are ordered, lexicographically, as `BTreeSet`s of the indices compare.
///
/// Up to the lowest index in one set only, both sequences agree. The set
/// that holds it continues with it; the other continues with a greater
/// index, if it holds one, which makes it the greater sequence, or ends,
/// which makes it the shorter and so the lesser one.
#[inline]
pub(crate) fn compare(words: &[u64], other: &[u64]) -> Ordering {
    for (position, (&word, &other_word)) in words.iter().zip(other).enumerate() {
        let differ = word ^ other_word;
        if differ == 0 {
            continue;
        }
        let bit = differ.trailing_zeros();
        let holds = word >> bit & 1 != 0;
        let (lacking, order) = if holds {
            (other_word, Ordering::Less)
        } else {
            (word, Ordering::Greater)
        };
        // The words past this one are read only when this one says nothing,
        // and there are none for a key of up to 64 values.
        let continues = lacking >> bit >> 1 != 0 || {
            let rest = if holds { other } else { words };
            rest[position + 1..].iter().any(|&w| w != 0)
        };
        return if continues { order } else { order.reverse() };
    }
    Ordering::Equal
}
