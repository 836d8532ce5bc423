//! The iterator over every value of a type, in index order.

use crate::Enum;
use core::fmt;
use core::iter::FusedIterator;
use core::marker::PhantomData;
use core::ops::Range;

/// Every value of `T`, in index order; made by [`Enum::values`].
///
/// It knows its length and runs from both ends.
///
/// ```
/// use quillon::Enum;
///
/// #[derive(Enum, Debug, PartialEq)]
/// enum Light { Red, Amber, Green }
///
/// let mut lights = Light::values();
/// assert_eq!(lights.len(), 3);
/// assert_eq!(lights.next_back(), Some(Light::Green));
/// assert_eq!(lights.next(), Some(Light::Red));
/// assert_eq!(lights.len(), 1);
/// ```
pub struct Values<T> {
    indices: Range<usize>,
    // Makes values, holds none: `Values<T>` is `Send`, `Sync` and `Unpin`
    // whatever `T` is.
    value: PhantomData<fn() -> T>,
}

impl<T: Enum> Values<T> {
    pub(crate) fn new() -> Self {
        Values {
            indices: 0..T::LENGTH,
            value: PhantomData,
        }
    }
}

impl<T: Enum> Iterator for Values<T> {
    type Item = T;

    // Always inlined, as the table's entries are (table/iter.rs).
    #[inline(always)]
    fn next(&mut self) -> Option<T> {
        self.indices.next().map(T::from_usize)
    }

    #[inline]
    fn size_hint(&self) -> (usize, Option<usize>) {
        self.indices.size_hint()
    }

    #[inline]
    fn nth(&mut self, n: usize) -> Option<T> {
        self.indices.nth(n).map(T::from_usize)
    }

    #[inline]
    fn fold<B, F: FnMut(B, T) -> B>(self, init: B, mut f: F) -> B {
        self.indices
            .fold(init, move |acc, index| f(acc, T::from_usize(index)))
    }
}

impl<T: Enum> DoubleEndedIterator for Values<T> {
    #[inline(always)]
    fn next_back(&mut self) -> Option<T> {
        self.indices.next_back().map(T::from_usize)
    }

    #[inline]
    fn nth_back(&mut self, n: usize) -> Option<T> {
        self.indices.nth_back(n).map(T::from_usize)
    }
}

impl<T: Enum> ExactSizeIterator for Values<T> {}

impl<T: Enum> FusedIterator for Values<T> {}

/// Copies the position, whatever `T` is.
///
/// ```
/// use quillon::Enum;
/// let mut rest = bool::values();
/// rest.next();
/// assert_eq!(rest.clone().collect::<Vec<_>>(), [true]);
/// ```
impl<T> Clone for Values<T> {
    fn clone(&self) -> Self {
        Values {
            indices: self.indices.clone(),
            value: PhantomData,
        }
    }
}

/// Shows the indices still to come.
///
/// ```
/// use quillon::Enum;
/// let mut values = bool::values();
/// assert_eq!(format!("{values:?}"), "Values(0..2)");
/// values.next();
/// assert_eq!(format!("{values:?}"), "Values(1..2)");
/// ```
impl<T> fmt::Debug for Values<T> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_tuple("Values").field(&self.indices).finish()
    }
}
