//! Tests of `#[derive(Enum)]` live in `tests/`; this crate has no code of its own.
