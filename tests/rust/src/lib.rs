//! Tests of `#[derive(Enum)]` live in `tests/`; this crate has no code of its own.

// The README's examples run as doctests, so that the front page stays true.
#[doc = include_str!("../../../README.md")]
#[cfg(doctest)]
pub struct ReadmeDoctests;
