//! The integers small enough to key an array: `u8`, `i8`, `u16` and `i16`.

use crate::{out_of_range, Enum, EnumArray};

/// Unsigned integers: each value is its own index.
macro_rules! unsigned {
    ($($(#[$doc:meta])* $int:ident: $length:literal,)*) => {$(
        $(#[$doc])*
        impl Enum for $int {
            const LENGTH: usize = $length;

            #[inline]
            fn from_usize(value: usize) -> Self {
                match $int::try_from(value) {
                    Ok(int) => int,
                    Err(_) => out_of_range::<Self>(value),
                }
            }

            #[inline]
            fn into_usize(self) -> usize {
                usize::from(self)
            }
        }

        impl<V> EnumArray<V> for $int {
            type Array = [V; $length];
        }
    )*};
}

/// Signed integers in their order: `MIN` is 0 and `MAX` is `LENGTH - 1`.
/// The index is the value's bits with the sign bit flipped, read as the
/// unsigned integer of the same width.
macro_rules! signed {
    ($($(#[$doc:meta])* $int:ident as $unsigned:ident: $length:literal,)*) => {$(
        $(#[$doc])*
        impl Enum for $int {
            const LENGTH: usize = $length;

            #[inline]
            fn from_usize(value: usize) -> Self {
                match $unsigned::try_from(value) {
                    Ok(bits) => (bits as $int).wrapping_add($int::MIN),
                    Err(_) => out_of_range::<Self>(value),
                }
            }

            #[inline]
            fn into_usize(self) -> usize {
                usize::from(self.wrapping_sub($int::MIN) as $unsigned)
            }
        }

        impl<V> EnumArray<V> for $int {
            type Array = [V; $length];
        }
    )*};
}

unsigned! {
    /// Each byte is its own index.
    ///
    /// ```
    /// use quillon::Enum;
    /// assert_eq!(u8::LENGTH, 256);
    /// assert_eq!(b'A'.into_usize(), 65);
    /// assert_eq!(u8::from_usize(255), 255);
    /// ```
    u8: 256,
    /// Each value is its own index.
    ///
    /// ```
    /// use quillon::Enum;
    /// assert_eq!(u16::LENGTH, 65536);
    /// assert_eq!(u16::from_usize(65535), u16::MAX);
    /// assert_eq!(u16::try_from_usize(65536), None);
    /// ```
    u16: 65536,
}

signed! {
    /// `i8::MIN` is 0, `-1` is 127, `0` is 128 and `i8::MAX` 255.
    ///
    /// ```
    /// use quillon::Enum;
    /// assert_eq!(i8::MIN.into_usize(), 0);
    /// assert_eq!((-1i8).into_usize(), 127);
    /// assert_eq!(0i8.into_usize(), 128);
    /// assert_eq!(i8::from_usize(255), i8::MAX);
    /// ```
    i8 as u8: 256,
    /// `i16::MIN` is 0, `0` is 32768 and `i16::MAX` 65535.
    ///
    /// ```
    /// use quillon::Enum;
    /// assert_eq!(i16::LENGTH, 65536);
    /// assert_eq!(0i16.into_usize(), 32768);
    /// assert_eq!(i16::from_usize(0), i16::MIN);
    /// ```
    i16 as u16: 65536,
}
