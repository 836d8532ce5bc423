//! [`Table<K, V>`]: one `V` for each value of `K`, stored in `K`'s array,
//! and its trait impls. Each trait holds when `V` has it: the impls work on
//! the values as a slice, so they need nothing of `K`'s array but the
//! `Array` trait every `[V; N]` meets.

use super::shared::slice_map;
use super::{Entries, IntoIter};
use crate::{Array, EnumArray};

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
///
/// # Large tables
///
/// `from_fn`, `Default`, `Clone`, `map` and the conversion from a
/// `HeapTable` build the array by value, and an unoptimised build keeps
/// several copies of it in the stack frame, under `Box::new` and
/// `Box::default` too. In a debug build, `Table::<u16, u64>::default()`
/// (512 KiB) overflows the 2 MiB stack of a spawned thread or a test, and
/// a `char`-keyed table of `u32` the main thread's; with Rust 1.63, whose
/// `core::array::from_fn` keeps more copies, such a thread overflows from
/// 128 KiB (`Table::<u16, u16>::default()`), 4 times less. Release builds
/// place the array directly. `from_array` of a constant
/// (`Table::from_array([0; 65536])`) builds in place. For such keys, a
/// `HeapTable` (feature `alloc`) builds the values in their allocation.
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
