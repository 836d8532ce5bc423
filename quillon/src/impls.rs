//! `Enum` for the standard types a key is most often made of.
//!
//! Each numbering follows the type's own order. Types whose length depends
//! on a type parameter (`Option<T>`) implement `Enum` but not `EnumArray`:
//! stable Rust cannot write an array length computed from a parameter.

use crate::{out_of_bounds, Enum, EnumArray};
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
    fn from_usize(value: usize) -> Self {
        match value {
            0 => false,
            1 => true,
            _ => out_of_bounds(),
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
    fn from_usize(value: usize) -> Self {
        match value {
            0 => Ordering::Less,
            1 => Ordering::Equal,
            2 => Ordering::Greater,
            _ => out_of_bounds(),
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

/// Each byte is its own index.
///
/// ```
/// use quillon::Enum;
/// assert_eq!(u8::LENGTH, 256);
/// assert_eq!(b'A'.into_usize(), 65);
/// assert_eq!(u8::from_usize(255), 255);
/// ```
impl Enum for u8 {
    const LENGTH: usize = 256;

    #[inline]
    fn from_usize(value: usize) -> Self {
        u8::try_from(value).unwrap_or_else(|_| out_of_bounds())
    }

    #[inline]
    fn into_usize(self) -> usize {
        usize::from(self)
    }
}

impl<V> EnumArray<V> for u8 {
    type Array = [V; 256];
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
    fn from_usize(_value: usize) -> Self {
        out_of_bounds()
    }

    #[inline]
    fn into_usize(self) -> usize {
        match self {}
    }
}

impl<V> EnumArray<V> for Infallible {
    type Array = [V; 0];
}

/// `None` is 0 and `Some(x)` is `1 + x.into_usize()`, so `LENGTH` is one more
/// than `T`'s.
///
/// ```
/// use quillon::Enum;
/// assert_eq!(<Option<bool>>::LENGTH, 3);
/// assert_eq!(Some(false).into_usize(), 1);
/// assert_eq!(<Option<bool>>::from_usize(2), Some(true));
/// ```
impl<T: Enum> Enum for Option<T> {
    const LENGTH: usize = T::LENGTH + 1;

    #[inline]
    fn from_usize(value: usize) -> Self {
        match value {
            0 => None,
            _ if value <= T::LENGTH => Some(T::from_usize(value - 1)),
            _ => out_of_bounds(),
        }
    }

    #[inline]
    fn into_usize(self) -> usize {
        match self {
            None => 0,
            Some(value) => 1 + value.into_usize(),
        }
    }
}
