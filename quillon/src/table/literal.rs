//! `table!`: a table written out key by key.

/// A [`Table`](crate::Table) written out key by key: `key => value` for each
/// key, in any order.
///
/// ```
/// use quillon::{table, Enum, Table};
///
/// #[derive(Enum, Clone, Copy, Debug, PartialEq)]
/// enum Light { Red, Amber, Green }
///
/// let wait: Table<Light, u32> = table! {
///     Light::Red => 30,
///     Light::Green => 0,
///     Light::Amber => 3,
/// };
/// assert_eq!(wait[Light::Amber], 3);
/// assert_eq!(wait.as_slice(), [30, 3, 0]);
/// ```
///
/// The compiler checks the keys: each key is a pattern of a `match` on the
/// key type, so a missing key fails to build (`non-exhaustive patterns`,
/// naming a key not covered), and a repeated key fails to build as an
/// `unreachable pattern`, an error the macro turns on (`--cap-lints` lowers
/// it to a warning in dependencies, and then the first of the repeated keys
/// counts).
///
/// ```compile_fail,E0004
/// # use quillon::{table, Enum, Table};
/// # #[derive(Enum, Clone, Copy, Debug, PartialEq)]
/// # enum Light { Red, Amber, Green }
/// let wait: Table<Light, u32> = table! { Light::Red => 30, Light::Green => 0 };
/// ```
///
/// ```compile_fail
/// # use quillon::{table, Enum, Table};
/// # #[derive(Enum, Clone, Copy, Debug, PartialEq)]
/// # enum Light { Red, Amber, Green }
/// let wait: Table<Light, u32> = table! {
///     Light::Red => 30,
///     Light::Amber => 3,
///     Light::Green => 0,
///     Light::Red => 20,
/// };
/// ```
///
/// Since keys are patterns, one entry may stand for several keys
/// (`Light::Red | Light::Amber => 1`, `_ => 0`); its value is evaluated
/// once for each of them, in index order, as `Table::from_fn` calls its
/// function. A key that two entries' patterns match takes the first one's
/// value, and every pattern must still match a key that no earlier entry
/// took, as must each alternative of an or-pattern: `Red | Amber => 1,
/// Amber | Green => 2` fails to build (`unreachable pattern`, for the
/// second `Amber`), while `Hand { seat: North, .. } => 1, Hand { dealer:
/// true, .. } => 2, _ => 0` builds and gives `{ seat: North, dealer: true
/// }` the value 1.
///
/// ```compile_fail
/// # use quillon::{table, Enum, Table};
/// # #[derive(Enum, Clone, Copy, Debug, PartialEq)]
/// # enum Light { Red, Amber, Green }
/// let wait: Table<Light, u32> = table! {
///     Light::Red | Light::Amber => 1,
///     Light::Amber | Light::Green => 2,
/// };
/// ```
///
/// A key of a derived struct or variant with fields is written as its
/// pattern:
///
/// ```
/// use quillon::{table, Enum, Table};
///
/// #[derive(Enum, Clone, Copy, Debug, PartialEq)]
/// enum Seat { North, South }
///
/// #[derive(Enum, Clone, Copy, Debug, PartialEq)]
/// struct Hand { seat: Seat, dealer: bool }
///
/// let score: Table<Hand, i32> = table! {
///     Hand { seat: Seat::North, dealer: true } => 2,
///     Hand { seat: Seat::North, dealer: false } => 1,
///     Hand { seat: Seat::South, .. } => 0,
/// };
/// assert_eq!(score.as_slice(), [1, 0, 2, 0]);
/// ```
#[macro_export]
macro_rules! table {
    // A key type without values: no arm, and no statement after the
    // diverging `match`.
    (@build $table:ident;) => {
        $crate::$table::from_fn(|key| match key {})
    };
    (@build $table:ident; $($key:pat => $value:expr),* $(,)?) => {
        $crate::$table::from_fn(|key| {
            #[deny(unreachable_patterns)]
            let value = match key {
                $($key => $value,)*
            };
            value
        })
    };
    ($($entries:tt)*) => {
        $crate::table!(@build Table; $($entries)*)
    };
}

/// A [`HeapTable`](crate::HeapTable) written out key by key, as
/// [`table!`](crate::table!) writes a `Table`, for any key type. Needs the
/// `alloc` feature.
///
/// ```
/// use quillon::{heap_table, Enum, HeapTable};
///
/// #[derive(Enum, Clone, Copy, Debug, PartialEq)]
/// enum Suit { Clubs, Diamonds, Hearts, Spades }
///
/// let rank: HeapTable<Option<Suit>, u8> = heap_table! {
///     None => 0,
///     Some(Suit::Spades) => 4,
///     Some(Suit::Hearts | Suit::Diamonds) => 2,
///     Some(Suit::Clubs) => 1,
/// };
/// assert_eq!(rank.as_slice(), [0, 1, 2, 2, 4]);
/// ```
#[cfg(feature = "alloc")]
#[macro_export]
macro_rules! heap_table {
    ($($entries:tt)*) => {
        $crate::table!(@build HeapTable; $($entries)*)
    };
}
