//! `#[derive(Enum)]` for the [`quillon`](../quillon/index.html) crate.
//!
//! Use it through `quillon` (its default `derive` feature re-exports it), so
//! that `use quillon::Enum;` brings both the trait and the derive. The
//! expansion is done by a C++ core that the build script compiles into this
//! crate; this file and `bridge/` only move tokens across.

// An `unsafe fn` body is not an unsafe block: each unsafe operation in it
// needs its own block and `SAFETY` note. Denied here so that every Rust from
// 1.63 on agrees (without it 1.63 calls those blocks unnecessary).
#![deny(unsafe_op_in_unsafe_fn)]

use proc_macro::TokenStream;

mod bridge;

// Ties this crate's hash to the C++ core that the build script links in.
const _CORE_DIGEST: &str = env!("QUILLON_CORE_DIGEST");

/// Implements `quillon::Enum` and `quillon::EnumArray<V>` for a struct or an
/// enum, numbering its values densely from 0; the runtime's `SetKey` follows
/// from the array.
///
/// - An enum's variants take consecutive ranges of indices in declaration
///   order; a variant without fields takes one index. Explicit
///   discriminants are ignored.
/// - A variant with fields, and a struct, number their values in mixed
///   radix: the first field is the least significant digit.
/// - Every field's type must implement `quillon::Enum`.
///
/// Use it as `quillon::Enum`; the examples are in that crate's documentation.
///
/// A generic type gets `Enum`, bounded by its field types'
/// implementations, and a `SetKey` of the widest storage, but no `EnumArray`:
/// stable Rust cannot size an array by a parameter's constant. Unions are rejected with a compile error.
///
/// The impls name the runtime `::quillon`; `#[quillon(crate = "path")]` on
/// the definition makes them name `path` instead, for a crate that renames
/// the dependency (`#[quillon(crate = "q")]`) or has the runtime from
/// another crate (`#[quillon(crate = "my_lib::quillon")]`).
#[proc_macro_derive(Enum, attributes(quillon))]
pub fn derive_quillon(input: TokenStream) -> TokenStream {
    bridge::expand(input)
}
