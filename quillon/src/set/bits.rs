//! Sets of indices as bits in `u64` words, the storage of both sets: index
//! `i` is bit `i % 64` of word `i / 64`, and no bit from the key type's
//! `LENGTH` on is ever set, so that whole words compare, hash and count.

use core::cmp::Ordering;

/// The bits of a word.
pub(crate) const WORD: usize = 64;

/// The number of words that hold `length` bits.
#[cfg(feature = "alloc")]
pub(crate) const fn words_for(length: usize) -> usize {
    length / WORD + (length % WORD != 0) as usize
}

/// Word `position` of the set of every index in `0..length`.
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

/// Clears the bits from `length` on, after an operation that sets them.
pub(crate) fn clear_from(words: &mut [u64], length: usize) {
    for (position, word) in words.iter_mut().enumerate() {
        *word &= full_word(position, length);
    }
}

/// Whether bit `index` is set; false past the words.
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
    if index >= length {
        index_past_length(index, length)
    }
    let word = &mut words[index / WORD];
    let bit = 1 << (index % WORD);
    let was = *word & bit != 0;
    if member {
        *word |= bit;
    } else {
        *word &= !bit;
    }
    was != member
}

#[cold]
#[inline(never)]
#[track_caller]
fn index_past_length(index: usize, length: usize) -> ! {
    panic!("`into_usize` gave index {index}, but `LENGTH` is {length}")
}

/// The number of bits set.
pub(crate) fn count(words: &[u64]) -> usize {
    words.iter().map(|word| word.count_ones() as usize).sum()
}

/// Applies `f` to each word of `words` and the word of `other` beside it.
#[inline]
pub(crate) fn combine(words: &mut [u64], other: &[u64], f: impl Fn(u64, u64) -> u64) {
    for (word, other) in words.iter_mut().zip(other) {
        *word = f(*word, *other);
    }
}

/// Whether `f` of every pair of words is zero.
#[inline]
pub(crate) fn none(words: &[u64], other: &[u64], f: impl Fn(u64, u64) -> u64) -> bool {
    words
        .iter()
        .zip(other)
        .all(|(word, other)| f(*word, *other) == 0)
}

/// Orders two sets of the same length as the sequences of their indices
/// are ordered, lexicographically, as `BTreeSet`s of the indices compare.
///
/// Up to the lowest index in one set only, both sequences agree. The set
/// that holds it continues with it; the other continues with a greater
/// index, if it holds one, which makes it the greater sequence, or ends,
/// which makes it the shorter and so the lesser one.
pub(crate) fn compare(words: &[u64], other: &[u64]) -> Ordering {
    for (position, (&word, &other_word)) in words.iter().zip(other).enumerate() {
        let differ = word ^ other_word;
        if differ == 0 {
            continue;
        }
        let bit = differ.trailing_zeros();
        let (lacking_word, lacking_rest, order) = if word >> bit & 1 != 0 {
            (other_word, &other[position + 1..], Ordering::Less)
        } else {
            (word, &words[position + 1..], Ordering::Greater)
        };
        let continues = lacking_word >> bit >> 1 != 0 || lacking_rest.iter().any(|&w| w != 0);
        return if continues { order } else { order.reverse() };
    }
    Ordering::Equal
}
