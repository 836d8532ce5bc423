/// A type whose values are numbered densely from 0.
///
/// The values correspond one to one to the indices `0..LENGTH`:
/// `T::from_usize(x.into_usize())` gives back `x`, and
/// `T::from_usize(i).into_usize()` is `i` for every `i` below `LENGTH`.
///
/// Implement it with `#[derive(Enum)]`, or by hand:
///
/// ```
/// use quillon::Enum;
///
/// #[derive(Debug, PartialEq)]
/// struct Digit(u8);
///
/// impl Enum for Digit {
///     const LENGTH: usize = 10;
///     fn from_usize(value: usize) -> Self {
///         if value < 10 { Digit(value as u8) } else { quillon::out_of_bounds() }
///     }
///     fn into_usize(self) -> usize {
///         usize::from(self.0)
///     }
/// }
///
/// assert_eq!(Digit::from_usize(7), Digit(7));
/// assert_eq!(Digit(4).into_usize(), 4);
/// ```
///
/// `Sized` is required because values move in and out by value.
pub trait Enum: Sized {
    /// The number of values of the type.
    ///
    /// ```
    /// use quillon::Enum;
    /// assert_eq!(bool::LENGTH, 2);
    /// assert_eq!(<Option<bool>>::LENGTH, 3);
    /// ```
    const LENGTH: usize;

    /// The value of index `value`.
    ///
    /// For an index from `LENGTH` on, enums (and `bool`, `u8`, ...) panic;
    /// derived structs take the index modulo `LENGTH` instead (see the
    /// [crate documentation](crate#indices-out-of-range)).
    ///
    /// ```
    /// use quillon::Enum;
    /// assert_eq!(bool::from_usize(1), true);
    /// assert_eq!(<Option<bool>>::from_usize(0), None);
    /// ```
    fn from_usize(value: usize) -> Self;

    /// The index of `self`, below `LENGTH`.
    ///
    /// ```
    /// use quillon::Enum;
    /// assert_eq!(false.into_usize(), 0);
    /// assert_eq!(Some(true).into_usize(), 2);
    /// ```
    fn into_usize(self) -> usize;
}

/// Names the array that holds one `V` for each value of the type.
///
/// `Array` is `[V; LENGTH]` for every derived type, so a table keyed by `K`
/// can be stored without allocating and indexed by `key.into_usize()`:
///
/// ```
/// use quillon::{Enum, EnumArray};
///
/// #[derive(Enum, Clone, Copy)]
/// enum Light { Red, Amber, Green }
///
/// let mut seen: <Light as EnumArray<u32>>::Array = [0; 3];
/// for light in [Light::Red, Light::Green, Light::Red] {
///     seen[light.into_usize()] += 1;
/// }
/// assert_eq!(seen, [2, 0, 1]);
/// ```
///
/// Every derived type implements both traits, so `Enum` is a supertrait: a
/// bound `K: EnumArray<V>` alone gives generic code `K::LENGTH` and
/// `into_usize`. It reaches the elements through the `AsRef<[V]>` and
/// `AsMut<[V]>` bounds, which every array meets for any `V`:
///
/// ```
/// use quillon::{Enum, EnumArray};
///
/// fn get<K: EnumArray<V>, V>(table: &K::Array, key: K) -> &V {
///     &table.as_ref()[key.into_usize()]
/// }
///
/// let table: <bool as EnumArray<&str>>::Array = ["no", "yes"];
/// assert_eq!(*get(&table, true), "yes");
/// ```
///
/// The trait is safe to implement, so unsafe code must not assume that
/// `Array` holds exactly `LENGTH` elements; indexing through the slice
/// checks it.
pub trait EnumArray<V>: Enum {
    /// `[V; Self::LENGTH]`.
    type Array: AsRef<[V]> + AsMut<[V]>;
}
