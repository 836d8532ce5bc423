//! `Enum` for the standard types a key is most often made of.
//!
//! Each numbering follows the type's own order, and composite types (tuples,
//! arrays) number like a derived struct. Unlike a struct's, which wraps,
//! their `from_usize` panics from `LENGTH` on, through
//! [`out_of_range`](crate::out_of_range): it checks its index anyway, to
//! take the digits apart.
//!
//! Types whose length depends on a type parameter (`Option<T>`, tuples,
//! arrays) implement `Enum` but not `EnumArray`: stable Rust cannot write an
//! array length computed from a parameter. For the same reason their
//! `SetKey` impls name the widest storage. Such a type serves as a field of
//! a derived type, whose array length the compiler computes from the
//! concrete field types.

mod arrays;
mod basic;
mod char;
mod integers;
mod option;
mod tuples;
