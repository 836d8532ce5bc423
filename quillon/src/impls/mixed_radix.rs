//! Indices in mixed radix, the way a derived struct numbers its fields:
//! the first digit is the least significant, and a digit's weight is the
//! product of the lengths of the digits before it.

use crate::Enum;

/// An index being read or written digit by digit, each digit a value of an
/// `Enum` type whose `LENGTH` is its radix.
pub(super) struct MixedRadix {
    index: usize,
    weight: usize,
}

impl MixedRadix {
    /// Starts reading `index`, which must be below the product of the
    /// lengths of the digits that will be taken.
    pub(super) fn read(index: usize) -> Self {
        MixedRadix { index, weight: 1 }
    }

    /// Starts writing an index from its digits.
    pub(super) fn write() -> Self {
        MixedRadix::read(0)
    }

    /// The next digit, as a value of `T`.
    pub(super) fn take<T: Enum>(&mut self) -> T {
        let digit = self.index / self.weight % T::LENGTH;
        self.weight *= T::LENGTH;
        T::from_usize(digit)
    }

    /// Appends `value` as the next digit.
    pub(super) fn push<T: Enum>(&mut self, value: T) {
        self.index += self.weight * value.into_usize();
        self.weight *= T::LENGTH;
    }

    /// The index written so far.
    pub(super) fn index(&self) -> usize {
        self.index
    }
}
