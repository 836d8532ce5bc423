//! Derived structs, compiled by rustc and checked at run time.

use quillon::{Enum, EnumArray};
use std::cmp::Ordering;
use std::convert::Infallible;
use std::fmt::Debug;
use std::mem::size_of;

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
enum A {
    B,
    C,
    D,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
enum X {
    Y,
    Z,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Named {
    lit: bool,
    a: A,
    x: X,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Tuple(bool, A, X);

/// `Named` with its first two fields swapped.
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Swapped {
    a: A,
    lit: bool,
    x: X,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Unit;

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct EmptyBraces {}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct EmptyParens();

fn assert_round_trips<T: Enum + Copy + Debug + PartialEq>() {
    for index in 0..T::LENGTH {
        let value = T::from_usize(index);
        assert_eq!(value.into_usize(), index, "{value:?}");
    }
}

/// (bool, A, X) index triples and the index they make, first field lowest.
const MIXED_RADIX: [((usize, usize, usize), usize); 6] = [
    ((0, 0, 0), 0),
    ((1, 0, 0), 1),
    ((0, 1, 0), 2),
    ((0, 2, 0), 4),
    ((0, 0, 1), 6),
    ((1, 1, 1), 9),
];

#[test]
fn named_fields_number_in_mixed_radix() {
    assert_eq!(Named::LENGTH, 12);
    for ((lit, a, x), index) in MIXED_RADIX {
        let value = Named {
            lit: bool::from_usize(lit),
            a: A::from_usize(a),
            x: X::from_usize(x),
        };
        assert_eq!(value.into_usize(), index, "{value:?}");
        assert_eq!(Named::from_usize(index), value);
    }
}

#[test]
fn tuple_fields_number_like_named_ones() {
    assert_eq!(Tuple::LENGTH, 12);
    for ((lit, a, x), index) in MIXED_RADIX {
        let value = Tuple(bool::from_usize(lit), A::from_usize(a), X::from_usize(x));
        assert_eq!(value.into_usize(), index, "{value:?}");
        assert_eq!(Tuple::from_usize(index), value);
    }
}

#[test]
fn declaration_order_decides_the_weights() {
    assert_eq!(
        Named {
            lit: true,
            a: A::B,
            x: X::Y
        }
        .into_usize(),
        1
    );
    assert_eq!(
        Swapped {
            lit: true,
            a: A::B,
            x: X::Y
        }
        .into_usize(),
        3
    );
    assert_eq!(
        Swapped {
            lit: false,
            a: A::C,
            x: X::Y
        }
        .into_usize(),
        1
    );
    assert_eq!(
        Swapped::from_usize(4),
        Swapped {
            a: A::C,
            lit: true,
            x: X::Y
        }
    );
}

#[test]
fn every_index_round_trips() {
    assert_round_trips::<Named>();
    assert_round_trips::<Tuple>();
    assert_round_trips::<Swapped>();
    assert_round_trips::<Outer>();
    assert_round_trips::<Choice>();
    assert_round_trips::<Standard>();
}

#[test]
fn from_usize_wraps_modulo_length() {
    for index in 0..Named::LENGTH {
        assert_eq!(
            Named::from_usize(index + Named::LENGTH),
            Named::from_usize(index)
        );
        assert_eq!(
            Tuple::from_usize(index + 5 * Tuple::LENGTH),
            Tuple::from_usize(index)
        );
    }
    // 2^64 - 1 leaves 3 modulo 12.
    assert_eq!(
        Named::from_usize(usize::MAX),
        Named::from_usize(usize::MAX % 12)
    );
    // The most significant field is the one that wraps.
    assert_eq!(
        Named::from_usize(12),
        Named {
            lit: false,
            a: A::B,
            x: X::Y
        }
    );
}

#[test]
fn structs_without_fields_have_one_value() {
    assert_eq!(Unit::LENGTH, 1);
    assert_eq!(EmptyBraces::LENGTH, 1);
    assert_eq!(EmptyParens::LENGTH, 1);
    assert_eq!(Unit.into_usize(), 0);
    assert_eq!(EmptyBraces {}.into_usize(), 0);
    assert_eq!(EmptyParens().into_usize(), 0);
    for index in [0, 1, usize::MAX] {
        assert_eq!(Unit::from_usize(index), Unit);
        assert_eq!(EmptyBraces::from_usize(index), EmptyBraces {});
        assert_eq!(EmptyParens::from_usize(index), EmptyParens());
    }
}

#[test]
fn array_has_one_element_per_value() {
    let array: <Named as EnumArray<u8>>::Array = [1u8; 12];
    let same_type: [u8; 12] = array;
    assert_eq!(same_type.len(), 12);
    assert_eq!(size_of::<<Tuple as EnumArray<u32>>::Array>(), 48);
    assert_eq!(size_of::<<Unit as EnumArray<u32>>::Array>(), 4);
    assert_eq!(size_of::<<EmptyBraces as EnumArray<u32>>::Array>(), 4);
}

/// An enum holding a struct, held in a struct.
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
enum Choice {
    Nothing,
    Cell(Named),
    Marker { unit: Unit, x: X },
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Outer {
    choice: Choice,
    tuple: Tuple,
}

#[test]
fn structs_and_enums_nest() {
    assert_eq!(Choice::LENGTH, 1 + 12 + 2);
    assert_eq!(
        Choice::Cell(Named {
            lit: true,
            a: A::B,
            x: X::Y
        })
        .into_usize(),
        2
    );
    assert_eq!(
        Choice::Marker {
            unit: Unit,
            x: X::Z
        }
        .into_usize(),
        14
    );
    assert_eq!(Outer::LENGTH, 15 * 12);
    let outer = Outer {
        choice: Choice::Marker {
            unit: Unit,
            x: X::Y,
        },
        tuple: Tuple(true, A::D, X::Z),
    };
    assert_eq!(outer.into_usize(), 13 + 15 * 11);
    assert_eq!(Outer::from_usize(13 + 15 * 11), outer);
    assert_eq!(size_of::<<Outer as EnumArray<u8>>::Array>(), 180);
}

/// The runtime crate's own implementations as field types.
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Standard {
    unit: (),
    order: Ordering,
    maybe: Option<A>,
    byte: u8,
}

#[test]
fn standard_types_serve_as_fields() {
    assert_eq!(Standard::LENGTH, 3 * 4 * 256);
    let value = Standard {
        unit: (),
        order: Ordering::Greater,
        maybe: Some(A::B),
        byte: 2,
    };
    assert_eq!(value.into_usize(), 2 + 3 + 12 * 2);
}

#[derive(Enum)]
#[allow(dead_code)]
struct Uninhabited {
    flag: bool,
    never: Infallible,
}

#[test]
fn a_field_without_values_leaves_none() {
    assert_eq!(Uninhabited::LENGTH, 0);
}
