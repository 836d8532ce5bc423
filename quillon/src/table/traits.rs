//! The standard traits of `Table`. Each holds when `V` has it: the impls
//! work on the values as a slice, so they need nothing of `K`'s array but
//! the `Array` trait every `[V; N]` meets.

use super::{Entries, IntoIter, Iter, IterMut, Table};
use crate::{Array, EnumArray};
use core::cmp::Ordering;
use core::fmt;
use core::hash::{Hash, Hasher};
use core::ops::{Index, IndexMut};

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

/// The value of a key.
///
/// ```
/// use quillon::Table;
/// let table = Table::from_fn(|key: u8| key.count_ones());
/// assert_eq!(table[0b1011], 3);
/// ```
impl<K: EnumArray<V>, V> Index<K> for Table<K, V> {
    type Output = V;

    #[inline]
    fn index(&self, key: K) -> &V {
        &self.as_slice()[key.into_usize()]
    }
}

/// The value of a key, to change it.
///
/// ```
/// use quillon::Table;
/// let mut table: Table<bool, u32> = Table::default();
/// table[true] += 3;
/// assert_eq!(table.as_slice(), [0, 3]);
/// ```
impl<K: EnumArray<V>, V> IndexMut<K> for Table<K, V> {
    #[inline]
    fn index_mut(&mut self, key: K) -> &mut V {
        &mut self.as_mut_slice()[key.into_usize()]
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

/// The entries as `(key, &value)`, in index order.
///
/// ```
/// use quillon::Table;
/// let table = Table::from_fn(|key: bool| u8::from(key));
/// for (key, value) in &table {
///     assert_eq!(u8::from(key), *value);
/// }
/// ```
impl<'a, K: EnumArray<V>, V> IntoIterator for &'a Table<K, V> {
    type Item = (K, &'a V);
    type IntoIter = Iter<'a, K, V>;

    #[inline]
    fn into_iter(self) -> Iter<'a, K, V> {
        self.iter()
    }
}

/// The entries as `(key, &mut value)`, in index order.
///
/// ```
/// use quillon::Table;
/// let mut table: Table<bool, u8> = Table::default();
/// for (key, value) in &mut table {
///     *value = u8::from(key) + 1;
/// }
/// assert_eq!(table.as_slice(), [1, 2]);
/// ```
impl<'a, K: EnumArray<V>, V> IntoIterator for &'a mut Table<K, V> {
    type Item = (K, &'a mut V);
    type IntoIter = IterMut<'a, K, V>;

    #[inline]
    fn into_iter(self) -> IterMut<'a, K, V> {
        self.iter_mut()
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

/// Prints the table as a map from each key to its value, in index order.
///
/// ```
/// use quillon::Table;
/// let table = Table::from_fn(|key: bool| u8::from(key));
/// assert_eq!(format!("{table:?}"), "{false: 0, true: 1}");
/// ```
impl<K: EnumArray<V> + fmt::Debug, V: fmt::Debug> fmt::Debug for Table<K, V> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_map().entries(self.iter()).finish()
    }
}

/// Tables are equal when the values of each key are.
///
/// ```
/// use quillon::Table;
/// let table = Table::from_fn(|key: bool| u8::from(key));
/// assert_eq!(table, Table::from_array([0, 1]));
/// assert_ne!(table, Table::default());
/// ```
impl<K: EnumArray<V>, V: PartialEq> PartialEq for Table<K, V> {
    #[inline]
    fn eq(&self, other: &Self) -> bool {
        self.as_slice() == other.as_slice()
    }
}

/// ```
/// use quillon::Table;
/// fn must_be_eq<T: Eq>(_: &T) {}
/// must_be_eq(&Table::from_fn(|key: bool| u8::from(key)));
/// ```
impl<K: EnumArray<V>, V: Eq> Eq for Table<K, V> {}

/// Hashes the values as a slice, in index order.
///
/// ```
/// use quillon::Table;
/// use std::collections::HashSet;
///
/// let mut seen = HashSet::new();
/// assert!(seen.insert(Table::from_fn(|key: bool| u8::from(key))));
/// assert!(!seen.insert(Table::from_array([0, 1])));
/// ```
impl<K: EnumArray<V>, V: Hash> Hash for Table<K, V> {
    #[inline]
    fn hash<H: Hasher>(&self, state: &mut H) {
        self.as_slice().hash(state);
    }
}

/// Compares the values lexicographically, in index order.
///
/// ```
/// use quillon::Table;
/// let low: Table<bool, u8> = Table::from_array([0, 9]);
/// let high: Table<bool, u8> = Table::from_array([1, 0]);
/// assert!(low < high);
/// ```
impl<K: EnumArray<V>, V: PartialOrd> PartialOrd for Table<K, V> {
    #[inline]
    fn partial_cmp(&self, other: &Self) -> Option<Ordering> {
        self.as_slice().partial_cmp(other.as_slice())
    }
}

/// Compares the values lexicographically, in index order.
///
/// ```
/// use quillon::Table;
/// let low: Table<bool, u8> = Table::from_array([0, 9]);
/// let high: Table<bool, u8> = Table::from_array([1, 0]);
/// assert_eq!(low.max(high), high);
/// ```
impl<K: EnumArray<V>, V: Ord> Ord for Table<K, V> {
    #[inline]
    fn cmp(&self, other: &Self) -> Ordering {
        self.as_slice().cmp(other.as_slice())
    }
}
