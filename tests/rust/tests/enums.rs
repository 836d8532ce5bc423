//! Derived enums, compiled by rustc and checked at run time.

use quillon::{Enum, EnumArray};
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
enum Foo {
    Bar(bool, A),
    Empty,
    Baz { fa: A, fx: X },
}

/// Every index below `LENGTH` names a value whose index it is, and back.
fn assert_round_trips<T: Enum + Copy + Debug + PartialEq>() {
    for index in 0..T::LENGTH {
        let value = T::from_usize(index);
        assert_eq!(value.into_usize(), index, "{value:?}");
        assert_eq!(T::from_usize(value.into_usize()), value);
    }
}

#[test]
fn lengths_count_every_value() {
    assert_eq!(A::LENGTH, 3);
    assert_eq!(X::LENGTH, 2);
    assert_eq!(Foo::LENGTH, 13);
}

#[test]
fn unit_variants_take_declaration_order() {
    assert_eq!([A::B, A::C, A::D].map(Enum::into_usize), [0, 1, 2]);
    assert_eq!([0, 1, 2].map(A::from_usize), [A::B, A::C, A::D]);
}

#[test]
fn variants_with_fields_number_in_mixed_radix() {
    let table = [
        (0, Foo::Bar(false, A::B)),
        (1, Foo::Bar(true, A::B)),
        (2, Foo::Bar(false, A::C)),
        (3, Foo::Bar(true, A::C)),
        (4, Foo::Bar(false, A::D)),
        (5, Foo::Bar(true, A::D)),
        (6, Foo::Empty),
        (7, Foo::Baz { fa: A::B, fx: X::Y }),
        (8, Foo::Baz { fa: A::C, fx: X::Y }),
        (9, Foo::Baz { fa: A::D, fx: X::Y }),
        (10, Foo::Baz { fa: A::B, fx: X::Z }),
        (12, Foo::Baz { fa: A::D, fx: X::Z }),
    ];
    for (index, value) in table {
        assert_eq!(value.into_usize(), index, "{value:?}");
        assert_eq!(Foo::from_usize(index), value, "index {index}");
    }
}

#[test]
fn every_index_round_trips() {
    assert_round_trips::<A>();
    assert_round_trips::<X>();
    assert_round_trips::<Foo>();
    assert_round_trips::<Nested>();
    assert_round_trips::<Awkward>();
}

#[test]
#[should_panic(expected = "index out of range")]
fn from_usize_of_length_panics() {
    let _ = Foo::from_usize(Foo::LENGTH);
}

#[test]
#[should_panic(expected = "index out of range")]
fn from_usize_far_out_of_range_panics() {
    let _ = A::from_usize(usize::MAX);
}

#[test]
#[should_panic(expected = "index out of range")]
#[allow(unreachable_code)]
fn empty_enum_has_no_index() {
    let _ = Never::from_usize(0);
}

#[derive(Enum)]
enum Never {}

#[test]
fn empty_enum_has_length_zero() {
    assert_eq!(Never::LENGTH, 0);
    assert_eq!(size_of::<<Never as EnumArray<u64>>::Array>(), 0);
}

#[test]
fn array_has_one_element_per_value() {
    let array: <A as EnumArray<u8>>::Array = [7u8; 3];
    let same_type: [u8; 3] = array;
    assert_eq!(same_type, [7, 7, 7]);
    assert_eq!(size_of::<<A as EnumArray<u8>>::Array>(), 3);
    assert_eq!(size_of::<<Foo as EnumArray<u16>>::Array>(), 26);
    let slice: &[u8] = array.as_ref();
    assert_eq!(slice.len(), A::LENGTH);
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
#[repr(u8)]
enum Discriminants {
    Ten = 10,
    Twenty = 20,
    One = 1,
}

#[test]
fn explicit_discriminants_are_ignored() {
    assert_eq!(Discriminants::LENGTH, 3);
    assert_eq!(Discriminants::Ten.into_usize(), 0);
    assert_eq!(Discriminants::Twenty.into_usize(), 1);
    assert_eq!(Discriminants::One.into_usize(), 2);
    assert_eq!(Discriminants::from_usize(1), Discriminants::Twenty);
}

/// Documented, with attributes everywhere.
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
#[allow(dead_code)]
pub(crate) enum Decorated {
    /// The first.
    #[allow(unused)]
    First,
    #[cfg(test)]
    Second(
        /// A field doc.
        #[allow(unused)]
        bool,
    ),
    #[doc = "third"]
    Third {
        /// Named field doc.
        #[allow(unused)]
        flag: bool,
    },
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
enum Plain {
    First,
    Second(bool),
    Third { flag: bool },
}

#[test]
fn attributes_docs_and_visibility_change_nothing() {
    assert_eq!(Decorated::LENGTH, Plain::LENGTH);
    assert_eq!(Decorated::LENGTH, 5);
    let pairs = [
        (Decorated::First, Plain::First),
        (Decorated::Second(true), Plain::Second(true)),
        (Decorated::Third { flag: true }, Plain::Third { flag: true }),
    ];
    for (decorated, plain) in pairs {
        assert_eq!(decorated.into_usize(), plain.into_usize());
    }
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
#[allow(non_camel_case_types)]
enum Awkward {
    Braces {},
    Parens(),
    Value { value: A, p0: X },
    Tuple(X, X),
    r#type,
    Raw { r#type: bool, r#fn: X },
}

#[test]
fn empty_field_lists_take_one_index() {
    assert_eq!(Awkward::Braces {}.into_usize(), 0);
    assert_eq!(Awkward::Parens().into_usize(), 1);
    assert_eq!(Awkward::from_usize(0), Awkward::Braces {});
    assert_eq!(Awkward::from_usize(1), Awkward::Parens());
}

#[test]
fn fields_named_value_and_p0_are_ordinary_fields() {
    assert_eq!(
        Awkward::Value {
            value: A::B,
            p0: X::Y
        }
        .into_usize(),
        2
    );
    assert_eq!(
        Awkward::Value {
            value: A::D,
            p0: X::Z
        }
        .into_usize(),
        7
    );
    assert_eq!(
        Awkward::from_usize(5),
        Awkward::Value {
            value: A::B,
            p0: X::Z
        }
    );
    // Tuple bindings start again at `p0` after a field named `p0`.
    assert_eq!(Awkward::Tuple(X::Z, X::Z).into_usize(), 11);
}

#[test]
fn raw_identifiers_work_as_variants_and_fields() {
    assert_eq!(Awkward::r#type.into_usize(), 12);
    assert_eq!(
        Awkward::Raw {
            r#type: true,
            r#fn: X::Z
        }
        .into_usize(),
        16
    );
    assert_eq!(Awkward::LENGTH, 17);
    assert_eq!(
        Awkward::from_usize(15),
        Awkward::Raw {
            r#type: false,
            r#fn: X::Z
        }
    );
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
enum Nested {
    Leaf,
    Inner(Foo),
    Pair {
        first: A,
        inner: Foo,
        last: Option<X>,
    },
}

#[test]
fn derived_types_nest() {
    assert_eq!(Nested::LENGTH, 1 + 13 + 3 * 13 * 3);
    assert_eq!(Nested::Inner(Foo::Empty).into_usize(), 1 + 6);
    let pair = Nested::Pair {
        first: A::C,
        inner: Foo::Bar(true, A::B),
        last: Some(X::Z),
    };
    assert_eq!(pair.into_usize(), 14 + 1 + 3 + 3 * 13 * 2);
    assert_eq!(Nested::from_usize(pair.into_usize()), pair);
}

#[test]
fn last_variant_ends_at_length() {
    assert_eq!(Foo::from_usize(Foo::LENGTH - 1).into_usize(), 12);
    assert_eq!(
        Nested::from_usize(Nested::LENGTH - 1),
        Nested::Pair {
            first: A::D,
            inner: Foo::Baz { fa: A::D, fx: X::Z },
            last: Some(X::Z)
        }
    );
}

#[test]
fn lengths_are_constants() {
    const TABLE: [&str; Foo::LENGTH] = [""; 13];
    const fn array_size() -> usize {
        size_of::<<Foo as EnumArray<u8>>::Array>()
    }
    assert_eq!(TABLE.len(), array_size());
}

/// Fragments from `macro_rules!` reach the derive inside invisible groups.
macro_rules! enum_of {
    ($name:ident, $vis:vis, $field:ty) => {
        #[derive(Enum, Clone, Copy, Debug, PartialEq)]
        $vis enum $name {
            First($field),
            Second { inner: $field },
        }
    };
}

enum_of!(FromMacro, pub(crate), A);

#[test]
fn definitions_from_macro_rules_derive() {
    assert_eq!(FromMacro::LENGTH, 6);
    assert_eq!(FromMacro::Second { inner: A::C }.into_usize(), 4);
    assert_eq!(FromMacro::from_usize(2), FromMacro::First(A::D));
}
