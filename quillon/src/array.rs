//! The trait that bounds `EnumArray::Array`, so that generic code can build,
//! read and iterate the array of any key type.

use core::iter::FusedIterator;

mod sealed {
    /// Keeps [`Array`](super::Array) implemented only for `[V; N]`.
    pub trait Sealed {}

    impl<V, const N: usize> Sealed for [V; N] {}
}

/// An array `[V; N]`, seen by generic code: every [`EnumArray::Array`] is
/// one, so code over `K: EnumArray<V>` can build `K::Array`, read it as a
/// slice and iterate it.
///
/// ```
/// use quillon::{Array, Enum, EnumArray};
///
/// /// The squares of the indices of `K`, one per value.
/// fn squares<K: EnumArray<usize>>() -> K::Array {
///     K::Array::from_fn(|index| index * index)
/// }
///
/// #[derive(Enum)]
/// enum Light { Red, Amber, Green }
///
/// let array = squares::<Light>();
/// assert_eq!(array, [0, 1, 4]);
/// assert_eq!(array.as_slice().iter().sum::<usize>(), 5);
/// ```
///
/// The trait is sealed: it is implemented for every `[V; N]` and for
/// nothing else, so `N` is the array's length and the only thing generic
/// code does not know.
///
/// [`EnumArray::Array`]: crate::EnumArray::Array
pub trait Array<V>:
    sealed::Sealed
    + Sized
    + AsRef<[V]>
    + AsMut<[V]>
    + IntoIterator<Item = V, IntoIter = <Self as Array<V>>::IntoValues>
{
    /// The array's number of elements, `N`. (An array `[T; N]` of an `Enum`
    /// type `T` is an `Enum` too, whose `LENGTH` counts its values instead.)
    ///
    /// ```
    /// use quillon::Array;
    /// assert_eq!(<[char; 3] as Array<char>>::LEN, 3);
    /// ```
    const LEN: usize;

    /// The iterator of the elements by value, in order:
    /// `core::array::IntoIter<V, N>`.
    ///
    /// ```
    /// use quillon::Array;
    ///
    /// fn last<A: Array<u8>>(array: A) -> Option<u8> {
    ///     array.into_iter().next_back()
    /// }
    /// assert_eq!(last([1, 2, 3]), Some(3));
    /// ```
    type IntoValues: ExactSizeIterator<Item = V> + DoubleEndedIterator + FusedIterator;

    /// The array whose element `i` is `f(i)`, calling `f` for the indices
    /// in order (`core::array::from_fn`).
    ///
    /// ```
    /// use quillon::Array;
    /// assert_eq!(<[usize; 4]>::from_fn(|index| 10 * index), [0, 10, 20, 30]);
    /// ```
    fn from_fn<F: FnMut(usize) -> V>(f: F) -> Self;

    /// The elements as a slice.
    ///
    /// ```
    /// use quillon::Array;
    ///
    /// fn first<A: Array<u8>>(array: &A) -> Option<&u8> {
    ///     array.as_slice().first()
    /// }
    /// assert_eq!(first(&[5, 6]), Some(&5));
    /// ```
    fn as_slice(&self) -> &[V];

    /// The elements as a mutable slice.
    ///
    /// ```
    /// use quillon::Array;
    ///
    /// fn clear<A: Array<u8>>(array: &mut A) {
    ///     array.as_mut_slice().fill(0);
    /// }
    /// let mut array = [5, 6];
    /// clear(&mut array);
    /// assert_eq!(array, [0, 0]);
    /// ```
    fn as_mut_slice(&mut self) -> &mut [V];

    /// The elements by reference, in order.
    ///
    /// ```
    /// use quillon::Array;
    ///
    /// fn total<A: Array<u32>>(array: &A) -> u32 {
    ///     Array::iter(array).sum()
    /// }
    /// assert_eq!(total(&[1, 2, 3]), 6);
    /// ```
    fn iter(&self) -> core::slice::Iter<'_, V> {
        self.as_slice().iter()
    }

    /// The elements by mutable reference, in order.
    ///
    /// ```
    /// use quillon::Array;
    ///
    /// fn double<A: Array<u32>>(array: &mut A) {
    ///     Array::iter_mut(array).for_each(|value| *value *= 2);
    /// }
    /// let mut array = [1, 2, 3];
    /// double(&mut array);
    /// assert_eq!(array, [2, 4, 6]);
    /// ```
    fn iter_mut(&mut self) -> core::slice::IterMut<'_, V> {
        self.as_mut_slice().iter_mut()
    }

    /// The array of `f` of each element, in order, as an array of another
    /// element type and the same length: for a key type `K`, from
    /// `<K as EnumArray<V>>::Array` to `<K as EnumArray<U>>::Array`.
    ///
    /// ```
    /// use quillon::{Array, Enum, EnumArray};
    ///
    /// fn lengths<K: EnumArray<&'static str> + EnumArray<usize>>(
    ///     names: <K as EnumArray<&'static str>>::Array,
    /// ) -> <K as EnumArray<usize>>::Array {
    ///     names.map_to(str::len)
    /// }
    ///
    /// #[derive(Enum)]
    /// enum Light { Red, Amber, Green }
    ///
    /// assert_eq!(lengths::<Light>(["red", "amber", "green"]), [3, 5, 5]);
    /// ```
    ///
    /// # Panics
    ///
    /// If `A` is shorter or longer than `Self`. Generic code cannot tell the
    /// two lengths equal, but they are for every key type whose
    /// `EnumArray<V>` impl is generic over `V`, as the derived ones are.
    fn map_to<U, A: Array<U>, F: FnMut(V) -> U>(self, mut f: F) -> A {
        assert!(
            A::LEN == Self::LEN,
            "`Array::map_to` from {} elements to {}",
            Self::LEN,
            A::LEN
        );
        let mut values = self.into_iter();
        A::from_fn(|_| match values.next() {
            Some(value) => f(value),
            None => unreachable!("the lengths are equal"),
        })
    }
}

impl<V, const N: usize> Array<V> for [V; N] {
    const LEN: usize = N;

    type IntoValues = core::array::IntoIter<V, N>;

    #[inline]
    fn from_fn<F: FnMut(usize) -> V>(f: F) -> Self {
        core::array::from_fn(f)
    }

    #[inline]
    fn as_slice(&self) -> &[V] {
        self
    }

    #[inline]
    fn as_mut_slice(&mut self) -> &mut [V] {
        self
    }
}
