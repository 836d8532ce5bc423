//! `char`: the Unicode scalar values, numbered without the surrogate gap.

use crate::{out_of_range, Enum, EnumArray};

/// The first surrogate code point, `U+D800`; no `char` lies in
/// `U+D800..=U+DFFF`.
const SURROGATES_START: usize = 0xD800;
/// The number of surrogate code points.
const SURROGATES: usize = 0x800;
/// The number of Unicode scalar values: every code point up to `U+10FFFF`
/// but the surrogates.
const SCALAR_VALUES: usize = 0x11_0000 - SURROGATES;

/// Code points below `U+D800` are their own index; those above the
/// surrogates follow on without a gap, so `'\u{E000}'` is `0xD800` and
/// `char::MAX` is `LENGTH - 1`. `LENGTH` is 1,112,064, so
/// `<char as EnumArray<V>>::Array` holds that many `V`s.
///
/// ```
/// use quillon::Enum;
/// assert_eq!(char::LENGTH, 1_112_064);
/// assert_eq!('A'.into_usize(), 65);
/// assert_eq!('\u{E000}'.into_usize(), 0xD800);
/// assert_eq!(char::from_usize(0xD7FF), '\u{D7FF}');
/// assert_eq!(char::from_usize(0xD800), '\u{E000}');
/// assert_eq!(char::from_usize(char::LENGTH - 1), char::MAX);
/// assert_eq!(char::try_from_usize(char::LENGTH), None);
/// ```
impl Enum for char {
    const LENGTH: usize = SCALAR_VALUES;

    #[inline]
    fn from_usize(value: usize) -> Self {
        let code = if value < SURROGATES_START {
            value
        } else {
            value.saturating_add(SURROGATES)
        };
        // A `match` rather than `unwrap_or_else`, whose closure would hide
        // the caller's location from the panic.
        match u32::try_from(code).ok().and_then(char::from_u32) {
            Some(scalar) => scalar,
            None => out_of_range::<Self>(value),
        }
    }

    #[inline]
    fn into_usize(self) -> usize {
        let code = self as usize;
        if code < SURROGATES_START {
            code
        } else {
            code - SURROGATES
        }
    }
}

impl<V> EnumArray<V> for char {
    type Array = [V; SCALAR_VALUES];
}
