//! [`AnyTable`]: the two tables as the serde impls build them, one value at
//! a time in any order of the keys, without `V: Default` and without
//! unsafe code: each value goes into a slot of its key, an `Option<V>`, and
//! the table is made of the slots once every one holds a value.

#[cfg(feature = "alloc")]
use crate::HeapTable;
use crate::{Enum, EnumArray, Table};
#[cfg(feature = "alloc")]
use alloc::vec::Vec;

/// A table with one value for every key: [`Table<K, V>`] or
/// `HeapTable<K, V>` (feature `alloc`), the types that
/// [`table_values`](super::table_values) reads and writes. Only these two
/// implement it.
pub trait AnyTable: Sized + sealed::Sealed {
    /// The key type, `K`.
    type Key: Enum;
    /// The value type, `V`.
    type Value;

    /// An optional value for each key.
    #[doc(hidden)]
    type Slots;

    /// The slots, every one `None`.
    #[doc(hidden)]
    fn empty_slots() -> Self::Slots;

    /// The slot of index `index`, `None` past the slots (which only a
    /// hand-written `EnumArray` of the wrong length can cause).
    #[doc(hidden)]
    fn slot(slots: &mut Self::Slots, index: usize) -> Option<&mut Option<Self::Value>>;

    /// The table of the slots' values, or the index of the first empty one.
    #[doc(hidden)]
    fn from_slots(slots: Self::Slots) -> Result<Self, usize>;

    /// The values in index order.
    #[doc(hidden)]
    fn values_in_order(&self) -> &[Self::Value];
}

mod sealed {
    pub trait Sealed {}
}

impl<K: EnumArray<V> + EnumArray<Option<V>>, V> sealed::Sealed for Table<K, V> {}

/// The slots are a table of options keyed by `K`, so `K` needs the array
/// of `Option<V>` too, which every derived and standard key type has for
/// any `V`.
impl<K: EnumArray<V> + EnumArray<Option<V>>, V> AnyTable for Table<K, V> {
    type Key = K;
    type Value = V;
    type Slots = Table<K, Option<V>>;

    fn empty_slots() -> Self::Slots {
        Table::from_fn(|_| None)
    }

    fn slot(slots: &mut Self::Slots, index: usize) -> Option<&mut Option<V>> {
        slots.as_mut_slice().get_mut(index)
    }

    fn from_slots(slots: Self::Slots) -> Result<Self, usize> {
        if let Some(empty) = slots.values().position(Option::is_none) {
            return Err(empty);
        }
        Ok(slots.map(|_, value| match value {
            Some(value) => value,
            None => unreachable!("every slot holds a value"),
        }))
    }

    fn values_in_order(&self) -> &[V] {
        self.as_slice()
    }
}

#[cfg(feature = "alloc")]
impl<K: Enum, V> sealed::Sealed for HeapTable<K, V> {}

/// The slots take one allocation of `K::LENGTH` options when the data
/// begins, whatever length the data announces: the table's own size, never
/// more.
#[cfg(feature = "alloc")]
impl<K: Enum, V> AnyTable for HeapTable<K, V> {
    type Key = K;
    type Value = V;
    type Slots = Vec<Option<V>>;

    fn empty_slots() -> Self::Slots {
        let mut slots = Vec::with_capacity(K::LENGTH);
        slots.resize_with(K::LENGTH, || None);
        slots
    }

    fn slot(slots: &mut Self::Slots, index: usize) -> Option<&mut Option<V>> {
        slots.get_mut(index)
    }

    fn from_slots(slots: Self::Slots) -> Result<Self, usize> {
        if let Some(empty) = slots.iter().position(Option::is_none) {
            return Err(empty);
        }
        let mut values = Vec::with_capacity(K::LENGTH);
        values.extend(slots.into_iter().flatten());
        match HeapTable::try_from(values) {
            Ok(table) => Ok(table),
            Err(_) => unreachable!("one value for each of the `LENGTH` slots"),
        }
    }

    fn values_in_order(&self) -> &[V] {
        self.as_slice()
    }
}

/// The error for a slot the table lacks below `K::LENGTH`: the key type's
/// `EnumArray::Array` is shorter, which only a hand-written impl can cause.
pub(super) fn no_slot<K: Enum, E: ::serde::de::Error>(index: usize) -> E {
    E::custom(format_args!(
        "the key type's array has no element of index {}, below its `LENGTH`, {}",
        index,
        K::LENGTH
    ))
}
