//! `Serialize` and `Deserialize` for the tables and sets (feature `serde`),
//! and the compact forms as modules for `#[serde(with = "...")]`.
//!
//! - [`Table<K, V>`](crate::Table) and `HeapTable<K, V>` are maps from each
//!   key to its value, in index order, as a `BTreeMap<K, V>` holding every
//!   key would be. They read a map holding every key exactly once, in any
//!   order: a missing key, a repeated one and one that is not a value of
//!   `K` are errors naming the key (the first two by its `Debug` form, so
//!   `Deserialize` needs `K: Debug`; an inline `Table` also needs the array
//!   of `Option<V>`, `K: EnumArray<Option<V>>`, which every derived and
//!   standard key type has).
//! - [`Set<K>`](crate::Set) and `HeapSet<K>` are sequences of their members
//!   in index order, as a `BTreeSet<K>` is, and read any sequence of keys,
//!   repeated ones included.
//! - [`set_bits`] writes a `Set` as its integer bits, and [`table_values`] a
//!   table as the sequence of its values in index order.
//!
//! Reading never builds a table without a value for every key, nor a set
//! with a bit at or past `K::LENGTH`, and allocates nothing in proportion
//! to a length the data announces: a `HeapTable` takes one allocation of
//! `K::LENGTH` optional values once its data begins.
//!
//! ```
//! use quillon::{Enum, Set, Table};
//! use serde::{Deserialize, Serialize};
//!
//! #[derive(Enum, Clone, Copy, Debug, PartialEq, Serialize, Deserialize)]
//! enum Suit { Clubs, Diamonds, Hearts, Spades }
//!
//! #[derive(Debug, PartialEq, Serialize, Deserialize)]
//! struct Round {
//!     tricks: Table<Suit, u8>,
//!     trumps: Set<Suit>,
//! }
//!
//! let round = Round {
//!     tricks: Table::from_array([7, 0, 2, 0]),
//!     trumps: [Suit::Spades, Suit::Hearts].into_iter().collect(),
//! };
//! let json = serde_json::to_string(&round).unwrap();
//! assert_eq!(
//!     json,
//!     r#"{"tricks":{"Clubs":7,"Diamonds":0,"Hearts":2,"Spades":0},"trumps":["Hearts","Spades"]}"#
//! );
//! assert_eq!(serde_json::from_str::<Round>(&json).unwrap(), round);
//!
//! let missing = r#"{"tricks":{"Spades":0,"Clubs":7,"Hearts":2},"trumps":[]}"#;
//! let error = serde_json::from_str::<Round>(missing).unwrap_err();
//! assert_eq!(error.to_string(), "missing key `Diamonds` at line 1 column 43");
//! ```
//!
//! With `use quillon::*;` in scope, this module's name and the `serde`
//! crate's are ambiguous in paths (E0659, "`serde` is ambiguous"): write
//! `::serde::Serialize`, or import the runtime's items by name.

mod any_table;
pub mod set_bits;
mod sets;
pub mod table_values;
mod tables;

pub use any_table::AnyTable;
