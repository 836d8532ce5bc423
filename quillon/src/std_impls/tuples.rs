//! Tuples of up to six elements, numbered like a tuple struct with the same
//! fields: the first element is the least significant digit. Unlike a
//! struct's, whose index wraps, their `from_usize` panics from `LENGTH` on.

use crate::__linear::{Digits, Index};
use crate::{out_of_range, Enum, SetKey};

/// The product of the elements' lengths, failing the constant's evaluation
/// (and so the build) if it does not fit in `usize`, as an array's does.
const fn length(lengths: &[usize]) -> usize {
    let mut product = 1usize;
    let mut rest = lengths;
    while let [length, after @ ..] = rest {
        product = match product.checked_mul(*length) {
            Some(product) => product,
            None => panic!("the values of a tuple outnumber `usize`"),
        };
        rest = after;
    }
    product
}

macro_rules! tuple {
    ($(#[$doc:meta])* $($element:ident $position:tt),+) => {
        $(#[$doc])*
        impl<$($element: Enum),+> Enum for ($($element,)+) {
            const LENGTH: usize = length(&[$($element::LENGTH),+]);

            #[inline]
            fn from_usize(value: usize) -> Self {
                if value >= Self::LENGTH {
                    out_of_range::<Self>(value)
                }
                let digits = &mut Digits::new(value, Self::LENGTH);
                ($(digits.field::<$element>(),)+)
            }

            #[inline]
            fn into_usize(self) -> usize {
                let index = &mut Index::new(0, Self::LENGTH);
                $(index.digit(self.$position);)+
                index.index
            }
        }

        impl<$($element: Enum),+> SetKey for ($($element,)+) {
            type Bits = [u64; 4];
        }
    };
}

tuple! {
    /// A one-element tuple numbers like its element.
    ///
    /// ```
    /// use quillon::Enum;
    /// assert_eq!((true,).into_usize(), 1);
    /// ```
    A 0
}
tuple! {
    /// `(a, b)` is `a.into_usize() + A::LENGTH * b.into_usize()`, as for
    /// `struct Pair(A, B)` deriving `Enum`. `LENGTH` is the product of the
    /// elements' lengths, which is why there is no `EnumArray` impl.
    ///
    /// ```
    /// use core::cmp::Ordering;
    /// use quillon::Enum;
    ///
    /// assert_eq!(<(bool, Ordering)>::LENGTH, 6);
    /// assert_eq!((true, Ordering::Less).into_usize(), 1);
    /// assert_eq!((false, Ordering::Equal).into_usize(), 2);
    /// assert_eq!(<(bool, Ordering)>::from_usize(5), (true, Ordering::Greater));
    /// ```
    A 0, B 1
}
tuple! {
    /// ```
    /// use quillon::Enum;
    /// assert_eq!(<(bool, bool, bool)>::LENGTH, 8);
    /// assert_eq!((false, false, true).into_usize(), 4);
    /// ```
    A 0, B 1, C 2
}
tuple! {
    /// ```
    /// use quillon::Enum;
    /// assert_eq!(<(bool, (), u8, bool)>::LENGTH, 1024);
    /// assert_eq!(<(bool, (), u8, bool)>::from_usize(1023), (true, (), 255, true));
    /// ```
    A 0, B 1, C 2, D 3
}
tuple! {
    /// ```
    /// use quillon::Enum;
    /// assert_eq!(<(bool, bool, bool, bool, bool)>::LENGTH, 32);
    /// ```
    A 0, B 1, C 2, D 3, E 4
}
tuple! {
    /// ```
    /// use quillon::Enum;
    /// assert_eq!(<(bool, bool, bool, bool, bool, bool)>::LENGTH, 64);
    /// assert_eq!((true, false, false, false, false, true).into_usize(), 33);
    /// ```
    A 0, B 1, C 2, D 3, E 4, F 5
}
