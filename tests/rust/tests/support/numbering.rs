//! Checks of a derived numbering that hold for every type.

use quillon::Enum;
use std::fmt::Debug;

/// Every index below `LENGTH` names a value whose index it is, and back.
pub fn assert_round_trips<T: Enum + Copy + Debug + PartialEq>() {
    for index in 0..T::LENGTH {
        let value = T::from_usize(index);
        assert_eq!(value.into_usize(), index, "{value:?}");
        assert_eq!(T::from_usize(value.into_usize()), value);
    }
}

/// The indices of `values`, in order.
pub fn indices<T: Enum, const N: usize>(values: [T; N]) -> [usize; N] {
    values.map(Enum::into_usize)
}
