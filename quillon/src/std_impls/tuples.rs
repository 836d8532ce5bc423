//! Tuples of up to six elements, numbered like a tuple struct with the same
//! fields: the first element is the least significant digit.

use crate::__linear::{Digits, Index};
use crate::set::{Words, MAX_WORDS};
use crate::{out_of_range, Enum, SetKey};

macro_rules! tuple {
    ($(#[$doc:meta])* $($element:ident $position:tt),+) => {
        $(#[$doc])*
        impl<$($element: Enum),+> Enum for ($($element,)+) {
            const LENGTH: usize = 1 $(* $element::LENGTH)+;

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
            type Words = Words<MAX_WORDS>;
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
