//! [`Set<K>`]: a set of keys in a fixed array of words, without allocating.

use super::bits::{full_word, WORD};
use super::shared::bit_set;
use super::Members;
use crate::Enum;
use core::marker::PhantomData;
use core::ops::{
    BitAnd, BitAndAssign, BitOr, BitOrAssign, BitXor, BitXorAssign, Not, Sub, SubAssign,
};

/// The words of every `Set`: 256 bits, enough for `u8`, `i8` and most
/// derived enums and structs.
const WORDS: usize = 4;

/// A set of keys of type `K`, one bit per value of `K`, stored inline in 32
/// bytes: no allocation, `Copy`, and usable in `const` and `static` items
/// through [`new`](Set::new) and [`full`](Set::full).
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
/// `K` may have up to [`CAPACITY`](Set::CAPACITY) (256) values. A larger key
/// type is an error when the crate is built (`cargo build`, not `cargo
/// check`): "evaluation of `quillon::Set::<u16>::FITS` failed", with the
/// message "the key type has more than 256 values: use a `HeapSet`". A
/// [`HeapSet`](crate::set) (feature `alloc`) takes any key type.
pub struct Set<K> {
    // Read by the conversions to and from a `HeapSet`.
    pub(super) words: [u64; WORDS],
    // Makes keys, holds none: a set is `Copy`, `Send` and `Sync` whatever
    // `K` is.
    key: PhantomData<fn() -> K>,
}

/// The members of a set by value, from its `into_iter`.
pub type IntoIter<K> = Members<K, [u64; WORDS]>;

impl<K: Enum> Set<K> {
    /// The largest number of values a key type of a `Set` may have.
    pub const CAPACITY: usize = WORDS * WORD;

    /// Fails the build for a key type with more values than a `Set` holds.
    const FITS: () = assert!(
        K::LENGTH <= WORDS * WORD,
        "the key type has more than 256 values: use a `HeapSet`"
    );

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
        Set {
            words: [0; WORDS],
            key: PhantomData,
        }
    }

    /// The set of every value of `K`, built a word at a time.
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
        let mut set = Set::new();
        let mut position = 0;
        while position < WORDS {
            set.words[position] = full_word(position, K::LENGTH);
            position += 1;
        }
        set
    }
}

bit_set!(Set);

/// Copies the bits, whatever `K` is.
impl<K> Clone for Set<K> {
    #[inline]
    fn clone(&self) -> Self {
        *self
    }
}

impl<K> Copy for Set<K> {}

/// The members, in index order.
///
/// ```
/// use quillon::Set;
/// let set: Set<u8> = [9, 4].into_iter().collect();
/// assert_eq!(set.into_iter().collect::<Vec<_>>(), [4, 9]);
/// ```
impl<K: Enum> IntoIterator for Set<K> {
    type Item = K;
    type IntoIter = IntoIter<K>;

    #[inline]
    fn into_iter(self) -> IntoIter<K> {
        Members::new(self.words)
    }
}

/// The set operators by value, as by reference.
macro_rules! by_value {
    ($($trait:ident $fn:ident, $assign_trait:ident $assign_fn:ident;)*) => {$(
        impl<K: Enum> $trait for Set<K> {
            type Output = Set<K>;

            #[inline]
            fn $fn(self, other: Set<K>) -> Set<K> {
                $trait::$fn(&self, &other)
            }
        }

        impl<K: Enum> $assign_trait for Set<K> {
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
impl<K: Enum> Not for Set<K> {
    type Output = Set<K>;

    #[inline]
    fn not(self) -> Set<K> {
        self.complement()
    }
}
