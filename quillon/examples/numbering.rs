//! Prints how `#[derive(Enum)]` numbers a few types.
//!
//! Run with `cargo run -p quillon --example numbering`.

use quillon::Enum;
use std::fmt::Debug;

#[derive(Enum, Clone, Copy, Debug)]
enum A {
    B,
    C,
    D,
}

#[derive(Enum, Clone, Copy, Debug)]
enum X {
    Y,
    Z,
}

/// Variants with fields take one block of indices each.
#[derive(Enum, Clone, Copy, Debug)]
enum Foo {
    Bar(bool, A),
    Empty,
    Baz { fa: A, fx: X },
}

/// The first field is the least significant digit.
#[derive(Enum, Clone, Copy, Debug)]
struct Cell {
    lit: bool,
    colour: A,
    layer: X,
}

fn print_table<T: Enum + Debug>(name: &str) {
    println!("{name}: LENGTH = {}", T::LENGTH);
    for index in 0..T::LENGTH {
        println!("  {index:>3}  {:?}", T::from_usize(index));
    }
    println!();
}

fn main() {
    print_table::<A>("A");
    print_table::<X>("X");
    print_table::<Foo>("Foo");
    print_table::<Cell>("Cell");
}
