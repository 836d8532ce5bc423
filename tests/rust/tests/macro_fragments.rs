//! Definitions written by `macro_rules!`. The compiler hands each matched
//! fragment to the derive as it was matched, as a group without
//! delimiters (`$t:ty`, `$p:path`, `$e:expr`, `$v:vis`, `$m:meta`, ...), so
//! a field type or a discriminant may be one such group, or hold one
//! anywhere inside. The numbering must be that of the same definition
//! written out.
//!
//! When rustc reads the derive's output, it reads a fragment's tokens as if
//! they stood without the group around them, so a fragment appears only
//! where that gives the same meaning: `dyn A + B` not right after `&`, an
//! `if` expression not at the start of a block.
// The fields exist to be numbered, not read; the impls copy the field types
// outside the definitions, where their own `allow`s do not reach.
#![allow(dead_code, unused_braces, unused_parens)]

#[path = "support/field_types.rs"]
mod field_types;
#[path = "support/numbering.rs"]
mod numbering;

use numbering::{assert_round_trips, indices};
use quillon::Enum;
use std::cmp::Ordering;

use field_types::{Count, Id, Ignore, Life};

pub trait Tr {
    type Assoc: Enum;
}

impl Tr for u8 {
    type Assoc = Ordering;
}

/// A type fragment wherever a type may stand in a field type.
macro_rules! type_positions {
    ($name:ident, $t:ty) => {
        #[derive(Enum, Clone, Copy, Debug, PartialEq)]
        struct $name {
            bare: $t,
            argument: Option<$t>,
            nested: Option<Option<$t>>,
            qualified: <$t as Id>::Out,
            function: Ignore<fn($t) -> $t>,
            reference: Ignore<&'static $t>,
            slice: Ignore<[$t]>,
            array: Ignore<[$t; 2]>,
            tuple: Ignore<($t, $t)>,
            object: Ignore<dyn Fn($t) -> $t + Send>,
        }
    };
}

type_positions!(OfName, Ordering);
type_positions!(OfPath, ::std::cmp::Ordering);
type_positions!(OfArguments, Option<bool>);
type_positions!(OfQualified, <u8 as Tr>::Assoc);
type_positions!(OfParenthesised, (bool));

/// A type fragment passed on by a second macro, inside another type.
macro_rules! twice {
    ($name:ident, $t:ty) => {
        type_positions!($name, Option<$t>);
    };
}

twice!(Twice, Option<bool>);

/// Type fragments that cannot implement `Enum` themselves.
macro_rules! ignored {
    ($name:ident, $($t:ty),*) => {
        #[derive(Enum, Clone, Copy, Debug, PartialEq)]
        struct $name($(Ignore<$t>, Ignore<Box<$t>>, Ignore<fn() -> Box<$t>>),*);
    };
}

ignored!(
    Unsized,
    dyn Fn(u8) -> u8 + Send,
    [u8],
    &'static str,
    for<'a> fn(&'a u8) -> &'a u8,
    fn() -> !,
    *const [u8; 3]
);

#[test]
fn type_fragments_are_whole_field_types() {
    assert_eq!(OfName::LENGTH, 3 * 4 * 5 * (1 << 7));
    assert_eq!(OfPath::LENGTH, OfName::LENGTH);
    assert_eq!(OfArguments::LENGTH, 3 * 4 * 5 * (1 << 7));
    assert_eq!(OfQualified::LENGTH, OfName::LENGTH);
    assert_eq!(OfParenthesised::LENGTH, 2 * 3 * 4 * (1 << 7));
    assert_eq!(Twice::LENGTH, 4 * 5 * 6 * (1 << 7));
    assert_eq!(Unsized::LENGTH, 1 << 18);
    assert_round_trips::<OfName>();
    assert_round_trips::<OfParenthesised>();
    assert_round_trips::<Twice>();
    let value = OfArguments {
        bare: Some(true),
        argument: None,
        nested: None,
        qualified: false,
        function: false,
        reference: false,
        slice: false,
        array: false,
        tuple: false,
        object: true,
    };
    assert_eq!(value.into_usize(), 2 + 3 * 4 * 5 * (1 << 6));
}

/// Path fragments as types, as traits of qualified paths and as bounds.
macro_rules! path_positions {
    ($name:ident, $p:path, $tr:path, $bound:path) => {
        #[derive(Enum, Clone, Copy, Debug, PartialEq)]
        enum $name {
            Bare($p),
            Argument(Option<$p>),
            Qualified(<u8 as $tr>::Assoc, <$p as Id>::Out),
            Object {
                boxed: Ignore<Box<dyn $bound + Send>>,
            },
        }
    };
}

path_positions!(ViaPaths, std::cmp::Ordering, Tr, Iterator<Item = u8>);
path_positions!(ViaArguments, ::std::option::Option::<bool>, self::Tr, Fn(u8) -> u8);

#[test]
fn path_fragments_stand_for_types_and_traits() {
    assert_eq!(ViaPaths::LENGTH, 3 + 4 + 3 * 2 + 2);
    assert_eq!(ViaArguments::LENGTH, 3 + 4 + 3 * 2 + 2);
    assert_eq!(
        indices([
            ViaPaths::Bare(Ordering::Greater),
            ViaPaths::Argument(None),
            ViaPaths::Qualified(Ordering::Less, true),
            ViaPaths::Object { boxed: true },
        ]),
        [2, 3, 10, 14]
    );
    assert_round_trips::<ViaPaths>();
    assert_round_trips::<ViaArguments>();
}

const LOW: i16 = 2;
const HIGH: i16 = 5;

// Its type parameters exist to be named by a turbofish inside a fragment.
#[allow(clippy::extra_unused_type_parameters)]
const fn pick<A, B>() -> i16 {
    40
}

/// Expression, block and literal fragments as discriminants and lengths.
macro_rules! discriminants {
    ($name:ident, $lengths:ident, $first:expr, $second:expr, $block:block, $literal:literal) => {
        #[derive(Enum, Clone, Copy, Debug, PartialEq)]
        #[repr(i16)]
        enum $name {
            First = $first,
            Second = $second * 2,
            Implicit,
            Block = $block,
            Literal = $literal,
            Negated = -$literal,
        }

        #[derive(Enum, Clone, Copy, Debug, PartialEq)]
        struct $lengths(
            Ignore<[u8; $first as usize]>,
            Count<$literal>,
            Count<{ $second as usize % 3 }>,
        );
    };
}

discriminants!(
    ViaExpressions,
    ViaLengths,
    if LOW < HIGH && HIGH > 1 { 10 } else { 0 },
    pick::<u8, Option<(u8, u16)>>(),
    {
        'b: {
            break 'b 90;
        }
    },
    3
);

#[test]
fn expression_fragments_are_whole_discriminants() {
    let unit = [
        (ViaExpressions::First, 10),
        (ViaExpressions::Second, 80),
        (ViaExpressions::Implicit, 81),
        (ViaExpressions::Block, 90),
        (ViaExpressions::Literal, 3),
        (ViaExpressions::Negated, -3),
    ];
    for (index, (variant, discriminant)) in unit.into_iter().enumerate() {
        assert_eq!(variant as i16, discriminant, "{variant:?}");
        assert_eq!(variant.into_usize(), index, "{variant:?}");
        assert_eq!(ViaExpressions::from_usize(index), variant);
    }
    assert_eq!(ViaExpressions::LENGTH, 6);
    // The third field's `Count<{ 40 % 3 }>` has one value.
    assert_eq!(ViaLengths::LENGTH, 2 * 3);
    assert_round_trips::<ViaLengths>();
}

/// Lifetime fragments inside types.
macro_rules! lifetimes {
    ($name:ident, $l:lifetime, $bound:lifetime) => {
        #[derive(Enum, Clone, Copy, Debug, PartialEq)]
        struct $name {
            argument: Life<$l>,
            reference: Ignore<&$l u8>,
            unique: Ignore<&$l mut (dyn Fn() + Send)>,
            returned: Ignore<for<'x> fn(&'x u8) -> &$l u8>,
            binder: Ignore<for<$bound> fn(&$bound u8) -> &$bound u8>,
            object: Ignore<dyn Fn() + $l>,
        }
    };
}

lifetimes!(ViaLifetimes, 'static, 'a);

#[test]
fn lifetime_fragments_inside_types() {
    assert_eq!(ViaLifetimes::LENGTH, 1 << 6);
    assert_round_trips::<ViaLifetimes>();
}

/// Meta fragments inside attributes on the definition, its variants and
/// fields; a `cfg` among them still removes what it is on.
macro_rules! with_meta {
    ($allow:meta, $doc:meta, $gone:meta, $repr:meta) => {
        #[derive(Enum, Clone, Copy, Debug, PartialEq)]
        #[$allow]
        #[$doc]
        #[$repr]
        enum ViaMeta {
            #[$doc]
            First,
            #[$gone]
            Removed(NoSuchType),
            Named {
                #[$doc]
                a: bool,
                #[$gone]
                b: NoSuchType,
            },
            Unnamed(#[$allow] Ordering, #[$gone] NoSuchType),
        }
    };
}

with_meta!(
    allow(unused),
    doc = "Documented by a fragment.",
    cfg(any()),
    repr(u8)
);

#[test]
fn meta_fragments_in_attributes() {
    assert_eq!(ViaMeta::LENGTH, 1 + 2 + 3);
    assert_eq!(
        indices([
            ViaMeta::First,
            ViaMeta::Named { a: true },
            ViaMeta::Unnamed(Ordering::Greater)
        ]),
        [0, 2, 5]
    );
    assert_round_trips::<ViaMeta>();
}

type Alias = bool;

/// Visibility fragments, empty or not, on the type and on its fields,
/// also right before a parenthesised field type.
macro_rules! visible {
    ($v:vis, $named:ident, $tuple:ident) => {
        #[derive(Enum, Clone, Copy, Debug, PartialEq)]
        $v struct $named {
            $v a: bool,
            b: Ordering,
            $v c: (bool),
        }

        #[derive(Enum, Clone, Copy, Debug, PartialEq)]
        $v struct $tuple($v bool, $v (Ordering), $v (crate::Alias), $v ());
    };
}

// Every visibility a `$v:vis` fragment can hold, `pub(self)` included.
#[allow(clippy::needless_pub_self)]
mod visibilities {
    use super::*;

    visible!(, Private, PrivateTuple);
    visible!(pub, Public, PublicTuple);
    visible!(pub(crate), Crate, CrateTuple);
    visible!(pub(self), Own, OwnTuple);
    visible!(pub(in crate::visibilities), InPath, InPathTuple);

    pub(crate) fn lengths() -> [usize; 10] {
        [
            Private::LENGTH,
            PrivateTuple::LENGTH,
            Public::LENGTH,
            PublicTuple::LENGTH,
            Crate::LENGTH,
            CrateTuple::LENGTH,
            Own::LENGTH,
            OwnTuple::LENGTH,
            InPath::LENGTH,
            InPathTuple::LENGTH,
        ]
    }

    pub(crate) fn check_numbering() {
        assert_round_trips::<Private>();
        assert_round_trips::<PublicTuple>();
        assert_eq!(
            indices([
                Crate {
                    a: true,
                    b: Ordering::Less,
                    c: false
                },
                Crate {
                    a: false,
                    b: Ordering::Greater,
                    c: true
                },
            ]),
            [1, 4 + 6]
        );
        assert_eq!(
            OwnTuple(true, Ordering::Equal, false, ()).into_usize(),
            1 + 2
        );
    }
}

#[test]
fn visibility_fragments_empty_or_not() {
    assert_eq!(visibilities::lengths(), [12; 10]);
    visibilities::check_numbering();
}

/// Identifier fragments as the names of the type, its variants and fields.
macro_rules! names {
    ($ty:ident, $variant:ident, $other:ident, $field:ident) => {
        #[derive(Enum, Clone, Copy, Debug, PartialEq)]
        #[allow(non_camel_case_types)]
        enum $ty {
            $variant,
            $other { $field: bool },
        }
    };
}

names!(Named, First, Second, flag);
names!(r#type, r#struct, r#fn, r#unsafe);

#[test]
fn identifier_fragments_name_everything() {
    assert_eq!(Named::LENGTH, 3);
    assert_eq!(Named::Second { flag: true }.into_usize(), 2);
    assert_eq!(r#type::LENGTH, 3);
    assert_eq!(r#type::r#fn { r#unsafe: false }.into_usize(), 1);
    assert_round_trips::<r#type>();
}

/// A whole definition through a macro, the derive among the attributes that
/// it passes on.
macro_rules! define {
    (
        $(#[$attr:meta])*
        $vis:vis enum $name:ident {
            $($variant:ident $(($($field:ty),* $(,)?))? $(= $discriminant:expr)?),* $(,)?
        }
    ) => {
        $(#[$attr])*
        $vis enum $name {
            $($variant $(($($field),*))? $(= $discriminant)?),*
        }
    };
    (
        $(#[$attr:meta])*
        $vis:vis struct $name:ident {
            $($(#[$field_attr:meta])* $field_vis:vis $field:ident: $ty:ty),* $(,)?
        }
    ) => {
        $(#[$attr])*
        $vis struct $name {
            $($(#[$field_attr])* $field_vis $field: $ty),*
        }
    };
}

define! {
    /// Documented through the macro.
    #[derive(Enum, Clone, Copy, Debug, PartialEq)]
    #[repr(u8)]
    pub enum Defined {
        A,
        B(bool, Ordering) = 30,
        C = 9,
        D(Option<bool>,),
    }
}

define! {
    #[allow(unused)]
    #[derive(Clone, Copy, Enum, Debug, PartialEq)]
    pub(crate) struct DefinedStruct {
        /// A documented field.
        pub first: Ordering,
        #[cfg(any())]
        removed: NoSuchType,
        second: Option<bool>,
    }
}

/// Field types named through `$crate`, as exported macros write them.
macro_rules! through_crate {
    ($name:ident) => {
        #[derive(Enum, Clone, Copy, Debug, PartialEq)]
        enum $name {
            A($crate::Alias, $crate::Count<3>),
            B {
                b: <$crate::Alias as $crate::Id>::Out,
            },
        }
    };
}

through_crate!(ViaCrate);

#[test]
fn dollar_crate_paths_in_field_types() {
    assert_eq!(ViaCrate::LENGTH, 2 * 3 + 2);
    assert_eq!(ViaCrate::A(true, Count(2)).into_usize(), 5);
    assert_round_trips::<ViaCrate>();
}

/// An item fragment, and tokens passed on one by one.
macro_rules! pass_item {
    ($item:item) => {
        $item
    };
}

macro_rules! pass_tokens {
    ($($tokens:tt)*) => {
        $($tokens)*
    };
}

pass_item! {
    #[derive(Enum, Clone, Copy, Debug, PartialEq)]
    struct ViaItem(bool, Ordering);
}

pass_tokens! {
    #[derive(Enum, Clone, Copy, Debug, PartialEq)]
    enum ViaTokens { A(ViaItem), B }
}

#[test]
fn whole_definitions_from_macros() {
    assert_eq!(Defined::LENGTH, 1 + 6 + 1 + 3);
    assert_eq!(
        indices([
            Defined::A,
            Defined::B(true, Ordering::Greater),
            Defined::C,
            Defined::D(Some(true))
        ]),
        [0, 6, 7, 10]
    );
    assert_round_trips::<Defined>();
    assert_eq!(DefinedStruct::LENGTH, 9);
    assert_eq!(
        DefinedStruct {
            first: Ordering::Equal,
            second: None
        }
        .into_usize(),
        1
    );
    assert_round_trips::<DefinedStruct>();
    assert_eq!(ViaItem::LENGTH, 6);
    assert_eq!(ViaTokens::LENGTH, 7);
    assert_eq!(ViaTokens::B.into_usize(), 6);
    assert_round_trips::<ViaTokens>();
}
