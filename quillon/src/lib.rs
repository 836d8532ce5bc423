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
//! # Tables, iteration and generic code
//!
//! [`Table<K, V>`] wraps `K`'s array into a map with a value for every key,
//! indexed by the key; [`table!`] writes one out key by key, checked by the
//! compiler. [`Enum::values`] iterates over every value of a type.
//! `EnumArray::Array` is bound by [`Array`], so generic code over
//! `K: EnumArray<V>` can build and iterate the array.
//!
//! ```
//! use quillon::{table, Enum, Table};
//!
//! #[derive(Enum, Clone, Copy, Debug, PartialEq)]
//! enum Light { Red, Amber, Green }
//!
//! let next: Table<Light, Light> = table! {
//!     Light::Red => Light::Green,
//!     Light::Green => Light::Amber,
//!     Light::Amber => Light::Red,
//! };
//! let cycle: Vec<Light> = Light::values().map(|light| next[light]).collect();
//! assert_eq!(cycle, [Light::Green, Light::Red, Light::Amber]);
//! assert_eq!(format!("{next:?}"), "{Red: Green, Amber: Red, Green: Amber}");
//! ```
//!
//! # Which table, which set
//!
//! - [`Table<K, V>`] stores `[V; K::LENGTH]` inline: no allocation, `Copy`
//!   when `V` is, usable in `const` and `static` items through
//!   [`Table::from_array`]. It needs `K: EnumArray<V>`, which derived types
//!   without generic parameters, `bool`, `()`, the small integers, `char`,
//!   `Ordering`, `Infallible` and `PhantomData<T>` have.
//! - `HeapTable<K, V>` (feature `alloc`) stores the values in a boxed
//!   slice, for any `K: Enum`: `Option<T>`, tuples, arrays `[T; N]` and
//!   generic derived types, which have no array (`Table` rejects them with
//!   E0277, "the trait bound `Option<..>: EnumArray<..>` is not
//!   satisfied"), and large tables, which it builds without putting them on
//!   the stack. `heap_table!` writes one out as `table!` writes a `Table`.
//! - [`Set<K>`] keeps one bit per value of a key type of up to 256 values
//!   inline, in the integer the key type names ([`SetKey`]): a set of a
//!   derived type of up to 8 values is a `u8` mask in size and in cost, of
//!   up to 16 a `u16`, and so on to `u128`; then 24 or 32 bytes.
//!   It is `Copy`, its set operations are `const fn`, it converts to and
//!   from a `u64` or `u128` mask, and it has the set operations, operators
//!   and std's set methods. `HeapSet<K>` (feature `alloc`) does the same
//!   for any key type on the heap.
//!
//! ```
//! # #[cfg(feature = "alloc")] {
//! use quillon::{Enum, HeapTable, Table};
//!
//! #[derive(Enum, Clone, Copy, Debug, PartialEq)]
//! enum Suit { Clubs, Diamonds, Hearts, Spades }
//!
//! let inline: Table<Suit, u8> = Table::from_fn(|suit: Suit| suit.into_usize() as u8);
//! let pairs = HeapTable::from_fn(|(suit, up): (Suit, bool)| inline[suit] + u8::from(up));
//! assert_eq!(pairs[(Suit::Spades, true)], 4);
//! assert_eq!(HeapTable::from(inline).as_slice(), inline.as_slice());
//!
//! let trumps: quillon::Set<Option<Suit>> = [None, Some(Suit::Hearts)].into_iter().collect();
//! assert_eq!(format!("{:?}", !trumps), "{Some(Clubs), Some(Diamonds), Some(Spades)}");
//! # }
//! ```
//!
//! # Standard types
//!
//! `bool`, `()`, `u8`, `i8`, `u16`, `i16`, `char`, `core::cmp::Ordering`,
//! `core::convert::Infallible` and `core::marker::PhantomData<T>` (one
//! value, whatever `T` is) implement both traits, and so [`SetKey`] but for
//! `u16`, `i16` and `char`, whose sets take a `HeapSet`. `Option<T>`, tuples of
//! up to six elements and arrays `[T; N]` implement `Enum` only, and a
//! `SetKey` of the widest storage, `[u64; 4]`: their length is computed from
//! a type parameter, which stable Rust can use neither as an array length
//! nor to choose a type. They serve as field types of a derived key, and key a
//! `HeapTable` or a set directly (see [Which table, which set](#which-table-which-set)).
//! Tuples and arrays number like a derived struct with the same fields, but
//! for one difference: their `from_usize` checks the index, and panics from
//! `LENGTH` on, where a struct's wraps (see [Indices out of range](#indices-out-of-range)).
//!
//! ```
//! use quillon::{Enum, Table};
//!
//! #[derive(Enum, Clone, Copy, Debug, PartialEq)]
//! struct Cell { pair: (bool, Option<bool>), corner: [bool; 2] }
//!
//! assert_eq!(Cell::LENGTH, 2 * 3 * 4);
//! let table = Table::from_fn(|cell: Cell| cell.corner == [true, true]);
//! assert_eq!(table.values().filter(|&&corner| corner).count(), 6);
//! ```
//!
//! # serde
//!
//! With the feature `serde`, the tables implement `Serialize` and
//! `Deserialize` as maps from every key to its value, and the sets as
//! sequences of their members; the module `quillon::serde` describes the
//! forms and holds the compact ones for `#[serde(with = "...")]`.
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
//! from `LENGTH` on, at the line that called `from_usize`: the trait's
//! declaration is `#[track_caller]`, which every impl inherits. A struct's
//! `from_usize` does not check: each field takes its digit modulo its
//! type's length, so the index is taken modulo `LENGTH` and the most
//! significant field wraps around. A struct with a field of a type without
//! values (`Infallible`, an enum without variants) has `LENGTH` 0 and no
//! value to return: its `from_usize` panics for every index, through
//! [`out_of_bounds`] when the derive writes it in its linear form, else
//! with "attempt to calculate the remainder with a divisor of zero"; in
//! both forms at the line that called `from_usize`.
//! The runtime's tuples and arrays check the index: their `from_usize`
//! panics from `LENGTH` on, naming the type, the index and `LENGTH`
//! (through [`out_of_range`]). [`Enum::try_from_usize`] checks the index
//! for any type.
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
//! A generic type gets `Enum` but no `EnumArray` impl (and a `SetKey` impl
//! of the widest storage): its array length
//! would be a constant computed from a type parameter, which stable Rust
//! cannot use as an array length; a non-generic derived type holding the
//! instantiation gets its array, and a `HeapTable` takes it as a key as it
//! is. The derive rejects unions. Lengths
//! are computed by the compiler as constants; a type with more values than
//! `usize` can count fails to compile with an overflow.
#![no_std]
// The one exception, the reading of a set's storage in its `const fn`s, is
// in set/key.rs.
#![deny(unsafe_code)]
#![warn(missing_docs)]

#[cfg(feature = "alloc")]
extern crate alloc;

#[doc(hidden)]
#[path = "linear.rs"]
pub mod __linear;
mod array;
mod out_of_bounds;
#[cfg(feature = "serde")]
pub mod serde;
pub mod set;
mod std_impls;
pub mod table;
mod traits;
mod values;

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

// The words a generic derived key's set is stored in (`SetKey::Bits`), under
// a path the generated code names whatever the caller has in scope.
#[doc(hidden)]
pub use core::primitive::u64;

pub use array::Array;
pub use out_of_bounds::{out_of_bounds, out_of_range};
#[cfg(feature = "alloc")]
pub use set::HeapSet;
pub use set::{Set, SetKey};
#[cfg(feature = "alloc")]
pub use table::HeapTable;
pub use table::Table;
pub use traits::{Enum, EnumArray};
pub use values::Values;

/// `#[derive(Enum)]`: implements [`Enum`] and [`EnumArray`], and so [`SetKey`]
/// up to 256 values, for a struct or an enum whose field types all implement
/// [`Enum`] (a generic one gets `Enum` and its own `SetKey`).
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
