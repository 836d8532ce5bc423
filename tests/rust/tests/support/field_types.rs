//! Field types for the syntax-form tests: aliases that resolve to `bool`
//! whatever they are given, so that a field type may hold any syntax form and
//! still implement `Enum`, and `Count`, whose length is a const argument.
// Each test crate includes this module and uses a part of it.
#![allow(dead_code)]

use quillon::Enum;

/// Maps every type, sized or not, to `bool`.
pub trait Id {
    type Out;
}

impl<T: ?Sized> Id for T {
    type Out = bool;
}

pub type Ignore<T> = <T as Id>::Out;
pub type Life<'a> = bool;

/// `N` values, each its own index: a field type whose length is a const
/// generic argument.
#[derive(Clone, Copy, Debug, PartialEq)]
pub struct Count<const N: usize>(pub usize);

impl<const N: usize> Enum for Count<N> {
    const LENGTH: usize = N;

    fn from_usize(value: usize) -> Self {
        assert!(value < N, "index out of range");
        Count(value)
    }

    fn into_usize(self) -> usize {
        self.0
    }
}
