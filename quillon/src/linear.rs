//! What the derive's linear form calls, compiled once here rather than
//! emitted with every large definition: the variants' start indices,
//! computed by the compiler from the field types' lengths, the search for
//! the variant of an index, and the mixed-radix digits of a value, which
//! this crate's tuples and arrays read and write too.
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
    /// The place of every value, `PLACES[value]`, for an enum of more than
    /// 16 variants and at most `PLACES_LIMIT` values; empty for a smaller or
    /// larger one and for a generic one, whose length cannot size an array.
    /// `Digits::locate` reads it in place of searching `STARTS`.
    const PLACES: Places = &[];
}

/// A value's variant and its offset in the variant's range: an element of
/// `Starts::PLACES`. Both fit 16 bits, as an enum with a table has at most
/// `PLACES_LIMIT` values.
#[doc(hidden)]
#[derive(Clone, Copy)]
pub struct Place {
    variant: u16,
    offset: u16,
}

/// The places of an enum's values, under a name without a lifetime.
#[doc(hidden)]
pub type Places = &'static [Place];

/// The largest number of values whose places an enum keeps, 64 KiB of
/// them, about what a hand-written `match` of every value compiles to: one
/// load in `from_usize` in place of a search. The compiler computes them
/// only for an enum whose `from_usize` is used, in about a millisecond per
/// enum of some hundreds of values (bench/README.md).
pub const PLACES_LIMIT: usize = 16384;

/// The length of the places of an enum with `starts` (`places::<N>`): its
/// number of values, or 0 past `PLACES_LIMIT`.
#[must_use]
pub const fn places_length(starts: Indices) -> usize {
    let length = starts[starts.len() - 1];
    if length <= PLACES_LIMIT && starts.len() - 1 <= u16::MAX as usize + 1 {
        length
    } else {
        0
    }
}

/// The places of every value of an enum with `starts`, `N` of them
/// (`places_length`). The loops take the slices apart by pattern, as
/// `starts` does.
#[must_use]
pub const fn places<const N: usize>(starts: Indices) -> [Place; N] {
    let mut places = [Place {
        variant: 0,
        offset: 0,
    }; N];
    if N == 0 {
        return places;
    }
    let mut variant = 0;
    let mut rest = starts;
    while let [start, after @ ..] = rest {
        if let [end, ..] = after {
            let mut value = *start;
            while value < *end {
                places[value] = Place {
                    variant: variant as u16,
                    offset: (value - *start) as u16,
                };
                value += 1;
            }
        }
        variant += 1;
        rest = after;
    }
    places
}

/// `starts[variant]`, the first index of `variant` (or for the number of
/// variants, the `LENGTH`): read here rather than indexed in the generated
/// code, where clippy's `missing_asserts_for_indexing` would take the
/// indices of `into_usize`'s arms for unchecked reads of a slice.
#[must_use]
#[inline(always)]
pub const fn start(starts: Indices, variant: usize) -> usize {
    starts[variant]
}

/// Stops the compiler when a type's values cannot all be numbered.
#[track_caller]
const fn too_many_values() -> ! {
    panic!("the type has more values than a `usize` can number")
}

/// The product of `lengths`: the number of values of a variant or struct
/// whose fields have those lengths. Checked whatever the profile, so that
/// a type with more values than `usize` holds stops the compiler.
#[must_use]
pub const fn product(lengths: &[usize]) -> usize {
    let mut product = 1usize;
    let mut rest = lengths;
    while let [length, after @ ..] = rest {
        product = match product.checked_mul(*length) {
            Some(product) => product,
            None => too_many_values(),
        };
        rest = after;
    }
    product
}

/// `STARTS` of an enum of `N - 1` variants with `sizes[k]` values each,
/// `sizes` given in chunks: the running sums of the sizes, from 0. Checked
/// whatever the profile.
///
/// The derive writes at most 1,024 sizes in a chunk, so that no array in
/// its output takes more than 8 KiB: clippy's `large_stack_arrays` would
/// take a larger one for a local, even in a constant. The loops take the
/// slices apart by pattern, with no index to check, and keep the sum in a
/// local: Rust 1.63 stops a constant's evaluation after a million steps,
/// and each variant costs few.
#[must_use]
pub const fn starts<const N: usize>(sizes: &[&[usize]]) -> [usize; N] {
    let mut starts = [0usize; N];
    let mut start = 0usize;
    let mut variant = 0;
    let mut chunks = sizes;
    while let [chunk, later_chunks @ ..] = chunks {
        let mut rest = *chunk;
        while let [size, after @ ..] = rest {
            if *size > usize::MAX - start {
                too_many_values()
            }
            start += *size;
            variant += 1;
            starts[variant] = start;
            rest = after;
        }
        chunks = later_chunks;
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
/// first least significant. `length` is the type's `LENGTH`:
/// naming it where the index is built makes the compiler evaluate it, which
/// fails for a type with more values than `usize` holds, in every profile;
/// below it, no weight overflows.
#[must_use]
#[inline]
pub fn index(start: usize, length: usize, digits: &[(usize, usize)]) -> usize {
    index_chunks(start, length, &[digits])
}

/// `index` of more digits than one array of the output holds, in arrays of
/// at most 512.
#[must_use]
#[inline]
pub fn index_chunks(start: usize, length: usize, chunks: &[&[(usize, usize)]]) -> usize {
    let index = &mut Index::new(start, length);
    for chunk in chunks {
        for &(digit, radix) in *chunk {
            index.push(digit, radix);
        }
    }
    index.index
}

/// An index being put together digit by digit, the first digit the least
/// significant: the derived types' `index` and the runtime's tuples and
/// arrays write their indices through it.
pub struct Index {
    /// The index so far.
    pub index: usize,
    weight: usize,
}

impl Index {
    /// Starts at `start`, the first index of the variant (0 for a struct).
    /// `length` is the type's `LENGTH`, named so that the compiler evaluates
    /// it (see `index`).
    #[must_use]
    #[inline]
    pub const fn new(start: usize, length: usize) -> Self {
        let _ = length;
        Self {
            index: start,
            weight: 1,
        }
    }

    /// Appends `value` as the next digit.
    #[inline]
    pub fn digit<T: Enum>(&mut self, value: T) {
        self.push(value.into_usize(), T::LENGTH);
    }

    /// Appends `digit` as the next digit, of base `radix`.
    #[inline]
    fn push(&mut self, digit: usize, radix: usize) {
        self.index += self.weight * digit;
        self.weight *= radix;
    }
}

/// Up to this many variants, `Digits::locate` scans the starts in order
/// rather than halve the range.
const LINEAR_SEARCH_LIMIT: usize = 16;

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
    ///
    /// The search halves the range a fixed number of times, the same for
    /// every `value`, and picks a half without a branch: once inlined with
    /// a known `starts`, the optimiser sees a loop of known length without
    /// side effects, which it unrolls, or removes where the value goes
    /// unused.
    #[must_use]
    #[inline]
    #[track_caller]
    pub fn locate(starts: &[usize], places: Places, value: usize) -> Self {
        let variants = starts.len() - 1;
        if value >= starts[variants] {
            out_of_bounds()
        }
        // Empty or as long as the enum, a length the optimiser sees: either
        // way no check is left.
        if let Some(place) = places.get(value) {
            return Self {
                variant: usize::from(place.variant),
                rest: usize::from(place.offset),
            };
        }
        let mut low = 0;
        if variants <= LINEAR_SEARCH_LIMIT {
            // A scan that stops at the first start past `value`: once
            // unrolled, the comparisons with constants that the branch
            // predictor learns.
            while low + 1 < variants && starts[low + 1] <= value {
                low += 1;
            }
        } else {
            // `starts[low] <= value < starts[low + size]`, with `size`
            // halved (rounding up the part kept) until one variant is left.
            let mut size = variants;
            while size > 1 {
                let half = size / 2;
                low += usize::from(starts[low + half] <= value) * half;
                size -= half;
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
