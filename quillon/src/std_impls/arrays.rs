//! Arrays `[T; N]`, numbered like a struct with `N` fields of type `T`: the
//! element at position 0 is the least significant digit. Unlike a struct's,
//! whose index wraps, its `from_usize` panics from `LENGTH` on.

use crate::__linear::{Digits, Index};
use crate::{out_of_range, Enum, SetKey};

/// `base` to the power `exponent`, failing the constant's evaluation (and
/// so the build) if it does not fit in `usize`.
const fn power(base: usize, exponent: usize) -> usize {
    if base <= 1 {
        // 0⁰ is 1: `[T; 0]` has one value, the empty array.
        return if exponent == 0 { 1 } else { base };
    }
    let mut result = 1usize;
    let mut done = 0;
    while done < exponent {
        result = match result.checked_mul(base) {
            Some(result) => result,
            None => panic!("the values of an array `[T; N]` outnumber `usize`"),
        };
        done += 1;
    }
    result
}

/// `LENGTH` is `T::LENGTH` to the power `N`, which is why there is no
/// `EnumArray` impl; the index of `[a, b]` is
/// `a.into_usize() + T::LENGTH * b.into_usize()`.
///
/// ```
/// use quillon::Enum;
///
/// assert_eq!(<[bool; 3]>::LENGTH, 8);
/// assert_eq!([true, false, false].into_usize(), 1);
/// assert_eq!([false, false, true].into_usize(), 4);
/// assert_eq!(<[bool; 3]>::from_usize(6), [false, true, true]);
/// assert_eq!(<[u8; 0]>::LENGTH, 1);
/// ```
impl<T: Enum, const N: usize> Enum for [T; N] {
    const LENGTH: usize = power(T::LENGTH, N);

    #[inline]
    fn from_usize(value: usize) -> Self {
        if value >= Self::LENGTH {
            out_of_range::<Self>(value)
        }
        let digits = &mut Digits::new(value, Self::LENGTH);
        core::array::from_fn(|_| digits.field::<T>())
    }

    #[inline]
    fn into_usize(self) -> usize {
        let index = &mut Index::new(0, Self::LENGTH);
        for element in self {
            index.digit(element);
        }
        index.index
    }
}

impl<T: Enum, const N: usize> SetKey for [T; N] {
    type Bits = [u64; 4];
}
