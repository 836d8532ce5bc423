//! Tables with one value per key: [`Table<K, V>`](crate::Table) inline in
//! `K`'s array, and `HeapTable<K, V>` (feature `alloc`) on the heap for any
//! key type; and their iterators.
//!
//! ```
//! use quillon::table::Iter;
//! use quillon::Table;
//!
//! let table = Table::from_fn(|key: bool| u8::from(key));
//! let entries: Iter<'_, bool, u8> = table.iter();
//! assert_eq!(entries.len(), 2);
//! ```

#[cfg(feature = "alloc")]
mod heap;
mod inline;
mod iter;
mod literal;
mod shared;

#[cfg(feature = "alloc")]
pub use heap::{HeapIntoIter, HeapTable};
pub use inline::Table;
pub use iter::{Entries, IntoIter, Iter, IterMut};
