//! `Option<T>`: one value more than `T`.

use crate::{out_of_range, Enum, SetKey};

/// `None` is 0 and `Some(x)` is `1 + x.into_usize()`, so `LENGTH` is one more
/// than `T`'s. There is no `EnumArray` impl, since stable Rust cannot use
/// that length as an array length; as the field of a derived type, whose
/// array length the compiler computes from the concrete types, `Option<T>`
/// serves a table as well.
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
            _ => out_of_range::<Self>(value),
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

/// Stored in the most words, for the reason there is no `EnumArray` impl.
impl<T: Enum> SetKey for Option<T> {
    type Bits = [u64; 4];
}
