//! [`Table<K, V>`]: one `V` for each value of `K`, stored in `K`'s array,
//! and its iterators.
//!
//! ```
//! use quillon::table::Iter;
//! use quillon::Table;
//!
//! let table = Table::from_fn(|key: bool| u8::from(key));
//! let entries: Iter<'_, bool, u8> = table.iter();
//! assert_eq!(entries.len(), 2);
//! ```

mod iter;
mod literal;
mod traits;

pub use iter::{Entries, IntoIter, Iter, IterMut};

use crate::{Array, EnumArray, Values};

/// A map with one `V` for every value of the key type `K`, stored inline in
/// `<K as EnumArray<V>>::Array` (a `[V; K::LENGTH]`) without allocating.
///
/// The element of key `k` sits at `k.into_usize()`; iteration runs in index
/// order. A table always holds a value for every key: build it from a
/// function of the key, from `V::default()`, from its array, or literally
/// with [`table!`](crate::table!).
///
/// ```
/// use quillon::{Enum, Table};
///
/// #[derive(Enum, Clone, Copy, Debug, PartialEq)]
/// enum Suit { Clubs, Diamonds, Hearts, Spades }
///
/// let mut tricks: Table<Suit, u32> = Table::default();
/// tricks[Suit::Hearts] += 2;
/// tricks[Suit::Clubs] += 1;
/// assert_eq!(tricks.as_slice(), [1, 0, 2, 0]);
/// assert_eq!(
///     format!("{tricks:?}"),
///     "{Clubs: 1, Diamonds: 0, Hearts: 2, Spades: 0}"
/// );
///
/// let won: Vec<Suit> = tricks.iter().filter(|(_, &n)| n > 0).map(|(suit, _)| suit).collect();
/// assert_eq!(won, [Suit::Clubs, Suit::Hearts]);
/// ```
///
/// It implements `Clone`, `Copy`, `Debug` (as a map), `Default`,
/// `PartialEq`, `Eq`, `Hash`, `PartialOrd` and `Ord` when `V` does (and `K`
/// is `Debug`, for `Debug`). Tables compare and hash as the slices of their
/// values, in index order.
pub struct Table<K: EnumArray<V>, V> {
    array: K::Array,
}

impl<K: EnumArray<V>, V> Table<K, V> {
    /// The table whose value for `key` is `f(key)`, calling `f` for the keys
    /// in index order.
    ///
    /// ```
    /// use quillon::{Enum, Table};
    ///
    /// let names = Table::from_fn(|key: bool| if key { "yes" } else { "no" });
    /// assert_eq!(names[true], "yes");
    /// assert_eq!(names.as_slice(), ["no", "yes"]);
    /// ```
    #[inline]
    pub fn from_fn<F: FnMut(K) -> V>(mut f: F) -> Self {
        Table {
            array: K::Array::from_fn(|index| f(K::from_usize(index))),
        }
    }

    /// The table of `array`, whose element `i` is the value of
    /// `K::from_usize(i)`.
    ///
    /// ```
    /// use quillon::Table;
    /// let table: Table<bool, char> = Table::from_array(['n', 'y']);
    /// assert_eq!(table[false], 'n');
    /// ```
    #[inline]
    pub const fn from_array(array: K::Array) -> Self {
        Table { array }
    }

    /// The values as `K`'s array, in index order.
    ///
    /// ```
    /// use quillon::Table;
    /// let table = Table::from_fn(|key: bool| u8::from(key) + 1);
    /// assert_eq!(table.into_array(), [1, 2]);
    /// ```
    #[inline]
    pub fn into_array(self) -> K::Array {
        self.array
    }

    /// The values as a slice, in index order.
    ///
    /// ```
    /// use quillon::Table;
    /// let table = Table::from_fn(|key: bool| u8::from(key));
    /// assert_eq!(table.as_slice(), [0, 1]);
    /// ```
    #[inline]
    pub fn as_slice(&self) -> &[V] {
        self.array.as_slice()
    }

    /// The values as a mutable slice, in index order.
    ///
    /// ```
    /// use quillon::Table;
    /// let mut table = Table::from_fn(|key: bool| u8::from(key));
    /// table.as_mut_slice().reverse();
    /// assert_eq!(table[false], 1);
    /// ```
    #[inline]
    pub fn as_mut_slice(&mut self) -> &mut [V] {
        self.array.as_mut_slice()
    }

    /// The number of entries: `K::LENGTH`.
    ///
    /// ```
    /// use quillon::Table;
    /// assert_eq!(Table::<u8, bool>::default().len(), 256);
    /// ```
    #[inline]
    pub fn len(&self) -> usize {
        self.as_slice().len()
    }

    /// Whether `K` has no values, so that the table has no entries.
    ///
    /// ```
    /// use core::convert::Infallible;
    /// use quillon::Table;
    /// assert!(Table::<Infallible, String>::default().is_empty());
    /// assert!(!Table::<bool, String>::default().is_empty());
    /// ```
    #[inline]
    pub fn is_empty(&self) -> bool {
        self.len() == 0
    }

    /// The entries as `(key, &value)`, in index order.
    ///
    /// ```
    /// use quillon::Table;
    /// let table = Table::from_fn(|key: bool| u8::from(key) * 10);
    /// let entries: Vec<(bool, &u8)> = table.iter().collect();
    /// assert_eq!(entries, [(false, &0), (true, &10)]);
    /// ```
    #[inline]
    pub fn iter(&self) -> Iter<'_, K, V> {
        Iter::new(self.values())
    }

    /// The entries as `(key, &mut value)`, in index order.
    ///
    /// ```
    /// use quillon::Table;
    /// let mut table = Table::from_fn(|key: bool| u8::from(key));
    /// for (key, value) in table.iter_mut() {
    ///     if key {
    ///         *value += 5;
    ///     }
    /// }
    /// assert_eq!(table.as_slice(), [0, 6]);
    /// ```
    #[inline]
    pub fn iter_mut(&mut self) -> IterMut<'_, K, V> {
        IterMut::new(self.values_mut())
    }

    /// Every key, in index order: [`K::values()`](crate::Enum::values).
    ///
    /// ```
    /// use quillon::Table;
    /// let table: Table<bool, ()> = Table::default();
    /// assert_eq!(table.keys().collect::<Vec<_>>(), [false, true]);
    /// ```
    #[inline]
    pub fn keys(&self) -> Values<K> {
        K::values()
    }

    /// The values by reference, in index order.
    ///
    /// ```
    /// use quillon::Table;
    /// let table = Table::from_fn(|key: bool| u8::from(key) + 1);
    /// assert_eq!(table.values().sum::<u8>(), 3);
    /// ```
    #[inline]
    pub fn values(&self) -> core::slice::Iter<'_, V> {
        self.as_slice().iter()
    }

    /// The values by mutable reference, in index order.
    ///
    /// ```
    /// use quillon::Table;
    /// let mut table = Table::from_fn(|key: bool| u8::from(key) + 1);
    /// table.values_mut().for_each(|value| *value *= 2);
    /// assert_eq!(table.as_slice(), [2, 4]);
    /// ```
    #[inline]
    pub fn values_mut(&mut self) -> core::slice::IterMut<'_, V> {
        self.as_mut_slice().iter_mut()
    }

    /// The values by value, in index order.
    ///
    /// ```
    /// use quillon::Table;
    /// let table = Table::from_fn(|key: bool| format!("{key}"));
    /// assert_eq!(table.into_values().collect::<Vec<_>>(), ["false", "true"]);
    /// ```
    #[inline]
    pub fn into_values(self) -> <K::Array as Array<V>>::IntoValues {
        self.array.into_iter()
    }

    /// The table of `f(key, value)` for each entry, keyed by the same type,
    /// calling `f` in index order.
    ///
    /// ```
    /// use quillon::{Enum, Table};
    ///
    /// #[derive(Enum, Clone, Copy, Debug)]
    /// enum Light { Red, Amber, Green }
    ///
    /// let names = Table::from_fn(|light: Light| format!("{light:?}"));
    /// let lengths: Table<Light, usize> = names.map(|_, name| name.len());
    /// assert_eq!(lengths.as_slice(), [3, 5, 5]);
    /// ```
    #[inline]
    pub fn map<U, F: FnMut(K, V) -> U>(self, mut f: F) -> Table<K, U>
    where
        K: EnumArray<U>,
    {
        let mut index = 0;
        let array = self.array.map_to(|value| {
            let key = K::from_usize(index);
            index += 1;
            f(key, value)
        });
        Table { array }
    }
}
