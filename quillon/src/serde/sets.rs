//! The sets as sequences: `Serialize` writes the members in index order, as
//! a `BTreeSet` would when the keys' `Ord` follows their index;
//! `Deserialize` reads any sequence of keys, a repeated one included, as
//! `BTreeSet` does.

use super::tables::past_length;
#[cfg(feature = "alloc")]
use crate::HeapSet;
use crate::{Enum, Set, SetKey};
use ::serde::de::{SeqAccess, Visitor};
use ::serde::{Deserialize, Deserializer, Serialize, Serializer};
use core::fmt;
use core::iter;
use core::marker::PhantomData;

impl<K: SetKey + Serialize> Serialize for Set<K> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        serializer.collect_seq(self.iter())
    }
}

#[cfg(feature = "alloc")]
impl<K: Enum + Serialize> Serialize for HeapSet<K> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        serializer.collect_seq(self.iter())
    }
}

impl<'de, K: SetKey + Deserialize<'de>> Deserialize<'de> for Set<K> {
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        deserializer.deserialize_seq(Members(PhantomData))
    }
}

#[cfg(feature = "alloc")]
impl<'de, K: Enum + Deserialize<'de>> Deserialize<'de> for HeapSet<K> {
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        deserializer.deserialize_seq(Members(PhantomData))
    }
}

/// Reads a sequence of keys into the set `T` of keys `K`.
struct Members<T, K>(PhantomData<fn() -> (T, K)>);

impl<'de, T, K> Visitor<'de> for Members<T, K>
where
    T: Default + Extend<K>,
    K: Enum + Deserialize<'de>,
{
    type Value = T;

    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        formatter.write_str("a sequence of keys")
    }

    fn visit_seq<A: SeqAccess<'de>>(self, mut seq: A) -> Result<T, A::Error> {
        let mut set = T::default();
        while let Some(key) = seq.next_element::<K>()? {
            // An index past `LENGTH`, which only a hand-written `Enum` impl
            // gives, is an error here rather than `insert`'s panic; the key
            // is rebuilt from its index, as `into_usize` consumed it.
            let index = key.into_usize();
            let key = K::try_from_usize(index).ok_or_else(|| past_length::<K, A::Error>(index))?;
            set.extend(iter::once(key));
        }
        Ok(set)
    }
}
