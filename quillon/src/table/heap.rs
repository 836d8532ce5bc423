//! [`HeapTable<K, V>`]: one `V` for each value of any `K: Enum`, in a boxed
//! slice.

use super::shared::slice_map;
use super::Entries;
use crate::{Array, Enum, EnumArray, Table};
use alloc::boxed::Box;
use alloc::vec::Vec;
use core::marker::PhantomData;

/// A map with one `V` for every value of the key type `K`, stored on the
/// heap in a `Box<[V]>` of `K::LENGTH` values.
///
/// It does what [`Table`] does, for every `K: Enum`: keys without an
/// array, such as `Option<T>`, tuples, arrays `[T; N]` and generic derived
/// types, key it as well as derived types do. Building it never holds the
/// whole table on the stack, so a table of a million entries (`char` keys)
/// builds in a small thread in a debug build. The element of key `k` sits
/// at `k.into_usize()`; iteration runs in index order.
///
/// ```
/// use quillon::{Enum, HeapTable};
///
/// #[derive(Enum, Clone, Copy, Debug, PartialEq)]
/// enum Suit { Clubs, Diamonds, Hearts, Spades }
///
/// // `Option<Suit>` has no array, so it cannot key a `Table`.
/// let mut trumps: HeapTable<Option<Suit>, u32> = HeapTable::default();
/// trumps[Some(Suit::Hearts)] += 2;
/// trumps[None] += 1;
/// assert_eq!(trumps.as_slice(), [1, 0, 0, 2, 0]);
/// assert_eq!(
///     format!("{trumps:?}"),
///     "{None: 1, Some(Clubs): 0, Some(Diamonds): 0, Some(Hearts): 2, Some(Spades): 0}"
/// );
///
/// let letters = HeapTable::from_fn(|key: char| key.is_alphabetic());
/// assert!(letters['q'] && !letters['7']);
/// ```
///
/// It implements `Clone`, `Debug` (as a map), `Default`, `PartialEq`, `Eq`,
/// `Hash`, `PartialOrd` and `Ord` when `V` does (and `K` is `Debug`, for
/// `Debug`), as `Table` does; it converts from and into a `Table` of the
/// same key with `From`. Needs the `alloc` feature.
pub struct HeapTable<K, V> {
    values: Box<[V]>,
    // Makes keys, holds none: the table is `Send` and `Sync` when `V` is.
    key: PhantomData<fn() -> K>,
}

/// The entries of a heap table by value, from its `into_iter`.
///
/// ```
/// use quillon::table::HeapIntoIter;
/// use quillon::HeapTable;
///
/// let table = HeapTable::from_fn(|key: (bool, bool)| key.0 && key.1);
/// let entries: HeapIntoIter<(bool, bool), bool> = table.into_iter();
/// assert_eq!(entries.filter(|&(_, both)| both).count(), 1);
/// ```
pub type HeapIntoIter<K, V> = Entries<K, alloc::vec::IntoIter<V>>;

impl<K: Enum, V> HeapTable<K, V> {
    /// The table whose value for `key` is `f(key)`, calling `f` for the keys
    /// in index order. The values go straight into one allocation of
    /// `K::LENGTH` values.
    ///
    /// ```
    /// use quillon::HeapTable;
    ///
    /// let names = HeapTable::from_fn(|key: Option<bool>| format!("{key:?}"));
    /// assert_eq!(names[Some(true)], "Some(true)");
    /// assert_eq!(names.as_slice(), ["None", "Some(false)", "Some(true)"]);
    /// ```
    pub fn from_fn<F: FnMut(K) -> V>(f: F) -> Self {
        HeapTable::collect(K::values().map(f))
    }

    /// The values as a boxed slice, in index order.
    ///
    /// ```
    /// use quillon::HeapTable;
    /// let table = HeapTable::from_fn(|key: bool| u8::from(key) + 1);
    /// assert_eq!(*table.into_boxed_slice(), [1, 2]);
    /// ```
    #[inline]
    #[must_use]
    pub fn into_boxed_slice(self) -> Box<[V]> {
        self.values
    }

    /// The values as a slice, in index order.
    ///
    /// ```
    /// use quillon::HeapTable;
    /// let table = HeapTable::from_fn(|key: bool| u8::from(key));
    /// assert_eq!(table.as_slice(), [0, 1]);
    /// ```
    #[inline]
    #[must_use]
    pub fn as_slice(&self) -> &[V] {
        // The values are always `K::LENGTH`; saying so lets the optimiser
        // see that a key's index is in range, as for `Table`'s array.
        &self.values[..K::LENGTH]
    }

    /// The values as a mutable slice, in index order.
    ///
    /// ```
    /// use quillon::HeapTable;
    /// let mut table = HeapTable::from_fn(|key: bool| u8::from(key));
    /// table.as_mut_slice().reverse();
    /// assert_eq!(table[false], 1);
    /// ```
    #[inline]
    pub fn as_mut_slice(&mut self) -> &mut [V] {
        &mut self.values[..K::LENGTH]
    }

    /// The values by value, in index order.
    ///
    /// ```
    /// use quillon::HeapTable;
    /// let table = HeapTable::from_fn(|key: bool| format!("{key}"));
    /// assert_eq!(table.into_values().collect::<Vec<_>>(), ["false", "true"]);
    /// ```
    #[inline]
    #[must_use]
    pub fn into_values(self) -> alloc::vec::IntoIter<V> {
        self.values.into_vec().into_iter()
    }

    /// The table of `f(key, value)` for each entry, keyed by the same type,
    /// calling `f` in index order.
    ///
    /// ```
    /// use quillon::HeapTable;
    ///
    /// let names = HeapTable::from_fn(|key: [bool; 2]| format!("{key:?}"));
    /// let lengths: HeapTable<[bool; 2], usize> = names.map(|_, name| name.len());
    /// assert_eq!(lengths.as_slice(), [14, 13, 13, 12]);
    /// ```
    pub fn map<U, F: FnMut(K, V) -> U>(self, mut f: F) -> HeapTable<K, U> {
        HeapTable::collect(self.into_iter().map(|(key, value)| f(key, value)))
    }

    /// The table of the `K::LENGTH` values of `values`, in one allocation of
    /// that size (`collect` would allocate more for a few values, and
    /// shrink).
    fn collect(values: impl Iterator<Item = V>) -> Self {
        let mut exact = Vec::with_capacity(K::LENGTH);
        exact.extend(values);
        HeapTable::from_values(exact.into_boxed_slice())
    }

    fn from_values(values: Box<[V]>) -> Self {
        HeapTable {
            values,
            key: PhantomData,
        }
    }
}

slice_map!(HeapTable, [Enum]);

/// Every value is `V::default()`.
///
/// ```
/// use quillon::HeapTable;
/// let table: HeapTable<(bool, u8), String> = HeapTable::default();
/// assert_eq!(table[(true, 7)], "");
/// assert_eq!(table.len(), 512);
/// ```
impl<K: Enum, V: Default> Default for HeapTable<K, V> {
    fn default() -> Self {
        HeapTable::from_fn(|_| V::default())
    }
}

/// Clones each value into a new allocation.
///
/// ```
/// use quillon::HeapTable;
/// let table = HeapTable::from_fn(|key: bool| format!("{key}"));
/// assert_eq!(table.clone(), table);
/// ```
impl<K: Enum, V: Clone> Clone for HeapTable<K, V> {
    fn clone(&self) -> Self {
        HeapTable::from_values(self.values.clone())
    }
}

/// The entries as `(key, value)`, in index order.
///
/// ```
/// use quillon::HeapTable;
/// let table = HeapTable::from_fn(|key: bool| u8::from(key));
/// for (key, value) in table {
///     assert_eq!(u8::from(key), value);
/// }
/// ```
impl<K: Enum, V> IntoIterator for HeapTable<K, V> {
    type Item = (K, V);
    type IntoIter = HeapIntoIter<K, V>;

    #[inline]
    fn into_iter(self) -> HeapIntoIter<K, V> {
        Entries::new(self.into_values())
    }
}

/// The table of `values`, whose element `i` is the value of
/// `K::from_usize(i)`, if it holds `K::LENGTH` values; else gives `values`
/// back.
///
/// ```
/// use quillon::HeapTable;
///
/// let table: HeapTable<Option<bool>, u8> = HeapTable::try_from(vec![0, 1, 2]).unwrap();
/// assert_eq!(table[Some(false)], 1);
/// assert_eq!(HeapTable::<bool, u8>::try_from(vec![0, 1, 2]), Err(vec![0, 1, 2]));
/// ```
impl<K: Enum, V> TryFrom<Vec<V>> for HeapTable<K, V> {
    type Error = Vec<V>;

    fn try_from(values: Vec<V>) -> Result<Self, Vec<V>> {
        if values.len() == K::LENGTH {
            Ok(HeapTable::from_values(values.into_boxed_slice()))
        } else {
            Err(values)
        }
    }
}

/// Moves the values of a [`Table`] to the heap.
///
/// ```
/// use quillon::{HeapTable, Table};
/// let table = Table::from_fn(|key: bool| u8::from(key));
/// assert_eq!(HeapTable::from(table).as_slice(), [0, 1]);
/// ```
impl<K: EnumArray<V>, V> From<Table<K, V>> for HeapTable<K, V> {
    fn from(table: Table<K, V>) -> Self {
        HeapTable::collect(table.into_values())
    }
}

/// Moves the values of a heap table into `K`'s array. This builds the
/// array by value: see [`Table`] on the stack it takes.
///
/// ```
/// use quillon::{HeapTable, Table};
/// let table = HeapTable::from_fn(|key: bool| u8::from(key));
/// assert_eq!(Table::from(table).into_array(), [0, 1]);
/// ```
///
/// # Panics
///
/// If `K`'s array does not hold `K::LENGTH` values, which only a
/// hand-written `EnumArray` impl can cause.
impl<K: EnumArray<V>, V> From<HeapTable<K, V>> for Table<K, V> {
    fn from(table: HeapTable<K, V>) -> Self {
        assert!(
            <K::Array as Array<V>>::LEN == K::LENGTH,
            "`EnumArray::Array` holds {} values, not `LENGTH` ({})",
            <K::Array as Array<V>>::LEN,
            K::LENGTH
        );
        let mut values = table.into_values();
        Table::from_array(K::Array::from_fn(|_| match values.next() {
            Some(value) => value,
            None => unreachable!("the lengths are equal"),
        }))
    }
}
