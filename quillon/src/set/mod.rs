//! Sets of keys, one bit per value of the key type: [`Set<K>`](crate::Set)
//! inline for key types of up to 256 values, in the integer or words the key
//! type names ([`SetKey`]), and `HeapSet<K>` (feature `alloc`) on the heap
//! for any key type; and their iterator.
//!
//! ```
//! use quillon::set::IntoIter;
//! use quillon::Set;
//!
//! let set: Set<bool> = [true].into_iter().collect();
//! let members: IntoIter<bool> = set.iter();
//! assert_eq!(members.len(), 1);
//! let owned: IntoIter<bool> = set.into_iter();
//! assert_eq!(owned.collect::<Vec<_>>(), [true]);
//! ```

mod bits;
#[cfg(feature = "alloc")]
mod heap;
mod inline;
mod iter;
mod key;
mod shared;

#[cfg(feature = "alloc")]
pub use heap::{HeapIntoIter, HeapSet};
pub use inline::Set;
pub use iter::{IntoIter, Iter, Members};
pub use key::{SetBits, SetKey, SetLength};
