//! Aliases that resolve to `bool` whatever they are given, so that a field
//! type may hold any syntax form and still implement `Enum`.
// Each test crate includes this module and uses a part of it.
#![allow(dead_code)]

/// Maps every type, sized or not, to `bool`.
pub trait Id {
    type Out;
}

impl<T: ?Sized> Id for T {
    type Out = bool;
}

pub type Ignore<T> = <T as Id>::Out;
pub type Life<'a> = bool;
