//! A table as the sequence of its values in index order, without its keys,
//! for `#[serde(with = "quillon::serde::table_values")]` on a [`Table`] or
//! a `HeapTable` field (any [`AnyTable`]). A sequence of another length
//! than `K::LENGTH` is an error. This is the form for formats whose maps
//! take only string keys, such as JSON, when the key type is not a unit
//! enum.
//!
//! ```
//! use quillon::{Enum, Table};
//! use serde::{Deserialize, Serialize};
//!
//! #[derive(Enum, Clone, Copy, Debug, PartialEq)]
//! enum Light { Red, Amber(bool), Green }
//!
//! #[derive(Debug, PartialEq, Serialize, Deserialize)]
//! struct Timings {
//!     #[serde(with = "quillon::serde::table_values")]
//!     seconds: Table<Light, u8>,
//! }
//!
//! let timings = Timings { seconds: Table::from_array([30, 3, 2, 25]) };
//! let json = serde_json::to_string(&timings).unwrap();
//! assert_eq!(json, r#"{"seconds":[30,3,2,25]}"#);
//! assert_eq!(serde_json::from_str::<Timings>(&json).unwrap(), timings);
//!
//! let error = serde_json::from_str::<Timings>(r#"{"seconds":[30,3]}"#).unwrap_err();
//! assert_eq!(
//!     error.to_string(),
//!     "invalid length 2, expected a sequence of the 4 values in index order at line 1 column 17"
//! );
//! ```
//!
//! [`Table`]: crate::Table

use super::any_table::{no_slot, AnyTable};
use crate::Enum;
use ::serde::de::{Error, Expected, SeqAccess, Visitor};
use ::serde::{Deserialize, Deserializer, Serialize, Serializer};
use core::fmt;
use core::marker::PhantomData;

/// Writes the values of `table` in index order.
///
/// # Errors
///
/// The serializer's, for the sequence and for each value.
pub fn serialize<T, S>(table: &T, serializer: S) -> Result<S::Ok, S::Error>
where
    T: AnyTable,
    T::Value: Serialize,
    S: Serializer,
{
    serializer.collect_seq(table.values_in_order())
}

/// Reads a table written by [`serialize`]: exactly `K::LENGTH` values.
///
/// # Errors
///
/// If the sequence holds fewer or more values than `K::LENGTH`; and the
/// deserializer's, for the sequence and for each value.
pub fn deserialize<'de, T, D>(deserializer: D) -> Result<T, D::Error>
where
    T: AnyTable,
    T::Value: Deserialize<'de>,
    D: Deserializer<'de>,
{
    deserializer.deserialize_seq(InOrder(PhantomData))
}

/// Reads the values of the table `T` in index order.
struct InOrder<T>(PhantomData<fn() -> T>);

impl<'de, T> Visitor<'de> for InOrder<T>
where
    T: AnyTable,
    T::Value: Deserialize<'de>,
{
    type Value = T;

    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(
            formatter,
            "a sequence of the {} values in index order",
            T::Key::LENGTH
        )
    }

    fn visit_seq<A: SeqAccess<'de>>(self, mut seq: A) -> Result<T, A::Error> {
        let mut slots = T::empty_slots();
        for index in 0..T::Key::LENGTH {
            let value = seq
                .next_element()?
                .ok_or_else(|| A::Error::invalid_length(index, &self))?;
            match T::slot(&mut slots, index) {
                Some(slot) => *slot = Some(value),
                None => return Err(no_slot::<T::Key, A::Error>(index)),
            }
        }
        // One more value, read as a value: a format that does not describe
        // its data (a binary one) cannot skip what it does not know the
        // type of.
        if seq.next_element::<T::Value>()?.is_some() {
            return Err(A::Error::custom(format_args!(
                "invalid length, more than {} values, expected {}",
                T::Key::LENGTH,
                &self as &dyn Expected
            )));
        }
        T::from_slots(slots).map_err(|empty| A::Error::invalid_length(empty, &self))
    }
}
