//! [`Set<K>`]: a set of keys in the key type's integer or words, without
//! allocating.

use super::bits::{check_index, full_word, words_for, Op, WORD};
use super::key::{narrow, narrow_pairs, widen, widen_pairs, Pairs, SetBits, MAX_WORDS};
use super::shared::bit_set;
use super::{IntoIter, Members, SetKey};
use core::marker::PhantomData;
use core::ops::{
    BitAnd, BitAndAssign, BitOr, BitOrAssign, BitXor, BitXorAssign, Not, Sub, SubAssign,
};

/// A set of keys of type `K`, one bit per value of `K`, stored inline in
/// the integer `K` names ([`SetKey`]): 1 byte for a derived type of up to 8
/// values, 2 up to 16, 4 up to 32, 8 up to 64, 16 up to 128, then 24 and
/// 32 bytes. No allocation, `Copy`, and usable in `const` and `static`
/// items.
///
/// ```
/// use quillon::{Enum, Set};
///
/// #[derive(Enum, Clone, Copy, Debug, PartialEq)]
/// enum Suit { Clubs, Diamonds, Hearts, Spades }
///
/// let red: Set<Suit> = [Suit::Diamonds, Suit::Hearts].into_iter().collect();
/// let mut held = Set::new();
/// held.insert(Suit::Spades);
/// held.insert(Suit::Hearts);
/// assert!(held.contains(&Suit::Hearts));
/// assert_eq!(held.len(), 2);
/// assert_eq!(format!("{held:?}"), "{Hearts, Spades}");
/// assert_eq!(format!("{:?}", held & red), "{Hearts}");
/// assert_eq!(format!("{:?}", !red), "{Clubs, Spades}");
/// assert!((held - red).is_subset(&!red));
/// assert_eq!(std::mem::size_of::<Set<Suit>>(), 1);
/// ```
///
/// Members iterate in index order; sets compare as `BTreeSet`s of the
/// keys' indices do (as `BTreeSet`s of the keys where their `Ord` follows
/// index order: field-less enums, integers, `char`, `Option` of those; a
/// tuple, array or struct numbers its first field least significant), and
/// hash by their bits. The operators `|`, `&`, `^`, `-` (the
/// union, intersection, symmetric difference and difference) and `!` (the
/// complement) take sets by value or by reference.
///
/// The whole-set operations read only the bits `K` needs: for a derived
/// key of up to 128 values a set is the integer mask of its size, in size
/// and in cost, and [`to_u64`](Set::to_u64) and [`from_u64`](Set::from_u64)
/// (and their `u128` forms) convert it to a `u64` and back. The
/// constructors, the integer conversions, the set operations and the
/// queries on whole sets are `const fn`:
///
/// ```
/// use quillon::{Enum, Set};
///
/// #[derive(Enum, Clone, Copy, Debug)]
/// enum Flag { Read, Write, Exec }
///
/// const READ: Set<Flag> = Set::from_u64_truncate(1);
/// const NOT_READ: Set<Flag> = READ.complement();
/// const COUNT: usize = READ.union(&NOT_READ).len();
/// assert_eq!(COUNT, 3);
/// assert_eq!(NOT_READ.to_u64(), 0b110);
/// assert_eq!(format!("{NOT_READ:?}"), "{Write, Exec}");
/// ```
///
/// `K` may have up to [`CAPACITY`](Set::CAPACITY) (256) values. A larger
/// key type with an array (a derived type, `u16`, `char`) has no `SetKey`
/// ([`SetLength`](crate::set::SetLength) has no storage for it); another
/// is an error when the crate is built (`cargo build`, not `cargo check`):
/// "evaluation of `quillon::Set::<std::option::Option<u8>>::FITS` failed", with the
/// message "the key type has more than 256 values: use a `HeapSet`". A
/// [`HeapSet`](crate::set) (feature `alloc`) takes any key type.
pub struct Set<K: SetKey> {
    bits: K::Bits,
    // Makes keys, holds none: a set is `Copy`, `Send` and `Sync` whatever
    // `K` is.
    key: PhantomData<fn() -> K>,
}

impl<K: SetKey> Set<K> {
    /// The largest number of values a key type of a `Set` may have.
    pub const CAPACITY: usize = MAX_WORDS * WORD;

    /// Fails the build for a key type with more values than a `Set` holds,
    /// or than its storage holds.
    pub(super) const FITS: () = {
        assert!(
            K::LENGTH <= MAX_WORDS * WORD,
            "the key type has more than 256 values: use a `HeapSet`"
        );
        assert!(
            K::LENGTH <= K::Bits::BITS,
            "the key type's `SetKey::Bits` hold fewer bits than it has values"
        );
    };

    /// Fails the build of `to_u64` for a key type of more than 64 values.
    const FITS_U64: () = assert!(
        K::LENGTH <= 64,
        "the key type has more than 64 values: its set does not fit in a `u64`"
    );

    /// Fails the build of `to_u128` for a key type of more than 128 values.
    const FITS_U128: () = assert!(
        K::LENGTH <= 128,
        "the key type has more than 128 values: its set does not fit in a `u128`"
    );

    /// The words `K` needs, which every operation stops at: a constant, so
    /// that a loop over them is one word for a small key.
    const USED: usize = if words_for(K::LENGTH) < MAX_WORDS {
        words_for(K::LENGTH)
    } else {
        MAX_WORDS
    };

    /// The set of every value of `K`.
    const ALL: Self = {
        let mut words = [0; MAX_WORDS];
        let mut position = 0;
        while position < Self::USED {
            words[position] = full_word(position, K::LENGTH);
            position += 1;
        }
        Set::from_words(words)
    };

    /// The empty set.
    ///
    /// ```
    /// use quillon::Set;
    /// static NONE: Set<u8> = Set::new();
    /// assert!(NONE.is_empty());
    /// ```
    #[inline]
    #[must_use]
    pub const fn new() -> Self {
        let () = Self::FITS;
        Set::from_words([0; MAX_WORDS])
    }

    /// The set of every value of `K`.
    ///
    /// ```
    /// use quillon::{Enum, Set};
    ///
    /// #[derive(Enum, Clone, Copy, Debug)]
    /// enum Light { Red, Amber, Green }
    ///
    /// const ALL: Set<Light> = Set::full();
    /// assert_eq!(ALL.len(), 3);
    /// assert_eq!(format!("{ALL:?}"), "{Red, Amber, Green}");
    /// ```
    #[must_use]
    pub const fn full() -> Self {
        let () = Self::FITS;
        Self::ALL
    }

    /// The set whose members are the keys of the bits set in `bits`: bit
    /// `i` is the key whose `into_usize()` is `i`. `None` if a bit at or
    /// past `K::LENGTH` is set; for a key of more than 64 values, the keys
    /// of indices from 64 on are not members.
    ///
    /// ```
    /// use quillon::Set;
    ///
    /// const LOW: Option<Set<Option<bool>>> = Set::from_u64(0b011);
    /// assert_eq!(format!("{:?}", LOW.unwrap()), "{None, Some(false)}");
    /// assert_eq!(Set::<Option<bool>>::from_u64(0b1000), None);
    /// assert_eq!(Set::<u8>::from_u64(u64::MAX).unwrap().len(), 64);
    /// ```
    #[inline]
    #[must_use]
    pub const fn from_u64(bits: u64) -> Option<Self> {
        if bits & !full_word(0, K::LENGTH) == 0 {
            Some(Self::from_u64_truncate(bits))
        } else {
            None
        }
    }

    /// The set of the keys of the bits set in `bits`, as
    /// [`from_u64`](Self::from_u64), dropping the bits from `K::LENGTH` on.
    ///
    /// ```
    /// use quillon::Set;
    /// assert!(Set::<Option<bool>>::from_u64_truncate(0b1110).iter().eq([Some(false), Some(true)]));
    /// ```
    #[inline]
    #[must_use]
    pub const fn from_u64_truncate(bits: u64) -> Self {
        let () = Self::FITS;
        let mut words = [0; MAX_WORDS];
        words[0] = bits & full_word(0, K::LENGTH);
        Set::from_words(words)
    }

    /// The members as the bits of a `u64`: bit `i` is set when the key
    /// whose `into_usize()` is `i` is a member.
    ///
    /// ```
    /// use quillon::Set;
    /// let set: Set<Option<bool>> = [None, Some(true)].into_iter().collect();
    /// assert_eq!(set.to_u64(), 0b101);
    /// ```
    ///
    /// For a key type of more than 64 values, a call fails the build
    /// (`cargo build`, not `cargo check`) with "evaluation of
    /// `quillon::Set::<u8>::FITS_U64` failed", naming the key type, and the
    /// message "the key type has more than 64 values: its set does not fit
    /// in a `u64`". Generic code calls [`try_to_u64`](Self::try_to_u64).
    #[inline]
    #[must_use]
    pub const fn to_u64(&self) -> u64 {
        let () = Self::FITS_U64;
        self.words()[0]
    }

    /// The members as the bits of a `u64`, as [`to_u64`](Self::to_u64) for
    /// any key type: `None` if a member's index is 64 or more, so never for
    /// a key of up to 64 values.
    ///
    /// ```
    /// use quillon::Set;
    /// let low: Set<u8> = [0, 63].into_iter().collect();
    /// assert_eq!(low.try_to_u64(), Some(1 << 63 | 1));
    /// assert_eq!((low | Set::from([64])).try_to_u64(), None);
    /// ```
    #[inline]
    #[must_use]
    pub const fn try_to_u64(&self) -> Option<u64> {
        let words = self.words();
        if words[1] | words[2] | words[3] == 0 {
            Some(words[0])
        } else {
            None
        }
    }

    /// The set of the keys of the bits set in `bits`, as
    /// [`from_u64`](Self::from_u64) for 128 bits.
    ///
    /// ```
    /// use quillon::Set;
    ///
    /// let set = Set::<u8>::from_u128(1 << 100 | 1).unwrap();
    /// assert!(set.iter().eq([0, 100]));
    /// assert_eq!(Set::<bool>::from_u128(1 << 2), None);
    /// ```
    #[inline]
    #[must_use]
    pub const fn from_u128(bits: u128) -> Option<Self> {
        let low = bits as u64 & !full_word(0, K::LENGTH);
        let high = (bits >> WORD) as u64 & !full_word(1, K::LENGTH);
        if low | high == 0 {
            Some(Self::from_u128_truncate(bits))
        } else {
            None
        }
    }

    /// The set of the keys of the bits set in `bits`, as
    /// [`from_u128`](Self::from_u128), dropping the bits from `K::LENGTH` on.
    ///
    /// ```
    /// use quillon::Set;
    /// assert!(Set::<bool>::from_u128_truncate(u128::MAX).is_full());
    /// ```
    #[inline]
    #[must_use]
    pub const fn from_u128_truncate(bits: u128) -> Self {
        let () = Self::FITS;
        let mut words = [0; MAX_WORDS];
        words[0] = bits as u64 & full_word(0, K::LENGTH);
        words[1] = (bits >> WORD) as u64 & full_word(1, K::LENGTH);
        Set::from_words(words)
    }

    /// The members as the bits of a `u128`, as [`to_u64`](Self::to_u64).
    ///
    /// ```
    /// use quillon::Set;
    /// let set: Set<(bool, Option<[bool; 5]>)> = Set::full();
    /// assert_eq!(set.to_u128(), u128::MAX >> 62);
    /// ```
    ///
    /// For a key type of more than 128 values, a call fails the build with
    /// "evaluation of `quillon::Set::<u8>::FITS_U128` failed". Generic code
    /// calls [`try_to_u128`](Self::try_to_u128).
    #[inline]
    #[must_use]
    pub const fn to_u128(&self) -> u128 {
        let () = Self::FITS_U128;
        let words = self.words();
        words[0] as u128 | (words[1] as u128) << WORD
    }

    /// The members as the bits of a `u128`, as [`to_u128`](Self::to_u128)
    /// for any key type: `None` if a member's index is 128 or more, so never
    /// for a key of up to 128 values.
    ///
    /// ```
    /// use quillon::Set;
    /// let low: Set<u8> = [0, 127].into_iter().collect();
    /// assert_eq!(low.try_to_u128(), Some(1 << 127 | 1));
    /// assert_eq!(Set::<u8>::full().try_to_u128(), None);
    /// ```
    #[inline]
    #[must_use]
    pub const fn try_to_u128(&self) -> Option<u128> {
        let words = self.words();
        if words[2] | words[3] == 0 {
            Some(words[0] as u128 | (words[1] as u128) << WORD)
        } else {
            None
        }
    }

    /// Whether every value of `K` is a member.
    ///
    /// ```
    /// use quillon::Set;
    /// let mut set = Set::<Option<bool>>::full();
    /// assert!(set.is_full());
    /// set.remove(&None);
    /// assert!(!set.is_full());
    /// ```
    #[inline]
    #[must_use]
    pub const fn is_full(&self) -> bool {
        Self::none_of(self.bits, Self::ALL.bits, Op::Xor)
    }

    /// Every key that is not in `self`.
    ///
    /// ```
    /// use quillon::Set;
    /// let set: Set<Option<bool>> = [None].into_iter().collect();
    /// assert!(set.complement().iter().eq([Some(false), Some(true)]));
    /// ```
    #[inline]
    #[must_use]
    pub const fn complement(&self) -> Self {
        Self::combine_bits(self.bits, Self::ALL.bits, Op::Xor)
    }

    /// The members, in index order.
    ///
    /// ```
    /// use quillon::Set;
    /// let set: Set<i8> = [5, -3, 0].into_iter().collect();
    /// assert_eq!(set.iter().collect::<Vec<_>>(), [-3, 0, 5]);
    /// ```
    #[inline]
    pub fn iter(&self) -> IntoIter<K> {
        Members::new(self.words())
    }

    /// The words of the bits, the least significant first, followed by
    /// zeros to `MAX_WORDS`: the one array the `const fn`s read, as they
    /// cannot call the storage's trait methods.
    #[inline]
    const fn words(&self) -> [u64; MAX_WORDS] {
        widen(self.bits)
    }

    /// The set of `words`, which are zero from `USED` on. The callers check
    /// the size first, or have a set already.
    #[inline]
    const fn from_words(words: [u64; MAX_WORDS]) -> Self {
        Set {
            bits: narrow(words),
            key: PhantomData,
        }
    }

    /// Whether bit `index` is set; false from `LENGTH` on.
    #[inline]
    fn contains_index(&self, index: usize) -> bool {
        index < K::LENGTH && self.bits.bit(index)
    }

    /// Sets or clears bit `index`, returning whether it changed.
    #[inline]
    #[track_caller]
    fn assign_index(&mut self, index: usize, member: bool) -> bool {
        check_index(index, K::LENGTH);
        let was = self.bits.bit(index);
        self.bits.set_bit(index, member);
        was != member
    }

    /// Flips bit `index`, returning whether it is set afterwards.
    #[inline]
    #[track_caller]
    fn toggle_index(&mut self, index: usize) -> bool {
        check_index(index, K::LENGTH);
        self.bits.flip_bit(index);
        self.bits.bit(index)
    }

    /// `f` of the words `K` needs, for the operations of `bit_set!`.
    #[inline]
    pub(super) fn read<R>(&self, f: impl FnOnce(&[u64]) -> R) -> R {
        self.bits.read(|words| f(&words[..Self::USED]))
    }

    /// `f` of the words `K` needs, written back.
    #[inline]
    pub(super) fn update<R>(&mut self, f: impl FnOnce(&mut [u64]) -> R) -> R {
        self.bits.update(|words| f(&mut words[..Self::USED]))
    }

    // The operations bit by bit read a key of up to 64 values as a `u64`
    // mask, since on a `u128` its loops compile worse, and an integer
    // storage narrower than that as the same mask, which the optimiser
    // narrows back. Past it they read the bits as `Pairs`, and only the
    // pairs that hold the words `K` needs: one for up to 128 values, a
    // `u128` storage's value, where a loop over sets is one over `u128`
    // masks.

    /// Whether `K` needs one word.
    const ONE_WORD: bool = Self::USED <= 1;

    /// The pairs `K` needs, which those operations stop at.
    const USED_PAIRS: usize = (Self::USED + 1) / 2;

    /// The bits, two words at a time, followed by zeros.
    #[inline]
    const fn pairs(&self) -> Pairs {
        widen_pairs(self.bits)
    }

    /// The set of the keys of `pairs`.
    #[inline]
    const fn from_pairs(pairs: Pairs) -> Self {
        Set {
            bits: narrow_pairs(pairs),
            key: PhantomData,
        }
    }

    /// The set of `op` of the bits of `self` and `other`.
    #[inline]
    const fn combined(&self, other: &Self, op: Op) -> Self {
        Self::combine_bits(self.bits, other.bits, op)
    }

    /// `self` made into the set of `op` of its bits and `other`'s.
    #[inline]
    fn combine(&mut self, other: &Self, op: Op) {
        *self = self.combined(other, op);
    }

    /// Whether `op` of the bits of `self` and `other` is none.
    #[inline]
    const fn none(&self, other: &Self, op: Op) -> bool {
        Self::none_of(self.bits, other.bits, op)
    }

    // The kernels take the storage by value: a `const fn` on 1.63 may not
    // borrow a value of a generic type, such as `ALL`, which the
    // complement and the full test combine with.

    /// The set of `op` of `mine` and `theirs`; the complement is the bits
    /// `Xor` those of every key.
    #[inline]
    const fn combine_bits(mine: K::Bits, theirs: K::Bits, op: Op) -> Self {
        if Self::ONE_WORD {
            let mut words = [0; MAX_WORDS];
            words[0] = op.apply(widen(mine)[0], widen(theirs)[0]);
            return Set::from_words(words);
        }
        let (mine, theirs) = (widen_pairs(mine), widen_pairs(theirs));
        // The bits past `USED_PAIRS` are zero in every set: writing them
        // rather than copying them reads nothing of them.
        let mut pairs = [0; MAX_WORDS / 2];
        let mut position = 0;
        while position < Self::USED_PAIRS {
            pairs[position] = op.apply_pair(mine[position], theirs[position]);
            position += 1;
        }
        Set::from_pairs(pairs)
    }

    /// Whether `op` of `mine` and `theirs` is none; the set is full when its
    /// bits `Xor` those of every key are.
    #[inline]
    const fn none_of(mine: K::Bits, theirs: K::Bits, op: Op) -> bool {
        if Self::ONE_WORD {
            // Through the storage, so that the optimiser sees the test of
            // an integer narrower than a word at its own width: `AndNot`
            // sets the bits past it.
            let mut words = [0; MAX_WORDS];
            words[0] = op.apply(widen(mine)[0], widen(theirs)[0]);
            let through: K::Bits = narrow(words);
            return widen(through)[0] == 0;
        }
        let (mine, theirs) = (widen_pairs(mine), widen_pairs(theirs));
        // Gathered into one before the test, without a branch per pair, as
        // a `u128` mask's test has none.
        let mut any = 0;
        let mut position = 0;
        while position < Self::USED_PAIRS {
            any |= op.apply_pair(mine[position], theirs[position]);
            position += 1;
        }
        any == 0
    }

    /// The number of members.
    #[inline]
    const fn count_members(&self) -> usize {
        if Self::ONE_WORD {
            return self.words()[0].count_ones() as usize;
        }
        let pairs = self.pairs();
        let mut total = 0;
        let mut position = 0;
        while position < Self::USED_PAIRS {
            total += pairs[position].count_ones() as usize;
            position += 1;
        }
        total
    }
}

bit_set!(Set, [SetKey], const);

/// The members, in index order.
///
/// ```
/// use quillon::Set;
/// let set: Set<bool> = [true].into_iter().collect();
/// for member in &set {
///     assert!(member);
/// }
/// ```
impl<K: SetKey> IntoIterator for &Set<K> {
    type Item = K;
    type IntoIter = IntoIter<K>;

    #[inline]
    fn into_iter(self) -> IntoIter<K> {
        self.iter()
    }
}

/// Copies the bits, whether or not `K` is `Clone`.
impl<K: SetKey> Clone for Set<K> {
    #[inline]
    fn clone(&self) -> Self {
        *self
    }
}

impl<K: SetKey> Copy for Set<K> {}

/// The members, in index order.
///
/// ```
/// use quillon::Set;
/// let set: Set<u8> = [9, 4].into_iter().collect();
/// assert_eq!(set.into_iter().collect::<Vec<_>>(), [4, 9]);
/// ```
impl<K: SetKey> IntoIterator for Set<K> {
    type Item = K;
    type IntoIter = IntoIter<K>;

    #[inline]
    fn into_iter(self) -> IntoIter<K> {
        self.iter()
    }
}

/// The set operators by value, as by reference.
macro_rules! by_value {
    ($($trait:ident $fn:ident, $assign_trait:ident $assign_fn:ident;)*) => {$(
        impl<K: SetKey> $trait for Set<K> {
            type Output = Set<K>;

            #[inline]
            fn $fn(self, other: Set<K>) -> Set<K> {
                $trait::$fn(&self, &other)
            }
        }

        impl<K: SetKey> $assign_trait for Set<K> {
            #[inline]
            fn $assign_fn(&mut self, other: Set<K>) {
                $assign_trait::$assign_fn(self, &other);
            }
        }
    )*};
}

by_value! {
    BitOr bitor, BitOrAssign bitor_assign;
    BitAnd bitand, BitAndAssign bitand_assign;
    BitXor bitxor, BitXorAssign bitxor_assign;
    Sub sub, SubAssign sub_assign;
}

/// `!set` is `set.complement()`.
impl<K: SetKey> Not for Set<K> {
    type Output = Set<K>;

    #[inline]
    fn not(self) -> Set<K> {
        self.complement()
    }
}
