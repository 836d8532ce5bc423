//! What the derive's linear form calls, compiled once here rather than
//! emitted with every large definition: the variants' start indices,
//! computed by the compiler from the field types' lengths, the search for
//! the variant of an index, and the mixed-radix digits of a value.
//!
//! Generated code reaches these items only as `::quillon::__linear::...`;
//! they are not part of the crate's interface and may change with the
//! derive. Definitions as large as these take that form:
//!
//! ```
//! use quillon::Enum;
//!
//! macro_rules! large {
//!     ($($name:ident)*) => {
//!         #[derive(Enum, Clone, Copy, Debug, PartialEq)]
//!         enum Large { Empty, $($name(bool, Option<bool>),)* }
//!
//!         #[allow(non_snake_case)]
//!         #[derive(Enum, Clone, Copy, Debug, PartialEq)]
//!         struct Wide { $($name: bool,)* }
//!     };
//! }
//! large!(A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 B0 B1 B2 B3 B4 B5 B6 B7 B8 B9
//!        C0 C1 C2 C3 C4 C5 C6 C7 C8 C9 D0 D1 D2 D3 D4 D5 D6 D7 D8 D9);
//!
//! assert_eq!(Large::LENGTH, 1 + 40 * 2 * 3);
//! assert_eq!(Large::from_usize(1 + 6 + 5), Large::A1(true, Some(true)));
//! assert!((0..Large::LENGTH).all(|index| Large::from_usize(index).into_usize() == index));
//! assert_eq!(Wide::LENGTH, 1 << 40);
//! assert_eq!(Wide::from_usize(6).into_usize(), 6);
//! assert!(Wide::from_usize(2).A1 && !Wide::from_usize(2).A0);
//! ```

use crate::{out_of_bounds, Enum};

/// Indices computed once by the compiler, under a name without a lifetime
/// for the impls to spell.
#[doc(hidden)]
pub type Indices = &'static [usize];

/// The start index of every variant of a derived enum, then its `LENGTH`:
/// `STARTS[k]..STARTS[k + 1]` are the indices of variant `k`. Hidden
/// itself too: the module's attribute does not hide the impls from the
/// docs of the crates that derive it.
#[doc(hidden)]
pub trait Starts {
    /// One more element than the enum has variants.
    const STARTS: Indices;
}

/// The product of `lengths`: the number of values of a variant or struct
/// whose fields have those lengths. Overflow stops the compiler.
#[must_use]
pub const fn product(lengths: &[usize]) -> usize {
    let mut product = 1;
    let mut field = 0;
    while field < lengths.len() {
        product *= lengths[field];
        field += 1;
    }
    product
}

/// `STARTS` of an enum of `N - 1` variants whose fields have the lengths
/// `variants[k]`. Overflow stops the compiler.
#[must_use]
pub const fn starts<const N: usize>(variants: &[&[usize]]) -> [usize; N] {
    let mut starts = [0; N];
    let mut variant = 0;
    while variant < variants.len() {
        starts[variant + 1] = starts[variant] + product(variants[variant]);
        variant += 1;
    }
    starts
}

/// A field's part of an index, to `index`: its value's index and its
/// type's length.
#[inline]
pub fn digit<T: Enum>(value: T) -> (usize, usize) {
    (value.into_usize(), T::LENGTH)
}

/// `start` plus the mixed-radix number of `digits` (index, length), the
/// first least significant.
#[must_use]
#[inline]
pub fn index(start: usize, digits: &[(usize, usize)]) -> usize {
    let mut index = start;
    let mut weight = 1;
    for &(digit, length) in digits {
        index += digit * weight;
        weight *= length;
    }
    index
}

/// An index taken apart field by field: `field` gives each field its
/// digit, the first field the least significant. Generated code binds one
/// as `&mut` and reads `variant` as a field, so that a method of a trait in
/// the caller's scope cannot stand in for `field` or `variant`: an inherent
/// method is found first for the receiver's own type.
pub struct Digits {
    /// The variant's number, from 0 in declaration order (0 for a struct).
    pub variant: usize,
    rest: usize,
}

impl Digits {
    /// The digits of a struct's `value`, with `length` values. Every field
    /// takes its digit modulo its length, so the index wraps; a struct
    /// without values (a field of an uninhabited type) has no index.
    #[must_use]
    #[inline]
    #[track_caller]
    pub fn new(value: usize, length: usize) -> Self {
        if length == 0 {
            out_of_bounds()
        }
        Self {
            variant: 0,
            rest: value,
        }
    }

    /// The variant of an enum's `value` and the offset of `value` in it:
    /// the last variant whose start is at most `value`. A variant without
    /// values shares its start with the next one, so the search never ends
    /// on one. From the last element of `starts` on, `value` names no value.
    #[must_use]
    #[inline]
    #[track_caller]
    pub fn locate(starts: &[usize], value: usize) -> Self {
        let variants = starts.len() - 1;
        if value >= starts[variants] {
            out_of_bounds()
        }
        let mut low = 0;
        let mut high = variants;
        while high - low > 1 {
            let middle = (low + high) / 2;
            if value < starts[middle] {
                high = middle;
            } else {
                low = middle;
            }
        }
        Self {
            variant: low,
            rest: value - starts[low],
        }
    }

    /// The next field's value.
    #[inline]
    pub fn field<T: Enum>(&mut self) -> T {
        let length = T::LENGTH;
        let digit = self.rest % length;
        self.rest /= length;
        T::from_usize(digit)
    }
}
