//! What a [`Set`](crate::Set) of a key type is stored in: the key type's
//! [`SetKey::Words`], one to four `u64`s, so that a set of a key of up to 64
//! values is the size of a `u64` mask.

use crate::Enum;

/// The most words a `Set` is stored in: 256 bits.
pub const MAX_WORDS: usize = 4;

/// The words a `Set` of a key type of `length` values is stored in:
/// `length / 64` rounded up, at least 1, and [`MAX_WORDS`] past 256 values,
/// whose set fails the build.
///
/// ```
/// use quillon::set::inline_words;
/// assert_eq!([0, 1, 64, 65, 256, 300].map(inline_words), [1, 1, 1, 2, 4, 4]);
/// ```
#[must_use]
pub const fn inline_words(length: usize) -> usize {
    let words = super::bits::words_for(length);
    if words == 0 {
        1
    } else if words > MAX_WORDS {
        MAX_WORDS
    } else {
        words
    }
}

/// The words of a `Set`, `N` of them, `N` from 1 to [`MAX_WORDS`]: `[u64;
/// N]`, in a type aligned to 16 bytes when `N` is even, as a `u128` is
/// since Rust 1.77, so that a loop over sets reads two words at a time as
/// one over `u128` masks does.
///
/// ```
/// use quillon::set::Words;
/// assert_eq!(std::mem::size_of::<Words<3>>(), 24);
/// assert_eq!(std::mem::align_of::<Words<2>>(), 16);
/// ```
pub type Words<const N: usize> = <Count<N> as WordCount>::Words;

/// `N`, as a type, for [`Words<N>`](Words) to name its storage by.
pub struct Count<const N: usize>;

/// The storage of `N` words, for a [`Count<N>`](Count).
pub trait WordCount {
    /// The storage.
    type Words: Storage;
}

/// Two words, aligned to 16 bytes.
#[derive(Clone, Copy)]
#[repr(C, align(16))]
pub struct TwoWords([u64; 2]);

/// Four words, aligned to 16 bytes.
#[derive(Clone, Copy)]
#[repr(C, align(16))]
pub struct FourWords([u64; 4]);

/// A key type of [`Set`](crate::Set): names the words a set of it is stored
/// in, [`Words<N>`](Words) for an `N` from 1 to 4, enough for
/// `K::LENGTH` bits.
///
/// `#[derive(Enum)]` implements it, with the fewest words: a set of a
/// derived type of up to 64 values is 8 bytes, as are sets of `bool`, `()`,
/// `Ordering`; `u8`'s and `i8`'s are 32 bytes. The sets of a type whose
/// length depends on a type parameter (`Option<T>`, tuples, arrays, generic
/// derived types) are stored in [`MAX_WORDS`], as stable Rust cannot size
/// an array by a parameter's constant.
///
/// A key type whose `Enum` impl is written by hand names its words with
/// [`inline_words`]:
///
/// ```
/// use quillon::set::{inline_words, Words};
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
///     type Words = Words<{ inline_words(Digit::LENGTH) }>;
/// }
///
/// let odd: Set<Digit> = (1..10).step_by(2).map(Digit).collect();
/// assert_eq!(odd.to_u64(), 0b10_1010_1010);
/// assert_eq!(std::mem::size_of::<Set<Digit>>(), 8);
/// ```
///
/// Words too few for `LENGTH` fail the build of the set, as a key type of
/// more than 256 values does.
pub trait SetKey: Enum {
    /// `Words<N>`, `N` from 1 to 4: the storage of a `Set<Self>`.
    type Words: Storage;
}

/// The storage types of a `Set`, `Words<1>` to `Words<4>`: sealed, so that
/// a set's storage is always whole `u64`s without padding, and at most
/// [`MAX_WORDS`] of them.
pub trait Storage:
    Copy + Send + Sync + AsRef<[u64]> + AsMut<[u64]> + 'static + sealed::Sealed
{
    /// The number of words.
    const LEN: usize;
}

mod sealed {
    pub trait Sealed {}
}

macro_rules! storage {
    ($($words:literal: $storage:ty,)*) => {$(
        impl WordCount for Count<$words> {
            type Words = $storage;
        }

        impl sealed::Sealed for $storage {}

        impl Storage for $storage {
            const LEN: usize = $words;
        }
    )*};
}

storage! {
    1: [u64; 1],
    2: TwoWords,
    3: [u64; 3],
    4: FourWords,
}

macro_rules! aligned {
    ($($storage:ident)*) => {$(
        impl AsRef<[u64]> for $storage {
            #[inline]
            fn as_ref(&self) -> &[u64] {
                &self.0
            }
        }

        impl AsMut<[u64]> for $storage {
            #[inline]
            fn as_mut(&mut self) -> &mut [u64] {
                &mut self.0
            }
        }
    )*};
}

aligned!(TwoWords FourWords);

/// A set's words beside [`MAX_WORDS`] of them, so that a `const fn`, which
/// cannot call the storage's trait methods, reads and writes any storage
/// as the one array; and beside the same bits two words at a time.
union Widened<W: Storage> {
    words: W,
    all: [u64; MAX_WORDS],
    pairs: Pairs,
}

/// A set's bits as `u128`s of two words each, for the operations bit by
/// bit: the same operation on each of the two words whatever order a
/// target keeps them in, and one operation where a `u128` mask takes one,
/// which the optimiser combines across a loop as it does the mask's.
pub(crate) type Pairs = [u128; MAX_WORDS / 2];

/// `words` followed by zeros, to [`MAX_WORDS`].
#[inline]
pub(crate) const fn widen<W: Storage>(words: W) -> [u64; MAX_WORDS] {
    let mut widened = Widened {
        all: [0; MAX_WORDS],
    };
    widened.words = words;
    // SAFETY: every `Storage` is at most `MAX_WORDS` `u64`s and nothing else,
    // no padding, so `words` overlays a prefix of `all`, which is
    // initialised throughout, and any bits are a valid `u64`.
    #[allow(unsafe_code)]
    unsafe {
        widened.all
    }
}

/// The first `W::LEN` words of `all`.
#[inline]
pub(crate) const fn narrow<W: Storage>(all: [u64; MAX_WORDS]) -> W {
    let widened = Widened { all };
    // SAFETY: `W` is at most `MAX_WORDS` `u64`s and no padding: its bytes
    // are a prefix of `all`'s, all initialised.
    #[allow(unsafe_code)]
    unsafe {
        widened.words
    }
}

/// `words` followed by zeros, as pairs.
#[inline]
pub(crate) const fn widen_pairs<W: Storage>(words: W) -> Pairs {
    pairs_of(widen(words))
}

/// The words of `pairs`, the first `W::LEN` of them.
#[inline]
pub(crate) const fn narrow_pairs<W: Storage>(pairs: Pairs) -> W {
    let widened = Widened::<W> { pairs };
    // SAFETY: as for `narrow`: `pairs` is 32 initialised bytes.
    #[allow(unsafe_code)]
    unsafe {
        widened.words
    }
}

/// The words of `all`, two at a time.
#[inline]
pub(crate) const fn pairs_of(all: [u64; MAX_WORDS]) -> Pairs {
    // Any storage type will do: `words` is not read.
    let widened = Widened::<[u64; 1]> { all };
    // SAFETY: `pairs` and `all` are the same 32 bytes, and any bits are a
    // valid `u128`.
    #[allow(unsafe_code)]
    unsafe {
        widened.pairs
    }
}
