//! What the two sets share: both keep one bit per value of `K` in a field
//! `words` of `u64`s (see `bits`), so membership, counting, the set
//! operations, comparison, hashing and printing are the same code, written
//! once here for each set type.

/// The methods and trait impls of `$set<K>` (`Set` or `HeapSet`) for
/// `K: $key` that work on its words; `const` after them makes the whole-set
/// operations `const fn`. The type provides `FITS` (a constant `()` whose
/// evaluation fails the build for a key type the set cannot hold, which
/// the constructors here name themselves, so that the error's note points
/// at their caller), `new`, `iter`, `is_full`,
/// `complement`, `Clone`, `read` and `update` (a closure given the words `K`
/// needs, to read or to change), `contains_index`, `assign_index` and
/// `toggle_index` (one bit; the last two panic for an index past `LENGTH`),
/// and the operations on whole sets:
/// `combined` (the new set of a bitwise operation), `combine` (in place),
/// `none` (whether a bitwise operation of two sets is empty) and `count`.
/// Its doctests build it by `collect`.
macro_rules! bit_set {
    ($set:ident, [$key:path] $(, $const:tt)?) => {
        impl<K: $key> $set<K> {
            /// Whether `key` is a member.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($set), ";")]
            #[doc = concat!("let set: ", stringify!($set), "<u8> = [1, 2].into_iter().collect();")]
            /// assert!(set.contains(&2));
            /// assert!(!set.contains(&3));
            /// ```
            #[inline]
            pub fn contains(&self, key: &K) -> bool
            where
                K: Clone,
            {
                self.contains_index(key.to_usize())
            }

            /// Adds `key`; returns whether it was not a member yet.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($set), ";")]
            #[doc = concat!("let mut set = ", stringify!($set), "::<u8>::new();")]
            /// assert!(set.insert(7));
            /// assert!(!set.insert(7));
            /// assert_eq!(set.len(), 1);
            /// ```
            ///
            /// # Panics
            ///
            /// If `key.into_usize()` is not below `K::LENGTH`, which only a
            /// hand-written `Enum` impl can cause.
            #[inline]
            #[track_caller]
            pub fn insert(&mut self, key: K) -> bool {
                self.assign_index(key.into_usize(), true)
            }

            /// Removes `key`; returns whether it was a member.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($set), ";")]
            #[doc = concat!("let mut set: ", stringify!($set), "<u8> = [1, 2].into_iter().collect();")]
            /// assert!(set.remove(&1));
            /// assert!(!set.remove(&1));
            /// assert!(set.iter().eq([2]));
            /// ```
            ///
            /// # Panics
            ///
            /// As [`insert`](Self::insert).
            #[inline]
            #[track_caller]
            pub fn remove(&mut self, key: &K) -> bool
            where
                K: Clone,
            {
                self.assign_index(key.to_usize(), false)
            }

            /// Adds `key` if it is not a member, else removes it; returns
            /// whether it is a member afterwards.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($set), ";")]
            #[doc = concat!("let mut set = ", stringify!($set), "::<u8>::new();")]
            /// assert!(set.toggle(7));
            /// assert!(!set.toggle(7));
            /// assert!(set.is_empty());
            /// ```
            ///
            /// # Panics
            ///
            /// As [`insert`](Self::insert).
            #[inline]
            #[track_caller]
            pub fn toggle(&mut self, key: K) -> bool {
                self.toggle_index(key.into_usize())
            }

            /// The number of members.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($set), ";")]
            #[doc = concat!("assert_eq!(", stringify!($set), "::<u8>::full().len(), 256);")]
            /// ```
            #[inline]
            #[must_use]
            pub $($const)? fn len(&self) -> usize {
                self.count_members()
            }

            /// Whether the set has no members.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($set), ";")]
            #[doc = concat!("assert!(", stringify!($set), "::<bool>::new().is_empty());")]
            #[doc = concat!("assert!(!", stringify!($set), "::<bool>::full().is_empty());")]
            /// ```
            #[inline]
            #[must_use]
            pub $($const)? fn is_empty(&self) -> bool {
                self.none(self, $crate::set::bits::Op::Or)
            }

            /// Removes every member.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($set), ";")]
            #[doc = concat!("let mut set = ", stringify!($set), "::<bool>::full();")]
            /// set.clear();
            /// assert!(set.is_empty());
            /// ```
            #[inline]
            pub fn clear(&mut self) {
                self.update(|words| words.iter_mut().for_each(|word| *word = 0));
            }

            /// The member of the lowest index: the least, where `K`'s order
            /// follows index order, as `BTreeSet::first` gives it.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($set), ";")]
            #[doc = concat!("let set: ", stringify!($set), "<i8> = [5, -3, 0].into_iter().collect();")]
            /// assert_eq!(set.first(), Some(-3));
            #[doc = concat!("assert_eq!(", stringify!($set), "::<i8>::new().first(), None);")]
            /// ```
            #[inline]
            #[must_use]
            pub fn first(&self) -> Option<K> {
                self.read(|words| $crate::set::bits::first(words, K::LENGTH)).map(K::from_usize)
            }

            /// The member of the highest index.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($set), ";")]
            #[doc = concat!("let set: ", stringify!($set), "<i8> = [5, -3, 0].into_iter().collect();")]
            /// assert_eq!(set.last(), Some(5));
            /// ```
            #[inline]
            #[must_use]
            pub fn last(&self) -> Option<K> {
                self.read(|words| $crate::set::bits::last(words, K::LENGTH)).map(K::from_usize)
            }

            /// Removes and returns the member of the lowest index.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($set), ";")]
            #[doc = concat!("let mut set: ", stringify!($set), "<u8> = [9, 4].into_iter().collect();")]
            /// assert_eq!(set.pop_first(), Some(4));
            /// assert_eq!(set.pop_first(), Some(9));
            /// assert_eq!(set.pop_first(), None);
            /// ```
            #[inline]
            pub fn pop_first(&mut self) -> Option<K> {
                self.update(|words| $crate::set::bits::pop(words, K::LENGTH, $crate::set::bits::first)).map(K::from_usize)
            }

            /// Removes and returns the member of the highest index.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($set), ";")]
            #[doc = concat!("let mut set: ", stringify!($set), "<u8> = [9, 4].into_iter().collect();")]
            /// assert_eq!(set.pop_last(), Some(9));
            /// assert!(set.iter().eq([4]));
            /// ```
            #[inline]
            pub fn pop_last(&mut self) -> Option<K> {
                self.update(|words| $crate::set::bits::pop(words, K::LENGTH, $crate::set::bits::last)).map(K::from_usize)
            }

            /// Keeps only the members for which `keep` returns true, calling
            /// it for each member in index order.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($set), ";")]
            #[doc = concat!("let mut set: ", stringify!($set), "<u8> = (0..10).collect();")]
            /// set.retain(|&key| key % 3 == 0);
            /// assert!(set.iter().eq([0, 3, 6, 9]));
            /// ```
            pub fn retain<F: FnMut(&K) -> bool>(&mut self, mut keep: F) {
                self.update(|words| $crate::set::bits::retain(words, K::LENGTH, |index| keep(&K::from_usize(index))));
            }

            /// The keys in `self`, in `other` or in both.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($set), ";")]
            #[doc = concat!("let a: ", stringify!($set), "<u8> = [1, 2].into_iter().collect();")]
            #[doc = concat!("let b: ", stringify!($set), "<u8> = [2, 3].into_iter().collect();")]
            /// assert!(a.union(&b).iter().eq([1, 2, 3]));
            /// ```
            #[inline]
            #[must_use]
            pub $($const)? fn union(&self, other: &Self) -> Self {
                self.combined(other, $crate::set::bits::Op::Or)
            }

            /// The keys in both `self` and `other`.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($set), ";")]
            #[doc = concat!("let a: ", stringify!($set), "<u8> = [1, 2].into_iter().collect();")]
            #[doc = concat!("let b: ", stringify!($set), "<u8> = [2, 3].into_iter().collect();")]
            /// assert!(a.intersection(&b).iter().eq([2]));
            /// ```
            #[inline]
            #[must_use]
            pub $($const)? fn intersection(&self, other: &Self) -> Self {
                self.combined(other, $crate::set::bits::Op::And)
            }

            /// The keys in `self` but not in `other`.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($set), ";")]
            #[doc = concat!("let a: ", stringify!($set), "<u8> = [1, 2].into_iter().collect();")]
            #[doc = concat!("let b: ", stringify!($set), "<u8> = [2, 3].into_iter().collect();")]
            /// assert!(a.difference(&b).iter().eq([1]));
            /// ```
            #[inline]
            #[must_use]
            pub $($const)? fn difference(&self, other: &Self) -> Self {
                self.combined(other, $crate::set::bits::Op::AndNot)
            }

            /// The keys in exactly one of `self` and `other`.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($set), ";")]
            #[doc = concat!("let a: ", stringify!($set), "<u8> = [1, 2].into_iter().collect();")]
            #[doc = concat!("let b: ", stringify!($set), "<u8> = [2, 3].into_iter().collect();")]
            /// assert!(a.symmetric_difference(&b).iter().eq([1, 3]));
            /// ```
            #[inline]
            #[must_use]
            pub $($const)? fn symmetric_difference(&self, other: &Self) -> Self {
                self.combined(other, $crate::set::bits::Op::Xor)
            }

            /// Whether every member of `self` is in `other`.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($set), ";")]
            #[doc = concat!("let a: ", stringify!($set), "<u8> = [2].into_iter().collect();")]
            #[doc = concat!("let b: ", stringify!($set), "<u8> = [2, 3].into_iter().collect();")]
            /// assert!(a.is_subset(&b) && !b.is_subset(&a));
            /// ```
            #[inline]
            #[must_use]
            pub $($const)? fn is_subset(&self, other: &Self) -> bool {
                self.none(other, $crate::set::bits::Op::AndNot)
            }

            /// Whether every member of `other` is in `self`.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($set), ";")]
            #[doc = concat!("let a: ", stringify!($set), "<u8> = [2].into_iter().collect();")]
            #[doc = concat!("let b: ", stringify!($set), "<u8> = [2, 3].into_iter().collect();")]
            /// assert!(b.is_superset(&a) && !a.is_superset(&b));
            /// ```
            #[inline]
            #[must_use]
            pub $($const)? fn is_superset(&self, other: &Self) -> bool {
                other.is_subset(self)
            }

            /// Whether `self` and `other` have no member in common.
            ///
            /// ```
            #[doc = concat!("use quillon::", stringify!($set), ";")]
            #[doc = concat!("let a: ", stringify!($set), "<u8> = [1].into_iter().collect();")]
            #[doc = concat!("let b: ", stringify!($set), "<u8> = [2, 3].into_iter().collect();")]
            /// assert!(a.is_disjoint(&b) && !b.is_disjoint(&b));
            /// ```
            #[inline]
            #[must_use]
            pub $($const)? fn is_disjoint(&self, other: &Self) -> bool {
                self.none(other, $crate::set::bits::Op::And)
            }
        }

        $crate::set::shared::set_operator!($set: $key, BitOr, bitor, BitOrAssign, bitor_assign, union, |, Or);
        $crate::set::shared::set_operator!($set: $key, BitAnd, bitand, BitAndAssign, bitand_assign, intersection, &, And);
        $crate::set::shared::set_operator!($set: $key, BitXor, bitxor, BitXorAssign, bitxor_assign, symmetric_difference, ^, Xor);
        $crate::set::shared::set_operator!($set: $key, Sub, sub, SubAssign, sub_assign, difference, -, AndNot);

        /// `!&set` is `set.complement()`.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($set), ";")]
        #[doc = concat!("let set: ", stringify!($set), "<bool> = [true].into_iter().collect();")]
        /// assert!((!&set).iter().eq([false]));
        /// ```
        impl<K: $key> core::ops::Not for &$set<K> {
            type Output = $set<K>;

            #[inline]
            fn not(self) -> $set<K> {
                self.complement()
            }
        }

        /// The empty set.
        impl<K: $key> Default for $set<K> {
            #[inline]
            fn default() -> Self {
                let () = Self::FITS;
                $set::new()
            }
        }

        /// Sets are equal when they have the same members.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($set), ";")]
        #[doc = concat!("let a: ", stringify!($set), "<u8> = [3, 1].into_iter().collect();")]
        #[doc = concat!("let b: ", stringify!($set), "<u8> = [1, 3, 3].into_iter().collect();")]
        /// assert_eq!(a, b);
        /// ```
        impl<K: $key> PartialEq for $set<K> {
            #[inline]
            fn eq(&self, other: &Self) -> bool {
                self.none(other, $crate::set::bits::Op::Xor)
            }
        }

        impl<K: $key> Eq for $set<K> {}

        /// Hashes the members' bits, as the `u64` words that hold them: a
        /// set of a key of up to 64 values as its `to_u64` would hash.
        impl<K: $key> core::hash::Hash for $set<K> {
            #[inline]
            fn hash<H: core::hash::Hasher>(&self, state: &mut H) {
                self.read(|words| words.iter().for_each(|word| state.write_u64(*word)));
            }
        }

        /// Orders sets as their members in index order are ordered,
        /// lexicographically: the order of `BTreeSet`s of the indices.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($set), ";")]
        #[doc = concat!("let set = |members: &[u8]| members.iter().copied().collect::<", stringify!($set), "<u8>>();")]
        /// assert!(set(&[1, 9]) < set(&[2]));
        /// assert!(set(&[1]) < set(&[1, 9]));
        /// assert!(set(&[]) < set(&[0]));
        /// ```
        impl<K: $key> PartialOrd for $set<K> {
            #[inline]
            fn partial_cmp(&self, other: &Self) -> Option<core::cmp::Ordering> {
                Some(self.cmp(other))
            }
        }

        impl<K: $key> Ord for $set<K> {
            #[inline]
            fn cmp(&self, other: &Self) -> core::cmp::Ordering {
                self.read(|words| other.read(|others| $crate::set::bits::compare(words, others)))
            }
        }

        /// Prints the set as its members, in index order.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($set), ";")]
        #[doc = concat!("let set: ", stringify!($set), "<Option<bool>> = [Some(true), None].into_iter().collect();")]
        /// assert_eq!(format!("{set:?}"), "{None, Some(true)}");
        /// ```
        impl<K: $key + core::fmt::Debug> core::fmt::Debug for $set<K> {
            fn fmt(&self, f: &mut core::fmt::Formatter<'_>) -> core::fmt::Result {
                f.debug_set().entries(self.iter()).finish()
            }
        }

        /// The set of the keys of an iterator.
        impl<K: $key> FromIterator<K> for $set<K> {
            fn from_iter<I: IntoIterator<Item = K>>(keys: I) -> Self {
                let () = Self::FITS;
                let mut set = $set::new();
                set.extend(keys);
                set
            }
        }

        /// Adds the keys of an iterator.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($set), ";")]
        #[doc = concat!("let mut set = ", stringify!($set), "::<u8>::new();")]
        /// set.extend([4, 2]);
        /// assert!(set.iter().eq([2, 4]));
        /// ```
        impl<K: $key> Extend<K> for $set<K> {
            fn extend<I: IntoIterator<Item = K>>(&mut self, keys: I) {
                for key in keys {
                    self.insert(key);
                }
            }
        }

        /// Adds the keys of an iterator of references.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($set), ";")]
        #[doc = concat!("let mut set = ", stringify!($set), "::<u8>::new();")]
        /// set.extend(&[4, 2]);
        /// assert!(set.iter().eq([2, 4]));
        /// ```
        impl<'a, K: $key + Copy + 'a> Extend<&'a K> for $set<K> {
            fn extend<I: IntoIterator<Item = &'a K>>(&mut self, keys: I) {
                self.extend(keys.into_iter().copied());
            }
        }

        /// The set of the keys of an iterator of references.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($set), ";")]
        /// let keys = vec![3u8, 1, 3];
        #[doc = concat!("let set: ", stringify!($set), "<u8> = keys.iter().collect();")]
        /// assert!(set.iter().eq([1, 3]));
        /// ```
        impl<'a, K: $key + Copy + 'a> FromIterator<&'a K> for $set<K> {
            fn from_iter<I: IntoIterator<Item = &'a K>>(keys: I) -> Self {
                keys.into_iter().copied().collect()
            }
        }

        /// The set of the keys of an array.
        ///
        /// ```
        #[doc = concat!("use quillon::", stringify!($set), ";")]
        #[doc = concat!("let set = ", stringify!($set), "::from([true, true]);")]
        /// assert!(set.iter().eq([true]));
        /// ```
        impl<K: $key, const N: usize> From<[K; N]> for $set<K> {
            fn from(keys: [K; N]) -> Self {
                let () = Self::FITS;
                keys.into_iter().collect()
            }
        }

    };
}

/// `&a $op &b` as `a.$method(&b)`, and `a $op= &b` in place, word by word
/// with `bits::Op::$word_op`.
macro_rules! set_operator {
    ($set:ident: $key:path, $trait:ident, $fn:ident, $assign_trait:ident, $assign_fn:ident, $method:ident, $op:tt, $word_op:ident) => {
        #[doc = concat!("`&a ", stringify!($op), " &b` is `a.", stringify!($method), "(&b)`.")]
        impl<K: $key> core::ops::$trait<&$set<K>> for &$set<K> {
            type Output = $set<K>;

            #[inline]
            fn $fn(self, other: &$set<K>) -> $set<K> {
                self.$method(other)
            }
        }

        #[doc = concat!("`a ", stringify!($op), "= &b` makes `a` into `a.", stringify!($method), "(&b)`.")]
        impl<K: $key> core::ops::$assign_trait<&$set<K>> for $set<K> {
            #[inline]
            fn $assign_fn(&mut self, other: &$set<K>) {
                self.combine(other, $crate::set::bits::Op::$word_op);
            }
        }
    };
}

pub(crate) use {bit_set, set_operator};
