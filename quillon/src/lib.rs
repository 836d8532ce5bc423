//! Dense indices for the values of a type.
//!
//! A type that implements [`Enum`] has exactly [`Enum::LENGTH`] values, and
//! [`Enum::into_usize`] and [`Enum::from_usize`] convert between them and the
//! indices `0..LENGTH`. [`EnumArray<V>`] names the array `[V; LENGTH]` that
//! holds one `V` per value, for tables and maps keyed by the type.
//!
//! `#[derive(Enum)]` (the default `derive` feature) implements both for
//! structs and enums whose fields all implement [`Enum`]:
//!
//! ```
//! use quillon::{Enum, EnumArray};
//!
//! #[derive(Enum, Clone, Copy, Debug, PartialEq)]
//! enum A { B, C, D }
//!
//! #[derive(Enum, Clone, Copy, Debug, PartialEq)]
//! enum X { Y, Z }
//!
//! #[derive(Enum, Clone, Copy, Debug, PartialEq)]
//! enum Foo { Bar(bool, A), Empty, Baz { fa: A, fx: X } }
//!
//! // `Bar` takes 2 × 3 indices, `Empty` one, `Baz` 3 × 2.
//! assert_eq!(Foo::LENGTH, 13);
//! assert_eq!(Foo::Bar(true, A::B).into_usize(), 1);
//! assert_eq!(Foo::Empty.into_usize(), 6);
//! assert_eq!(Foo::from_usize(10), Foo::Baz { fa: A::B, fx: X::Z });
//!
//! // One counter per value of `Foo`.
//! let counts: <Foo as EnumArray<u32>>::Array = [0; 13];
//! assert_eq!(counts.len(), Foo::LENGTH);
//! ```
//!
//! # The numbering
//!
//! - An enum's variants take consecutive ranges of indices in declaration
//!   order; a variant without fields takes one index. Explicit
//!   discriminants (`V = 5`) play no part.
//! - A variant with fields, and a struct, number their values in mixed
//!   radix over the lengths of the field types: the first field is the least
//!   significant digit, and a field's weight is the product of the lengths
//!   of the fields before it.
//! - A struct without fields has one value, index 0.
//!
//! # Indices out of range
//!
//! An enum's `from_usize` panics (through [`out_of_bounds`]) for an index
//! from `LENGTH` on. A struct's `from_usize` does not check: each field takes
//! its digit modulo its type's length, so the index is taken modulo `LENGTH`
//! and the most significant field wraps around.
//!
//! ```
//! use quillon::Enum;
//!
//! #[derive(Enum, Debug, PartialEq)]
//! struct Pair { low: bool, high: bool }
//!
//! assert_eq!(Pair::LENGTH, 4);
//! assert_eq!(Pair::from_usize(5), Pair::from_usize(1));
//! ```
//!
//! # Limits
//!
//! The derive does not support generic types, and rejects unions. Lengths
//! are computed by the compiler as constants; a type with more values than
//! `usize` can count fails to compile with an overflow.
#![no_std]
#![warn(missing_docs)]

mod impls;
mod out_of_bounds;
mod traits;

/// The index type of [`Enum`]: the primitive `usize`, under a path that
/// generated code can name as `::quillon::usize` whatever the caller has in
/// scope.
///
/// ```
/// let index: quillon::usize = 3;
/// let same: usize = index;
/// assert_eq!(same, 3);
/// ```
pub use core::primitive::usize;

pub use out_of_bounds::out_of_bounds;
pub use traits::{Enum, EnumArray};

/// `#[derive(Enum)]`: implements [`Enum`] and [`EnumArray`] for a struct or
/// an enum whose field types all implement [`Enum`].
///
/// ```
/// use quillon::Enum;
///
/// #[derive(Enum, Clone, Copy, Debug, PartialEq)]
/// enum Suit { Clubs, Diamonds, Hearts, Spades }
///
/// #[derive(Enum, Clone, Copy, Debug, PartialEq)]
/// struct Card { face_up: bool, suit: Suit }
///
/// assert_eq!(Card::LENGTH, 8);
/// assert_eq!(Card { face_up: true, suit: Suit::Hearts }.into_usize(), 5);
/// assert_eq!(Card::from_usize(6), Card { face_up: false, suit: Suit::Spades });
/// ```
#[cfg(feature = "derive")]
pub use quillon_derive::Enum;
