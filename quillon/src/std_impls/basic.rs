//! `bool`, `()`, `PhantomData<T>`, `Ordering` and `Infallible`.

use crate::{out_of_range, Enum, EnumArray};
use core::cmp::Ordering;
use core::convert::Infallible;
use core::marker::PhantomData;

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

/// One value, index 0, whatever `T` is, like `()`: a `PhantomData<T>`
/// field of a derived type adds nothing to its numbering, so a typed id
/// such as `struct Id<T> { slot: u8, kind: PhantomData<T> }` numbers like
/// its `slot`.
///
/// ```
/// use core::marker::PhantomData;
/// use quillon::Enum;
///
/// assert_eq!(<PhantomData<str>>::LENGTH, 1);
/// assert_eq!(PhantomData::<String>.into_usize(), 0);
///
/// #[derive(Enum, Debug, PartialEq)]
/// struct Id<T> { slot: u8, kind: PhantomData<T> }
///
/// assert_eq!(<Id<String>>::LENGTH, 256);
/// assert_eq!(Id::<String>::from_usize(7), Id { slot: 7, kind: PhantomData });
/// ```
impl<T: ?Sized> Enum for PhantomData<T> {
    const LENGTH: usize = 1;

    #[inline]
    fn from_usize(_value: usize) -> Self {
        PhantomData
    }

    #[inline]
    fn into_usize(self) -> usize {
        0
    }
}

impl<T: ?Sized, V> EnumArray<V> for PhantomData<T> {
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
