//! `bool`, `()`, `Ordering` and `Infallible`.

use crate::{out_of_range, Enum, EnumArray};
use core::cmp::Ordering;
use core::convert::Infallible;

/// `false` is 0 and `true` is 1.
///
/// ```
/// use quillon::Enum;
/// assert_eq!(true.into_usize(), 1);
/// assert_eq!(bool::from_usize(0), false);
/// ```
impl Enum for bool {
    const LENGTH: usize = 2;

    #[inline]
    #[track_caller]
    fn from_usize(value: usize) -> Self {
        match value {
            0 => false,
            1 => true,
            _ => out_of_range::<Self>(value),
        }
    }

    #[inline]
    fn into_usize(self) -> usize {
        usize::from(self)
    }
}

impl<V> EnumArray<V> for bool {
    type Array = [V; 2];
}

/// One value, index 0. Like a derived unit struct, `from_usize` accepts any
/// index.
///
/// ```
/// use quillon::Enum;
/// assert_eq!(<()>::LENGTH, 1);
/// assert_eq!(().into_usize(), 0);
/// ```
impl Enum for () {
    const LENGTH: usize = 1;

    #[inline]
    fn from_usize(_value: usize) -> Self {}

    #[inline]
    fn into_usize(self) -> usize {
        0
    }
}

impl<V> EnumArray<V> for () {
    type Array = [V; 1];
}

/// `Less` is 0, `Equal` 1 and `Greater` 2.
///
/// ```
/// use core::cmp::Ordering;
/// use quillon::Enum;
/// assert_eq!(1.cmp(&2).into_usize(), 0);
/// assert_eq!(Ordering::from_usize(2), Ordering::Greater);
/// ```
impl Enum for Ordering {
    const LENGTH: usize = 3;

    #[inline]
    #[track_caller]
    fn from_usize(value: usize) -> Self {
        match value {
            0 => Ordering::Less,
            1 => Ordering::Equal,
            2 => Ordering::Greater,
            _ => out_of_range::<Self>(value),
        }
    }

    #[inline]
    fn into_usize(self) -> usize {
        // The discriminants are -1, 0 and 1.
        (self as i8 + 1) as usize
    }
}

impl<V> EnumArray<V> for Ordering {
    type Array = [V; 3];
}

/// No values: every `from_usize` is out of range. A field of this type makes
/// its variant take no indices.
///
/// ```
/// use core::convert::Infallible;
/// use quillon::Enum;
/// assert_eq!(Infallible::LENGTH, 0);
/// ```
impl Enum for Infallible {
    const LENGTH: usize = 0;

    #[inline]
    #[track_caller]
    fn from_usize(value: usize) -> Self {
        out_of_range::<Self>(value)
    }

    #[inline]
    fn into_usize(self) -> usize {
        match self {}
    }
}

impl<V> EnumArray<V> for Infallible {
    type Array = [V; 0];
}
