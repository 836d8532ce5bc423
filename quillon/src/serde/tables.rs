//! The tables as maps: `Serialize` writes each key and its value in index
//! order, as a `BTreeMap` holding every key would when the keys' `Ord`
//! follows their index; `Deserialize` reads a map that holds every key
//! exactly once, in any order.

use super::any_table::{no_slot, AnyTable};
#[cfg(feature = "alloc")]
use crate::HeapTable;
use crate::{Enum, EnumArray, Table};
use ::serde::de::{Error, MapAccess, Visitor};
use ::serde::{Deserialize, Deserializer, Serialize, Serializer};
use core::fmt::{self, Debug};
use core::marker::PhantomData;

impl<K: EnumArray<V> + Serialize, V: Serialize> Serialize for Table<K, V> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        serializer.collect_map(self.iter())
    }
}

#[cfg(feature = "alloc")]
impl<K: Enum + Serialize, V: Serialize> Serialize for HeapTable<K, V> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        serializer.collect_map(self.iter())
    }
}

/// A missing key, a repeated one and one that is not a value of `K` are
/// errors, the first two naming the key by its `Debug` form.
impl<'de, K, V> Deserialize<'de> for Table<K, V>
where
    K: EnumArray<V> + EnumArray<Option<V>> + Deserialize<'de> + Debug,
    V: Deserialize<'de>,
{
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        deserializer.deserialize_map(EveryKey(PhantomData))
    }
}

/// As for [`Table`].
#[cfg(feature = "alloc")]
impl<'de, K, V> Deserialize<'de> for HeapTable<K, V>
where
    K: Enum + Deserialize<'de> + Debug,
    V: Deserialize<'de>,
{
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        deserializer.deserialize_map(EveryKey(PhantomData))
    }
}

/// Reads a map into the table `T`, every key exactly once.
struct EveryKey<T>(PhantomData<fn() -> T>);

impl<'de, T> Visitor<'de> for EveryKey<T>
where
    T: AnyTable,
    T::Key: Deserialize<'de> + Debug,
    T::Value: Deserialize<'de>,
{
    type Value = T;

    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(
            formatter,
            "a map with a value for each of the {} keys",
            T::Key::LENGTH
        )
    }

    fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<T, A::Error> {
        // The size the data announces plays no part: the slots are the
        // table's own.
        let mut slots = T::empty_slots();
        while let Some(key) = map.next_key::<T::Key>()? {
            let index = key.into_usize();
            if index >= T::Key::LENGTH {
                return Err(past_length::<T::Key, A::Error>(index));
            }
            let slot =
                T::slot(&mut slots, index).ok_or_else(|| no_slot::<T::Key, A::Error>(index))?;
            if slot.is_some() {
                return Err(A::Error::custom(format_args!(
                    "duplicate key `{:?}`",
                    T::Key::from_usize(index)
                )));
            }
            *slot = Some(map.next_value()?);
        }
        T::from_slots(slots).map_err(|missing| {
            A::Error::custom(format_args!(
                "missing key `{:?}`",
                T::Key::from_usize(missing)
            ))
        })
    }
}

/// The error for a key whose `into_usize` is `index`, not below `LENGTH`,
/// which only a hand-written `Enum` impl can give.
pub(super) fn past_length<K: Enum, E: Error>(index: usize) -> E {
    E::custom(format_args!(
        "a key's index {} is not below the key type's `LENGTH`, {}",
        index,
        K::LENGTH
    ))
}
