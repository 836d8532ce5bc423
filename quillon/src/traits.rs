use crate::{Array, Values};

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
///         if value < 10 { Digit(value as u8) } else { quillon::out_of_range::<Self>(value) }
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
///
/// Only `LENGTH`, `from_usize` and `into_usize` are required; the other
/// methods are built on them. A key type written by hand implements
/// [`EnumArray`] too to key a [`Table`](crate::Table), which gives it
/// [`SetKey`](crate::SetKey) to key a [`Set`](crate::Set) (or `SetKey`
/// alone); the derive implements the first two.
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
    ///
    /// The declaration is `#[track_caller]`, which makes every
    /// implementation, derived or written by hand, report its panics at the
    /// line that called `from_usize`, without an attribute of its own. A
    /// panic inside a closure of the implementation (`unwrap_or_else(|| ..)`)
    /// reports the closure's line instead: panic from the function's body,
    /// as through [`out_of_range`](crate::out_of_range).
    #[track_caller]
    fn from_usize(value: usize) -> Self;

    /// The index of `self`, below `LENGTH`.
    ///
    /// ```
    /// use quillon::Enum;
    /// assert_eq!(false.into_usize(), 0);
    /// assert_eq!(Some(true).into_usize(), 2);
    /// ```
    fn into_usize(self) -> usize;

    /// The value of index `value`, or `None` from `LENGTH` on.
    ///
    /// ```
    /// use quillon::Enum;
    ///
    /// #[derive(Enum, Debug, PartialEq)]
    /// struct Pair { low: bool, high: bool }
    ///
    /// assert_eq!(Pair::try_from_usize(3), Some(Pair { low: true, high: true }));
    /// assert_eq!(Pair::try_from_usize(4), None);
    /// assert_eq!(bool::try_from_usize(usize::MAX), None);
    /// ```
    #[inline]
    #[must_use]
    fn try_from_usize(value: usize) -> Option<Self> {
        if value < Self::LENGTH {
            Some(Self::from_usize(value))
        } else {
            None
        }
    }

    /// The index of a borrowed value, through a clone of it, so that the
    /// value stays usable.
    ///
    /// ```
    /// use quillon::Enum;
    ///
    /// #[derive(Enum, Clone, Debug, PartialEq)]
    /// enum Move { Stay, Step(bool) }
    ///
    /// let step = Move::Step(true);
    /// assert_eq!(step.to_usize(), 2);
    /// assert_eq!(step, Move::Step(true));
    /// ```
    #[inline]
    #[must_use]
    fn to_usize(&self) -> usize
    where
        Self: Clone,
    {
        self.clone().into_usize()
    }

    /// Every value of the type, in index order: `from_usize` of `0`, `1`,
    /// and so on up to `LENGTH - 1`.
    ///
    /// ```
    /// use quillon::Enum;
    ///
    /// #[derive(Enum, Debug, PartialEq)]
    /// enum Light { Red, Amber, Green }
    ///
    /// let lights: Vec<Light> = Light::values().collect();
    /// assert_eq!(lights, [Light::Red, Light::Amber, Light::Green]);
    /// assert_eq!(<(bool, Light)>::values().len(), 6);
    /// ```
    #[inline]
    #[must_use]
    fn values() -> Values<Self> {
        Values::new()
    }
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
/// `into_usize`. `Array` is bound by [`Array<V>`], which every `[V; N]`
/// implements, so generic code can also build the array, read it as a slice
/// and iterate it:
///
/// ```
/// use quillon::{Array, Enum, EnumArray};
///
/// fn get<K: EnumArray<V>, V>(table: &K::Array, key: K) -> &V {
///     &table.as_slice()[key.into_usize()]
/// }
///
/// fn names<K: EnumArray<String> + std::fmt::Debug>() -> K::Array {
///     K::Array::from_fn(|index| format!("{:?}", K::from_usize(index)))
/// }
///
/// let table: <bool as EnumArray<&str>>::Array = ["no", "yes"];
/// assert_eq!(*get::<bool, _>(&table, true), "yes");
/// assert_eq!(names::<bool>(), ["false", "true"]);
/// ```
///
/// [`Table`](crate::Table) wraps the array into a map keyed by the type.
///
/// The trait is safe to implement, so unsafe code must not assume that
/// `Array` holds exactly `LENGTH` elements; indexing through the slice
/// checks it.
pub trait EnumArray<V>: Enum {
    /// `[V; Self::LENGTH]`.
    type Array: Array<V>;
}
