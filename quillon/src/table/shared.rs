//! What the two tables share: both hold one `V` per key as a slice in index
//! order, so reading, indexing, iterating, comparing, hashing and printing
//! them are the same code over `as_slice` and `as_mut_slice`, written once
//! here for each table type.

/// The methods and trait impls of `$table<K, V>` (`Table` or `HeapTable`)
/// that work on its values as a slice, for `K: $bound`. The type provides
/// `as_slice` and `as_mut_slice`; its doctests build it with `from_fn`.
macro_rules! slice_map {
    ($table:ident, [$($bound:tt)*]) => {
        impl<K: $($bound)*, V> $table<K, V> {
            /// The number of entries: `K::LENGTH`.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($table), ";")]
            #[doc = concat!("assert_eq!(", stringify!($table), "::<u8, bool>::default().len(), 256);")]
            /// ```
            #[inline]
            pub fn len(&self) -> usize {
                self.as_slice().len()
            }

            /// Whether `K` has no values, so that the table has no entries.
            ///
            /// ```
            /// use core::convert::Infallible;
            #[doc = concat!("use quillon::", stringify!($table), ";")]
            #[doc = concat!("assert!(", stringify!($table), "::<Infallible, String>::default().is_empty());")]
            #[doc = concat!("assert!(!", stringify!($table), "::<bool, String>::default().is_empty());")]
            /// ```
            #[inline]
            pub fn is_empty(&self) -> bool {
                self.len() == 0
            }

            /// The value of `key`, as std's maps give it: `Some` for every key
            /// of a correct `Enum` impl (`None` only if a hand-written
            /// `into_usize` returns an index from `LENGTH` on). `table[&key]`
            /// and `table[key]` give the value itself.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($table), ";")]
            #[doc = concat!("let table = ", stringify!($table), "::from_fn(|key: u8| key.count_ones());")]
            /// assert_eq!(table.get(&7), Some(&3));
            /// ```
            #[inline]
            pub fn get(&self, key: &K) -> Option<&V>
            where
                K: Clone,
            {
                self.as_slice().get(key.to_usize())
            }

            /// The value of `key`, to change it; `Some` as for [`get`](Self::get).
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($table), ";")]
            #[doc = concat!("let mut table: ", stringify!($table), "<bool, u32> = ", stringify!($table), "::default();")]
            /// if let Some(value) = table.get_mut(&true) {
            ///     *value += 3;
            /// }
            /// assert_eq!(table.as_slice(), [0, 3]);
            /// ```
            #[inline]
            pub fn get_mut(&mut self, key: &K) -> Option<&mut V>
            where
                K: Clone,
            {
                self.as_mut_slice().get_mut(key.to_usize())
            }

            /// Swaps the values of keys `a` and `b`.
            ///
            /// ```
            /// use core::cmp::Ordering;
            #[doc = concat!("use quillon::", stringify!($table), ";")]
            #[doc = concat!("let mut table = ", stringify!($table), "::from_fn(|key: Ordering| format!(\"{key:?}\"));")]
            /// table.swap(Ordering::Less, Ordering::Greater);
            /// assert_eq!(table.as_slice(), ["Greater", "Equal", "Less"]);
            /// ```
            ///
            /// # Panics
            ///
            /// If `a.into_usize()` or `b.into_usize()` is not below
            /// `K::LENGTH`, which only a hand-written `Enum` impl can cause.
            #[inline]
            #[track_caller]
            pub fn swap(&mut self, a: K, b: K) {
                self.as_mut_slice().swap(a.into_usize(), b.into_usize());
            }

            /// The entries as `(key, &value)`, in index order.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($table), ";")]
            #[doc = concat!("let table = ", stringify!($table), "::from_fn(|key: bool| u8::from(key) * 10);")]
            /// let entries: Vec<(bool, &u8)> = table.iter().collect();
            /// assert_eq!(entries, [(false, &0), (true, &10)]);
            /// ```
            #[inline]
            pub fn iter(&self) -> $crate::table::Iter<'_, K, V> {
                $crate::table::Entries::new(self.values())
            }

            /// The entries as `(key, &mut value)`, in index order.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($table), ";")]
            #[doc = concat!("let mut table = ", stringify!($table), "::from_fn(|key: bool| u8::from(key));")]
            /// for (key, value) in table.iter_mut() {
            ///     if key {
            ///         *value += 5;
            ///     }
            /// }
            /// assert_eq!(table.as_slice(), [0, 6]);
            /// ```
            #[inline]
            pub fn iter_mut(&mut self) -> $crate::table::IterMut<'_, K, V> {
                $crate::table::Entries::new(self.values_mut())
            }

            /// Every key, in index order: [`K::values()`](crate::Enum::values).
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($table), ";")]
            #[doc = concat!("let table: ", stringify!($table), "<bool, ()> = ", stringify!($table), "::default();")]
            /// assert_eq!(table.keys().collect::<Vec<_>>(), [false, true]);
            /// ```
            #[inline]
            pub fn keys(&self) -> $crate::Values<K> {
                K::values()
            }

            /// The values by reference, in index order.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($table), ";")]
            #[doc = concat!("let table = ", stringify!($table), "::from_fn(|key: bool| u8::from(key) + 1);")]
            /// assert_eq!(table.values().sum::<u8>(), 3);
            /// ```
            #[inline]
            pub fn values(&self) -> core::slice::Iter<'_, V> {
                self.as_slice().iter()
            }

            /// The values by mutable reference, in index order.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($table), ";")]
            #[doc = concat!("let mut table = ", stringify!($table), "::from_fn(|key: bool| u8::from(key) + 1);")]
            /// table.values_mut().for_each(|value| *value *= 2);
            /// assert_eq!(table.as_slice(), [2, 4]);
            /// ```
            #[inline]
            pub fn values_mut(&mut self) -> core::slice::IterMut<'_, V> {
                self.as_mut_slice().iter_mut()
            }
        }

        /// The value of a key.
        ///
        /// With `Index<&K>` beside this impl, the key's type must be known
        /// where it is used: a key whose type would be inferred from the
        /// index, as in `table[text.parse().unwrap()]` or
        /// `table[Default::default()]`, does not compile (E0283); name its
        /// type (`table[Suit::default()]`), bind it to a typed variable, or
        /// borrow it (`table[&text.parse().unwrap()]`), which only
        /// `Index<&K>` takes.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($table), ";")]
        #[doc = concat!("let table = ", stringify!($table), "::from_fn(|key: u8| key.count_ones());")]
        /// assert_eq!(table[0b1011], 3);
        /// let key: u8 = "11".parse().unwrap();
        /// assert_eq!(table[key], 3);
        /// assert_eq!(table[&"11".parse().unwrap()], 3);
        /// assert_eq!(table[&Default::default()], 0);
        /// ```
        impl<K: $($bound)*, V> core::ops::Index<K> for $table<K, V> {
            type Output = V;

            #[inline]
            fn index(&self, key: K) -> &V {
                &self.as_slice()[key.into_usize()]
            }
        }

        /// The value of a key, to change it.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($table), ";")]
        #[doc = concat!("let mut table: ", stringify!($table), "<bool, u32> = ", stringify!($table), "::default();")]
        /// table[true] += 3;
        /// assert_eq!(table.as_slice(), [0, 3]);
        /// ```
        impl<K: $($bound)*, V> core::ops::IndexMut<K> for $table<K, V> {
            #[inline]
            fn index_mut(&mut self, key: K) -> &mut V {
                &mut self.as_mut_slice()[key.into_usize()]
            }
        }

        /// The value of a borrowed key, through a clone of it, as std's maps
        /// index.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($table), ";")]
        #[doc = concat!("let table = ", stringify!($table), "::from_fn(|key: u8| key.count_ones());")]
        /// let key = 0b1011;
        /// assert_eq!(table[&key], 3);
        /// ```
        impl<K: $($bound)* + Clone, V> core::ops::Index<&K> for $table<K, V> {
            type Output = V;

            #[inline]
            fn index(&self, key: &K) -> &V {
                &self.as_slice()[key.to_usize()]
            }
        }

        /// The value of a borrowed key, to change it.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($table), ";")]
        #[doc = concat!("let mut table: ", stringify!($table), "<bool, u32> = ", stringify!($table), "::default();")]
        /// table[&true] += 3;
        /// assert_eq!(table.as_slice(), [0, 3]);
        /// ```
        impl<K: $($bound)* + Clone, V> core::ops::IndexMut<&K> for $table<K, V> {
            #[inline]
            fn index_mut(&mut self, key: &K) -> &mut V {
                &mut self.as_mut_slice()[key.to_usize()]
            }
        }

        /// Sets the value of each key of the pairs, in order: a key given
        /// twice keeps the last of its values, and the keys not given keep
        /// theirs.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($table), ";")]
        #[doc = concat!("let mut table: ", stringify!($table), "<u8, char> = ", stringify!($table), "::from_fn(|_| '.');")]
        /// table.extend([(2, 'a'), (0, 'b'), (2, 'c')]);
        /// assert_eq!(table.as_slice()[..4], ['b', '.', 'c', '.']);
        /// ```
        impl<K: $($bound)*, V> Extend<(K, V)> for $table<K, V> {
            fn extend<I: IntoIterator<Item = (K, V)>>(&mut self, entries: I) {
                let values = self.as_mut_slice();
                for (key, value) in entries {
                    values[key.into_usize()] = value;
                }
            }
        }

        /// The entries as `(key, &value)`, in index order.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($table), ";")]
        #[doc = concat!("let table = ", stringify!($table), "::from_fn(|key: bool| u8::from(key));")]
        /// for (key, value) in &table {
        ///     assert_eq!(u8::from(key), *value);
        /// }
        /// ```
        impl<'a, K: $($bound)*, V> IntoIterator for &'a $table<K, V> {
            type Item = (K, &'a V);
            type IntoIter = $crate::table::Iter<'a, K, V>;

            #[inline]
            fn into_iter(self) -> Self::IntoIter {
                self.iter()
            }
        }

        /// The entries as `(key, &mut value)`, in index order.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($table), ";")]
        #[doc = concat!("let mut table: ", stringify!($table), "<bool, u8> = ", stringify!($table), "::default();")]
        /// for (key, value) in &mut table {
        ///     *value = u8::from(key) + 1;
        /// }
        /// assert_eq!(table.as_slice(), [1, 2]);
        /// ```
        impl<'a, K: $($bound)*, V> IntoIterator for &'a mut $table<K, V> {
            type Item = (K, &'a mut V);
            type IntoIter = $crate::table::IterMut<'a, K, V>;

            #[inline]
            fn into_iter(self) -> Self::IntoIter {
                self.iter_mut()
            }
        }

        /// Prints the table as a map from each key to its value, in index order.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($table), ";")]
        #[doc = concat!("let table = ", stringify!($table), "::from_fn(|key: bool| u8::from(key));")]
        /// assert_eq!(format!("{table:?}"), "{false: 0, true: 1}");
        /// ```
        impl<K: $($bound)* + core::fmt::Debug, V: core::fmt::Debug> core::fmt::Debug for $table<K, V> {
            fn fmt(&self, f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
                f.debug_map().entries(self.iter()).finish()
            }
        }

        /// Tables are equal when the values of each key are.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($table), ";")]
        #[doc = concat!("let table = ", stringify!($table), "::from_fn(|key: bool| u8::from(key));")]
        #[doc = concat!("assert_eq!(table, ", stringify!($table), "::from_fn(|key: bool| if key { 1 } else { 0 }));")]
        #[doc = concat!("assert_ne!(table, ", stringify!($table), "::default());")]
        /// ```
        impl<K: $($bound)*, V: PartialEq> PartialEq for $table<K, V> {
            #[inline]
            fn eq(&self, other: &Self) -> bool {
                self.as_slice() == other.as_slice()
            }
        }

        /// ```
        #[doc = concat!("use quillon::", stringify!($table), ";")]
        /// fn must_be_eq<T: Eq>(_: &T) {}
        #[doc = concat!("must_be_eq(&", stringify!($table), "::from_fn(|key: bool| u8::from(key)));")]
        /// ```
        impl<K: $($bound)*, V: Eq> Eq for $table<K, V> {}

        /// Hashes the values as a slice, in index order.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($table), ";")]
        /// use std::collections::HashSet;
        ///
        /// let mut seen = HashSet::new();
        #[doc = concat!("assert!(seen.insert(", stringify!($table), "::from_fn(|key: bool| u8::from(key))));")]
        #[doc = concat!("assert!(!seen.insert(", stringify!($table), "::from_fn(|key: bool| u8::from(key))));")]
        /// ```
        impl<K: $($bound)*, V: core::hash::Hash> core::hash::Hash for $table<K, V> {
            #[inline]
            fn hash<H: core::hash::Hasher>(&self, state: &mut H) {
                self.as_slice().hash(state);
            }
        }

        /// Compares the values lexicographically, in index order.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($table), ";")]
        #[doc = concat!("let low = ", stringify!($table), "::from_fn(|key: bool| if key { 9 } else { 0 });")]
        #[doc = concat!("let high = ", stringify!($table), "::from_fn(|key: bool| if key { 0 } else { 1 });")]
        /// assert!(low < high);
        /// ```
        impl<K: $($bound)*, V: PartialOrd> PartialOrd for $table<K, V> {
            #[inline]
            fn partial_cmp(&self, other: &Self) -> Option<core::cmp::Ordering> {
                self.as_slice().partial_cmp(other.as_slice())
            }
        }

        /// Compares the values lexicographically, in index order.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($table), ";")]
        #[doc = concat!("let low = ", stringify!($table), "::from_fn(|key: bool| if key { 9 } else { 0 });")]
        #[doc = concat!("let high = ", stringify!($table), "::from_fn(|key: bool| if key { 0 } else { 1 });")]
        /// assert_eq!(low.clone().max(high.clone()), high);
        /// ```
        impl<K: $($bound)*, V: Ord> Ord for $table<K, V> {
            #[inline]
            fn cmp(&self, other: &Self) -> core::cmp::Ordering {
                self.as_slice().cmp(other.as_slice())
            }
        }
    };
}

pub(crate) use slice_map;
