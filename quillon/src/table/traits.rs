//! The standard traits of `Table`. Each holds when `V` has it: the impls
//! work on the values as a slice, so they need nothing of `K`'s array but
//! the `Array` trait every `[V; N]` meets.

use super::{Entries, IntoIter, Table};
use crate::{Array, EnumArray};

slice_map!(Table, [EnumArray<V>]);

/// Every value is `V::default()`.
///
/// ```
/// use quillon::Table;
/// let table: Table<bool, String> = Table::default();
/// assert_eq!(table[true], "");
/// ```
impl<K: EnumArray<V>, V: Default> Default for Table<K, V> {
    #[inline]
    fn default() -> Self {
        Table::from_fn(|_| V::default())
    }
}

/// The entries as `(key, value)`, in index order.
///
/// ```
/// use quillon::Table;
/// let table = Table::from_fn(|key: bool| u8::from(key));
/// for (key, value) in table {
///     assert_eq!(u8::from(key), value);
/// }
/// ```
impl<K: EnumArray<V>, V> IntoIterator for Table<K, V> {
    type Item = (K, V);
    type IntoIter = IntoIter<K, V>;

    #[inline]
    fn into_iter(self) -> IntoIter<K, V> {
        Entries::new(self.into_array().into_iter())
    }
}

/// Clones each value.
///
/// ```
/// use quillon::Table;
/// let table = Table::from_fn(|key: bool| format!("{key}"));
/// assert_eq!(table.clone(), table);
/// ```
impl<K: EnumArray<V>, V: Clone> Clone for Table<K, V> {
    #[inline]
    fn clone(&self) -> Self {
        let values = self.as_slice();
        Table::from_array(K::Array::from_fn(|index| values[index].clone()))
    }
}

/// A table of `Copy` values is `Copy`. The bound on `K::Array` holds for
/// every concrete key type; generic code over `K` states it.
///
/// ```
/// use quillon::Table;
/// let table = Table::from_fn(|key: bool| u8::from(key));
/// let copy = table;
/// assert_eq!(copy, table);
/// ```
impl<K: EnumArray<V>, V: Copy> Copy for Table<K, V> where K::Array: Copy {}
