//! The iterators over a table's entries, as `(key, value)` pairs.

use crate::{Array, Enum, EnumArray};
use core::fmt;
use core::iter::{Enumerate, FusedIterator};
use core::marker::PhantomData;

/// The entries of a [`Table`](crate::Table) as `(key, value)` pairs, in
/// index order: the values of `I`, each with the key of its position.
///
/// [`Iter`], [`IterMut`] and [`IntoIter`] name it for the three ways of
/// iterating a table. It knows its length and runs from both ends.
///
/// ```
/// use quillon::Table;
///
/// let table = Table::from_fn(|key: bool| u8::from(key));
/// let mut entries = table.iter();
/// assert_eq!(entries.len(), 2);
/// assert_eq!(entries.next_back(), Some((true, &1)));
/// assert_eq!(entries.next(), Some((false, &0)));
/// assert_eq!(entries.next(), None);
/// ```
pub struct Entries<K, I> {
    values: Enumerate<I>,
    // Makes keys, holds none.
    key: PhantomData<fn() -> K>,
}

/// The entries of a table by reference, from [`Table::iter`](crate::Table::iter).
///
/// ```
/// use quillon::table::Iter;
/// use quillon::Table;
///
/// let table = Table::from_fn(|key: bool| u8::from(key));
/// let entries: Iter<'_, bool, u8> = table.iter();
/// assert_eq!(entries.map(|(_, value)| value).sum::<u8>(), 1);
/// ```
pub type Iter<'a, K, V> = Entries<K, core::slice::Iter<'a, V>>;

/// The entries of a table by mutable reference, from
/// [`Table::iter_mut`](crate::Table::iter_mut).
///
/// ```
/// use quillon::table::IterMut;
/// use quillon::Table;
///
/// let mut table = Table::from_fn(|key: bool| u8::from(key));
/// let entries: IterMut<'_, bool, u8> = table.iter_mut();
/// entries.for_each(|(_, value)| *value += 1);
/// assert_eq!(table.as_slice(), [1, 2]);
/// ```
pub type IterMut<'a, K, V> = Entries<K, core::slice::IterMut<'a, V>>;

/// The entries of a table by value, from its `into_iter`.
///
/// ```
/// use quillon::table::IntoIter;
/// use quillon::Table;
///
/// let table = Table::from_fn(|key: bool| format!("{key}"));
/// let entries: IntoIter<bool, String> = table.into_iter();
/// let text: Vec<String> = entries.map(|(key, value)| format!("{}={value}", u8::from(key))).collect();
/// assert_eq!(text, ["0=false", "1=true"]);
/// ```
pub type IntoIter<K, V> = Entries<K, <<K as EnumArray<V>>::Array as Array<V>>::IntoValues>;

impl<K, I: Iterator> Entries<K, I> {
    pub(crate) fn new(values: I) -> Self {
        Entries {
            values: values.enumerate(),
            key: PhantomData,
        }
    }
}

impl<K: Enum, I: Iterator> Iterator for Entries<K, I> {
    type Item = (K, I::Item);

    // Always inlined, with `entry`: a key built here and dropped by the
    // caller's loop costs nothing only where the optimiser sees both; kept
    // out of line, the call returns the key inside the `Option`, whose
    // `None` sits in the key's own discriminant, and must be made.
    #[inline(always)]
    fn next(&mut self) -> Option<Self::Item> {
        self.values.next().map(entry)
    }

    #[inline]
    fn size_hint(&self) -> (usize, Option<usize>) {
        self.values.size_hint()
    }

    #[inline]
    fn nth(&mut self, n: usize) -> Option<Self::Item> {
        self.values.nth(n).map(entry)
    }

    // Through the values' own `fold`, which the optimiser unrolls as it does
    // a loop over the array: `sum`, `for_each` and the like take it.
    #[inline]
    fn fold<B, F: FnMut(B, Self::Item) -> B>(self, init: B, mut f: F) -> B {
        self.values.fold(init, move |acc, item| f(acc, entry(item)))
    }
}

impl<K: Enum, I: DoubleEndedIterator + ExactSizeIterator> DoubleEndedIterator for Entries<K, I> {
    #[inline(always)]
    fn next_back(&mut self) -> Option<Self::Item> {
        self.values.next_back().map(entry)
    }

    #[inline]
    fn nth_back(&mut self, n: usize) -> Option<Self::Item> {
        self.values.nth_back(n).map(entry)
    }
}

impl<K: Enum, I: ExactSizeIterator> ExactSizeIterator for Entries<K, I> {}

impl<K: Enum, I: FusedIterator> FusedIterator for Entries<K, I> {}

/// Copies the position, whatever `K` is.
///
/// ```
/// use quillon::Table;
/// let table = Table::from_fn(|key: bool| u8::from(key));
/// let mut entries = table.iter();
/// entries.next();
/// assert_eq!(entries.clone().count(), 1);
/// ```
impl<K, I: Clone> Clone for Entries<K, I> {
    fn clone(&self) -> Self {
        Entries {
            values: self.values.clone(),
            key: PhantomData,
        }
    }
}

/// Shows the values still to come, with their indices.
///
/// ```
/// use quillon::Table;
/// let table = Table::from_fn(|key: bool| u8::from(key));
/// assert!(format!("{:?}", table.iter()).starts_with("Entries"));
/// ```
impl<K, I: fmt::Debug> fmt::Debug for Entries<K, I> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_struct("Entries")
            .field("values", &self.values)
            .finish()
    }
}

#[inline(always)]
fn entry<K: Enum, V>((index, value): (usize, V)) -> (K, V) {
    (K::from_usize(index), value)
}
