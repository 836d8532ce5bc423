//! Sets of keys, one bit per value of the key type: [`Set<K>`](crate::Set)
//! inline for key types of up to 256 values, in the words the key type
//! names ([`SetKey`]), and `HeapSet<K>` (feature `alloc`) on the heap for
//! any key type; and their iterator.
//!
//! ```
//! use quillon::set::{IntoIter, Iter};
//! use quillon::Set;
//!
//! let set: Set<bool> = [true].into_iter().collect();
//! let members: Iter<'_, bool> = set.iter();
//! assert_eq!(members.len(), 1);
//! let owned: IntoIter<bool> = set.into_iter();
//! assert_eq!(owned.collect::<Vec<_>>(), [true]);
//! ```

pub(crate) mod bits;
#[cfg(feature = "alloc")]
mod heap;
mod inline;
mod iter;
mod key;
mod shared;

#[cfg(feature = "alloc")]
pub use heap::{HeapIntoIter, HeapSet};
pub use inline::{IntoIter, Set};
pub use iter::{Iter, Members};
pub use key::{
    inline_words, Count, FourWords, SetKey, Storage, TwoWords, WordCount, Words, MAX_WORDS,
};
