//! What a [`Set`](crate::Set) of a key type is stored in: the key type's
//! [`SetKey::Bits`], the smallest unsigned integer that holds a bit per value
//! (`u8` to `u128`), or three or four `u64` words past 128 values, so that a
//! set of a key of up to 8 values is the size of a `u8` mask.

use crate::Enum;

/// The most words a `Set` is stored in: 256 bits.
pub(crate) const MAX_WORDS: usize = 4;

/// The width in bits of the storage of a `Set` of a key type of `length`
/// values: 8, 16, 32, 64 or 128, the smallest that holds `length` bits, then
/// 192 or 256, and 256 past 256 values, whose set fails the build.
///
/// ```
/// use quillon::set::width_for;
/// assert_eq!([0, 8, 9, 33, 65, 129, 256, 300].map(width_for), [8, 8, 16, 64, 128, 192, 256, 256]);
/// ```
#[must_use]
pub const fn width_for(length: usize) -> usize {
    let mut width = 8;
    while width < length && width < 128 {
        width *= 2;
    }
    if length <= width {
        width
    } else if length <= 192 {
        192
    } else {
        256
    }
}

/// The storage of `WIDTH` bits, for a width [`width_for`] gives: `u8`,
/// `u16`, `u32`, `u64`, `u128`, `[u64; 3]` or `[u64; 4]`. A key type whose
/// length is a constant the derive cannot compute names its storage as
/// `Bits<{ width_for(LENGTH) }>`.
///
/// ```
/// use quillon::set::Bits;
/// let bits: Bits<16> = 0xffff_u16;
/// assert_eq!(std::mem::size_of::<Bits<192>>(), 24);
/// # let _ = bits;
/// ```
pub type Bits<const WIDTH: usize> = <Width<WIDTH> as WidthBits>::Bits;

/// `WIDTH`, as a type, for [`Bits`] to name its storage by.
#[doc(hidden)]
pub struct Width<const WIDTH: usize>;

/// The storage of a [`Width`].
#[doc(hidden)]
pub trait WidthBits {
    /// The storage.
    type Bits: SetBits;
}

/// A key type of [`Set`](crate::Set): names what a set of it is stored in,
/// an unsigned integer of at least `LENGTH` bits, or three or four `u64`
/// words ([`SetBits`]).
///
/// `#[derive(Enum)]` implements it with the smallest: a set of a derived
/// type of up to 8 values is a `u8`, up to 16 a `u16`, and so on to `u128`
/// for 128; then 24 bytes up to 192 values and 32 up to 256. The sets of
/// `bool`, `()`, `Ordering` are `u8`s, of `u8` and `i8` `[u64; 4]`. A type
/// whose length depends on a type parameter (`Option<T>`, tuples, arrays,
/// generic derived types with fields) is stored in `[u64; 4]`, as stable
/// Rust cannot choose a type by a parameter's constant.
///
/// A key type whose `Enum` impl is written by hand names its storage, an
/// integer wide enough or [`Bits`] of its length:
///
/// ```
/// use quillon::{Enum, Set, SetKey};
///
/// #[derive(Clone, Copy, Debug)]
/// struct Digit(u8);
///
/// impl Enum for Digit {
///     const LENGTH: usize = 10;
///     fn from_usize(value: usize) -> Self {
///         if value < 10 { Digit(value as u8) } else { quillon::out_of_range::<Self>(value) }
///     }
///     fn into_usize(self) -> usize {
///         usize::from(self.0)
///     }
/// }
///
/// impl SetKey for Digit {
///     type Bits = u16; // or `quillon::set::Bits<{ quillon::set::width_for(Digit::LENGTH) }>`
/// }
///
/// let odd: Set<Digit> = (1..10).step_by(2).map(Digit).collect();
/// assert_eq!(odd.to_u64(), 0b10_1010_1010);
/// assert_eq!(std::mem::size_of::<Set<Digit>>(), 2);
/// ```
///
/// Bits too few for `LENGTH` fail the build of the set, as a key type of
/// more than 256 values does.
pub trait SetKey: Enum {
    /// The storage of a `Set<Self>`: `u8`, `u16`, `u32`, `u64`, `u128`,
    /// `[u64; 3]` or `[u64; 4]`.
    type Bits: SetBits;
}

/// The storage types of a `Set`: `u8`, `u16`, `u32`, `u64`, `u128`,
/// `[u64; 3]` and `[u64; 4]`. Sealed, so that a set's storage is always
/// whole bits without padding, at most 256 of them.
pub trait SetBits: Copy + Send + Sync + 'static + sealed::Sealed {
    /// The number of bits.
    const BITS: usize;

    /// `f` of the bits as `u64` words, the least significant first: an
    /// integer's in a copy, the words of `[u64; 3]` and `[u64; 4]` in
    /// place, so that a key's word is reached without copying the others.
    #[doc(hidden)]
    fn read<R, F: FnOnce(&[u64]) -> R>(&self, f: F) -> R;

    /// `f` of the bits as `u64` words, written back.
    #[doc(hidden)]
    fn update<R, F: FnOnce(&mut [u64]) -> R>(&mut self, f: F) -> R;
}

mod sealed {
    pub trait Sealed {}
}

macro_rules! storage {
    ($($width:literal: $bits:ty,)*) => {$(
        impl WidthBits for Width<$width> {
            type Bits = $bits;
        }

        impl sealed::Sealed for $bits {}
    )*};
}

storage! {
    8: u8,
    16: u16,
    32: u32,
    64: u64,
    128: u128,
    192: [u64; 3],
    256: [u64; 4],
}

/// The integers of up to 64 bits: one word.
macro_rules! one_word {
    ($($bits:ty,)*) => {$(
        impl SetBits for $bits {
            const BITS: usize = <$bits>::BITS as usize;

            #[inline]
            fn read<R, F: FnOnce(&[u64]) -> R>(&self, f: F) -> R {
                f(&[u64::from(*self)])
            }

            #[inline]
            fn update<R, F: FnOnce(&mut [u64]) -> R>(&mut self, f: F) -> R {
                let mut words = [u64::from(*self)];
                let result = f(&mut words);
                // The bits past the integer's are those of no key.
                *self = words[0] as $bits;
                result
            }
        }
    )*};
}

one_word!(u8, u16, u32, u64,);

impl SetBits for u128 {
    const BITS: usize = 128;

    #[inline]
    fn read<R, F: FnOnce(&[u64]) -> R>(&self, f: F) -> R {
        f(&[*self as u64, (*self >> 64) as u64])
    }

    #[inline]
    fn update<R, F: FnOnce(&mut [u64]) -> R>(&mut self, f: F) -> R {
        let mut words = [*self as u64, (*self >> 64) as u64];
        let result = f(&mut words);
        *self = u128::from(words[0]) | u128::from(words[1]) << 64;
        result
    }
}

/// Three and four words, read in place.
macro_rules! words {
    ($($count:literal,)*) => {$(
        impl SetBits for [u64; $count] {
            const BITS: usize = 64 * $count;

            #[inline]
            fn read<R, F: FnOnce(&[u64]) -> R>(&self, f: F) -> R {
                f(self)
            }

            #[inline]
            fn update<R, F: FnOnce(&mut [u64]) -> R>(&mut self, f: F) -> R {
                f(self)
            }
        }
    )*};
}

words!(3, 4,);

/// A set's storage beside every form the `const fn`s read it as: as the one
/// array of [`MAX_WORDS`] words, as two `u128` pairs of words, and as each
/// integer, since a `const fn` can call no method of the storage's trait.
/// The storage is only ever read back as its own type, or as the words
/// after zeros were written throughout.
union Raw<B: SetBits> {
    bits: B,
    b8: u8,
    b16: u16,
    b32: u32,
    b64: u64,
    b128: u128,
    words: [u64; MAX_WORDS],
    pairs: Pairs,
}

/// A set's bits as `u128`s of two words each, for the operations bit by
/// bit past 64 values: one operation where a `u128` mask takes one, which
/// the optimiser combines across a loop as it does the mask's.
pub(crate) type Pairs = [u128; MAX_WORDS / 2];

// SAFETY, for the reads below: `Raw` is first written with zeros throughout
// (`words`), then the storage or the integer of the storage's width is
// written over it. A `SetBits` type of `BITS` 8 to 128 is the integer of
// that width (the trait is sealed), so reading the integer field of
// `B::BITS` reads the value written as `bits`, and reading `bits` the value
// written as that integer. `[u64; 3]` and `[u64; 4]` are words without
// padding: they overlay a prefix of `words` and of `pairs`, whose bytes are
// all initialised, and any bits are a valid `u64` or `u128`.

/// The words of `bits`, the least significant first, followed by zeros.
#[inline]
pub(crate) const fn widen<B: SetBits>(bits: B) -> [u64; MAX_WORDS] {
    let mut raw = Raw::<B> {
        words: [0; MAX_WORDS],
    };
    raw.bits = bits;
    #[allow(unsafe_code)]
    unsafe {
        match B::BITS {
            8 => [raw.b8 as u64, 0, 0, 0],
            16 => [raw.b16 as u64, 0, 0, 0],
            32 => [raw.b32 as u64, 0, 0, 0],
            64 => [raw.b64, 0, 0, 0],
            128 => [raw.b128 as u64, (raw.b128 >> 64) as u64, 0, 0],
            _ => raw.words,
        }
    }
}

/// The storage of the first `B::BITS` bits of `words`.
#[inline]
pub(crate) const fn narrow<B: SetBits>(words: [u64; MAX_WORDS]) -> B {
    let mut raw = Raw::<B> {
        words: [0; MAX_WORDS],
    };
    match B::BITS {
        8 => raw.b8 = words[0] as u8,
        16 => raw.b16 = words[0] as u16,
        32 => raw.b32 = words[0] as u32,
        64 => raw.b64 = words[0],
        128 => raw.b128 = words[0] as u128 | (words[1] as u128) << 64,
        _ => raw.words = words,
    }
    #[allow(unsafe_code)]
    unsafe {
        raw.bits
    }
}

/// The bits of `bits` as pairs, followed by zeros: an integer storage's
/// value in the first, the words of `[u64; 3]` and `[u64; 4]` two by two
/// (in the order the target keeps a `u128`'s halves, which the operations
/// bit by bit do not see).
#[inline]
pub(crate) const fn widen_pairs<B: SetBits>(bits: B) -> Pairs {
    let mut raw = Raw::<B> {
        words: [0; MAX_WORDS],
    };
    raw.bits = bits;
    #[allow(unsafe_code)]
    unsafe {
        match B::BITS {
            8 => [raw.b8 as u128, 0],
            16 => [raw.b16 as u128, 0],
            32 => [raw.b32 as u128, 0],
            64 => [raw.b64 as u128, 0],
            128 => [raw.b128, 0],
            _ => raw.pairs,
        }
    }
}

/// The storage of `pairs`, as [`widen_pairs`] reads it.
#[inline]
pub(crate) const fn narrow_pairs<B: SetBits>(pairs: Pairs) -> B {
    let mut raw = Raw::<B> {
        words: [0; MAX_WORDS],
    };
    match B::BITS {
        8 => raw.b8 = pairs[0] as u8,
        16 => raw.b16 = pairs[0] as u16,
        32 => raw.b32 = pairs[0] as u32,
        64 => raw.b64 = pairs[0] as u64,
        128 => raw.b128 = pairs[0],
        _ => raw.pairs = pairs,
    }
    #[allow(unsafe_code)]
    unsafe {
        raw.bits
    }
}
