//! What a [`Set`](crate::Set) of a key type is stored in: the key type's
//! [`SetKey::Bits`], the smallest unsigned integer that holds a bit per value
//! (`u8` to `u128`), or three or four `u64` words past 128 values, so that a
//! set of a key of up to 8 values is the size of a `u8` mask.

use crate::{Enum, EnumArray};

/// The most words a `Set` is stored in: 256 bits.
pub(crate) const MAX_WORDS: usize = 4;

/// A key type of [`Set`](crate::Set): names what a set of it is stored in,
/// an unsigned integer of at least `LENGTH` bits, or three or four `u64`
/// words ([`SetBits`]).
///
/// Every key type with an array, `EnumArray<()>`, has it through the
/// array's length: a set of a derived type of up to 8 values is a `u8`, up
/// to 16 a `u16`, and so on to `u128` for 128; then 24 bytes up to 192
/// values and 32 up to 256 ([`SetLength`]). So have `bool`, `()`,
/// `Ordering` (a `u8`) and `u8`, `i8` (`[u64; 4]`). A key type of more
/// than 256 values with an array (`u16`, `i16`, `char`) has none: `Set<K>`
/// is an error where it is named, "the trait bound `[(); 65536]: SetLength`
/// is not satisfied". No other impl can stand beside that one for such a
/// type: Rust 1.63 sees them overlap.
///
/// The types whose length depends on a type parameter (`Option<T>`,
/// tuples, arrays, generic derived types), which have no array, implement
/// it themselves with `[u64; 4]`: stable Rust cannot choose a type by a
/// parameter's constant. A set of such a key of more than 256 values fails
/// its build, naming `Set::FITS`.
///
/// A key type whose `Enum` impl is written by hand, without `EnumArray`,
/// names its storage, an integer wide enough:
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
///     type Bits = u16;
/// }
///
/// let odd: Set<Digit> = (1..10).step_by(2).map(Digit).collect();
/// assert_eq!(odd.to_u64(), 0b10_1010_1010);
/// assert_eq!(std::mem::size_of::<Set<Digit>>(), 2);
/// ```
///
/// Bits too few for `LENGTH` fail the build of the set.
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

    // One bit, `index` below `BITS`, in place: an integer's by its own
    // shifts, without the copy to words and back, which a `u128` would
    // make through memory.

    /// Whether bit `index` is set.
    #[doc(hidden)]
    fn bit(&self, index: usize) -> bool;

    /// Sets bit `index` to `member`.
    #[doc(hidden)]
    fn set_bit(&mut self, index: usize, member: bool);

    /// Flips bit `index`.
    #[doc(hidden)]
    fn flip_bit(&mut self, index: usize);
}

mod sealed {
    pub trait Sealed {}
}

/// The storage of a set of a key type with an array, through the array's
/// length: the key's `[(); N]`, whose storage is this trait's `Bits`.
impl<K: EnumArray<()>> SetKey for K
where
    K::Array: SetLength,
{
    type Bits = <K::Array as SetLength>::Bits;
}

/// The lengths a `Set` holds, as types: implemented by `[(); N]` for each
/// `N` from 0 to 256, its `Bits` the smallest storage of `N` bits. A key
/// type's array of `()`s, `<K as EnumArray<()>>::Array`, is its length as a
/// type, which chooses its set's storage without a constant to evaluate.
///
/// ```
/// use quillon::set::SetLength;
/// use quillon::EnumArray;
/// let _: <[(); 9] as SetLength>::Bits = 0u16;
/// let _: <<bool as EnumArray<()>>::Array as SetLength>::Bits = 0u8;
/// ```
pub trait SetLength: sealed::Sealed {
    /// The storage.
    type Bits: SetBits;
}

macro_rules! lengths {
    ($($bits:ty: $($length:literal)*;)*) => {$($(
        impl sealed::Sealed for [(); $length] {}

        impl SetLength for [(); $length] {
            type Bits = $bits;
        }
    )*)*};
}

lengths! {
    u8:
        0 1 2 3 4 5 6 7 8;
    u16:
        9 10 11 12 13 14 15 16;
    u32:
        17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32;
    u64:
        33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61
        62 63 64;
    u128:
        65 66 67 68 69 70 71 72 73 74 75 76 77 78 79 80 81 82 83 84 85 86 87 88 89 90 91 92 93
        94 95 96 97 98 99 100 101 102 103 104 105 106 107 108 109 110 111 112 113 114 115 116
        117 118 119 120 121 122 123 124 125 126 127 128;
    [u64; 3]:
        129 130 131 132 133 134 135 136 137 138 139 140 141 142 143 144 145 146 147 148 149 150
        151 152 153 154 155 156 157 158 159 160 161 162 163 164 165 166 167 168 169 170 171 172
        173 174 175 176 177 178 179 180 181 182 183 184 185 186 187 188 189 190 191 192;
    [u64; 4]:
        193 194 195 196 197 198 199 200 201 202 203 204 205 206 207 208 209 210 211 212 213 214
        215 216 217 218 219 220 221 222 223 224 225 226 227 228 229 230 231 232 233 234 235 236
        237 238 239 240 241 242 243 244 245 246 247 248 249 250 251 252 253 254 255 256;
}

macro_rules! sealed {
    ($($bits:ty,)*) => {$(
        impl sealed::Sealed for $bits {}
    )*};
}

sealed!(u8, u16, u32, u64, u128, [u64; 3], [u64; 4],);

/// The integers: one word, or two for a `u128`, copied out and back.
macro_rules! integers {
    ($($bits:ty: $words:literal,)*) => {$(
        impl SetBits for $bits {
            const BITS: usize = <$bits>::BITS as usize;

            #[inline]
            fn read<R, F: FnOnce(&[u64]) -> R>(&self, f: F) -> R {
                f(&words_of(*self as u128)[..$words])
            }

            #[inline]
            fn update<R, F: FnOnce(&mut [u64]) -> R>(&mut self, f: F) -> R {
                let mut words = words_of(*self as u128);
                let result = f(&mut words[..$words]);
                // The bits past the integer's are those of no key.
                *self = (words[0] as u128 | (words[1] as u128) << 64) as $bits;
                result
            }

            #[inline]
            fn bit(&self, index: usize) -> bool {
                if $words == 1 {
                    return *self >> index & 1 != 0;
                }
                // The word first, by a shift of 0 or 64 that the optimiser
                // makes a load of that half, then a word's bit: a `u128`'s
                // own shift by any amount takes several instructions.
                let word = (*self as u128 >> (index & 64)) as u64;
                word >> (index % 64) & 1 != 0
            }

            #[inline]
            fn set_bit(&mut self, index: usize, member: bool) {
                if member {
                    *self |= 1 << index;
                } else {
                    *self &= !(1 << index);
                }
            }

            #[inline]
            fn flip_bit(&mut self, index: usize) {
                *self ^= 1 << index;
            }
        }
    )*};
}

integers! {
    u8: 1,
    u16: 1,
    u32: 1,
    u64: 1,
    u128: 2,
}

/// The two words of `bits`, the least significant first.
#[inline]
fn words_of(bits: u128) -> [u64; 2] {
    [bits as u64, (bits >> 64) as u64]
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

            #[inline]
            fn bit(&self, index: usize) -> bool {
                self[index / 64] >> (index % 64) & 1 != 0
            }

            #[inline]
            fn set_bit(&mut self, index: usize, member: bool) {
                let bit = 1 << (index % 64);
                if member {
                    self[index / 64] |= bit;
                } else {
                    self[index / 64] &= !bit;
                }
            }

            #[inline]
            fn flip_bit(&mut self, index: usize) {
                self[index / 64] ^= 1 << (index % 64);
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
