//! Definitions in every form the language's grammar allows, compiled
//! through the derive: the parser must find each field type whole, however
//! it is written, and the numbering must come out as for plain fields.
//!
//! Many forms cannot be the type of a field that implements `Enum` (a
//! slice, a function pointer, a trait object), so they stand inside
//! `Ignore<..>`, a projection that is `bool` for every type: the field
//! type's tokens still hold the form, and the field has two values.
// The fields exist to be numbered, not read. The impls copy the field
// types and discriminants outside the definition, where its own `allow`s do
// not reach, so the lints about the forms are allowed for the whole file,
// clippy's among them: the forms are written as the grammar allows, not as
// clippy would have them (`pub(self)`, `cfg(all())`, nested function
// types, a type parameter that only a turbofish names).
#![allow(dead_code, missing_abi, unused_braces, unused_parens, unused_unsafe)]
#![allow(
    clippy::extra_unused_type_parameters,
    clippy::needless_pub_self,
    clippy::non_minimal_cfg,
    clippy::type_complexity
)]

#[path = "support/field_types.rs"]
mod field_types;
#[path = "support/numbering.rs"]
mod numbering;

use numbering::{assert_round_trips, indices};
use quillon::Enum;
use std::cmp::Ordering;

use field_types::{Count, Id, Ignore, Life};

pub trait Tr<A = ()> {
    type Assoc: Enum;
    type Gat<'a, X: 'a>: Enum;
    const N: usize;
}

impl Tr for u8 {
    type Assoc = Ordering;
    type Gat<'a, X: 'a> = Option<bool>;
    const N: usize = 2;
}

impl Tr<bool> for u8 {
    type Assoc = Option<Ordering>;
    type Gat<'a, X: 'a> = ();
    const N: usize = 3;
}

const TWO: usize = 2;

macro_rules! boolean {
    () => {
        bool
    };
}
pub(crate) use boolean;

macro_rules! option_of {
    ($t:ty) => {
        Option<$t>
    };
}

// Unformatted: the forms are the point.
#[rustfmt::skip]
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Paths {
    nested: Option<Option<bool>>,
    deeper: Option<Option<Option<bool>>>,
    absolute: ::core::option::Option<::core::primitive::bool>,
    turbofish: Option::<bool>,
    trailing_comma: Option<bool,>,
    module_path: std::cmp::Ordering,
    const_literal: Count<3>,
    const_block: Count<{ 1 + 1 }>,
    const_path: Count<TWO>,
    const_assoc: Count<{ <u8 as Tr>::N * 2 }>,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Qualified {
    assoc: <u8 as Tr>::Assoc,
    generic_trait: <u8 as Tr<bool>>::Assoc,
    gat: <u8 as Tr>::Gat<'static, u16>,
    nested: <<u8 as Tr>::Assoc as Id>::Out,
    of_self: <Self as Id>::Out,
    trait_path: <u8 as self::Tr>::Assoc,
    in_arguments: Option<<u8 as Tr>::Assoc>,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Pointers {
    shared: Ignore<&'static u8>,
    unique: Ignore<&'static mut u8>,
    nested: Ignore<&'static &'static mut &'static u8>,
    const_pointer: Ignore<*const u8>,
    mut_pointer: Ignore<*mut *const [u8]>,
    to_object: Ignore<&'static (dyn Fn() + Sync)>,
    to_slice: Ignore<&'static [Option<bool>]>,
    lifetime_argument: Life<'static>,
}

const N: usize = 2;

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Arrays {
    slice: Ignore<[u8]>,
    literal: Ignore<[u8; 4]>,
    product: Ignore<[u8; N * 2]>,
    block: Ignore<[u8; { 1 + 2 }]>,
    assoc_const: Ignore<[[u8; 2]; <u8 as Tr>::N]>,
    turbofish_call: Ignore<[u8; std::mem::size_of::<Option<(u8, u16)>>()]>,
    comparison: Ignore<[u8; (N < 3) as usize]>,
    shifts: Ignore<[u8; 1 << N >> 1]>,
    cast: Ignore<[u8; 'a' as usize]>,
    condition: Ignore<[u8; if N > 1 { 1 } else { 2 }]>,
}

#[rustfmt::skip]
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Tuples {
    unit: (),
    parenthesised: (bool),
    twice_parenthesised: ((Ordering)),
    one: Ignore<(u8,)>,
    nested: Ignore<(u8, (u16, u32),)>,
    never: Ignore<fn() -> !>,
    no_values_but_none: Option<std::convert::Infallible>,
}

#[rustfmt::skip]
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct FnPointers {
    plain: Ignore<fn()>,
    returning: Ignore<fn(u8) -> u8>,
    named: Ignore<fn(x: u8, _: u16) -> u8>,
    attributed: Ignore<fn(#[allow(unused)] u8)>,
    everything: Ignore<for<'a> unsafe extern "C" fn(&'a u8, ...) -> u8>,
    c_abi: Ignore<extern "C" fn()>,
    abi_implied: Ignore<extern fn()>,
    unsafe_fn: Ignore<unsafe fn()>,
    higher_order: Ignore<fn(fn(u8) -> u8) -> fn() -> u8>,
    of_self: Ignore<fn(Self) -> Self>,
    trailing_comma: Ignore<fn(u8, u16,)>,
}

#[rustfmt::skip]
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Objects {
    bounds: Ignore<dyn Fn(u8) -> u8 + Send + 'static>,
    boxed: Ignore<Box<dyn Fn(u8) -> u8>>,
    binding: Ignore<Box<dyn Iterator<Item = u8> + Send>>,
    tuple_binding: Ignore<dyn Iterator<Item = (u8, Option<u16>)>>,
    higher_ranked: Ignore<Box<dyn for<'a> Fn(&'a u8) -> &'a u8 + Sync>>,
    lifetime_first: Ignore<dyn 'static + Send>,
    parenthesised_bound: Ignore<dyn (Fn()) + Send>,
    parenthesised: Ignore<(dyn Fn() + Send)>,
    auto_traits: Ignore<dyn Send + Sync>,
    trait_path: Ignore<Box<dyn std::ops::FnOnce() -> Option<u8> + 'static>>,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Macros {
    parentheses: boolean!(),
    brackets: boolean![],
    braces: boolean! {},
    with_argument: option_of!(Ordering),
    by_path: crate::boolean!(),
    in_arguments: Option<option_of!(bool)>,
}

#[test]
fn types_of_every_form_are_numbered_by_their_lengths() {
    assert_eq!(Paths::LENGTH, 4 * 5 * 3 * 3 * 3 * 3 * 3 * 2 * 2 * 4);
    assert_eq!(Qualified::LENGTH, 3 * 4 * 3 * 2 * 2 * 3 * 4);
    assert_eq!(Pointers::LENGTH, 1 << 8);
    assert_eq!(Arrays::LENGTH, 1 << 10);
    assert_eq!(Tuples::LENGTH, 2 * 3 * 2 * 2 * 2);
    assert_eq!(FnPointers::LENGTH, 1 << 11);
    assert_eq!(Objects::LENGTH, 1 << 10);
    assert_eq!(Macros::LENGTH, 2 * 2 * 2 * 4 * 2 * 4);
    assert_round_trips::<Paths>();
    assert_round_trips::<Qualified>();
    assert_round_trips::<Pointers>();
    assert_round_trips::<Arrays>();
    assert_round_trips::<Tuples>();
    assert_round_trips::<FnPointers>();
    assert_round_trips::<Objects>();
    assert_round_trips::<Macros>();
}

#[test]
fn each_field_is_one_digit_whatever_its_form() {
    // Only the last field set: its weight is the product of all lengths
    // before it, so no field was lost or split in two.
    let last = Paths {
        nested: None,
        deeper: None,
        absolute: None,
        turbofish: None,
        trailing_comma: None,
        module_path: Ordering::Less,
        const_literal: Count(0),
        const_block: Count(0),
        const_path: Count(0),
        const_assoc: Count(3),
    };
    assert_eq!(last.into_usize(), 3 * (4 * 5 * 3 * 3 * 3 * 3 * 3 * 2 * 2));
    let objects = Objects {
        bounds: false,
        boxed: true,
        binding: false,
        tuple_binding: false,
        higher_ranked: true,
        lifetime_first: false,
        parenthesised_bound: false,
        parenthesised: true,
        auto_traits: false,
        trait_path: true,
    };
    assert_eq!(objects.into_usize(), 0b10_1001_0010);
    let pointers = Pointers::from_usize(0b1000_0001);
    assert!(pointers.shared && pointers.lifetime_argument);
    assert!(!(pointers.unique || pointers.to_slice));
}

/// Lets raw identifiers stand for types.
#[allow(non_camel_case_types)]
mod raw_types {
    pub type r#dyn = bool;
    pub type r#fn = std::cmp::Ordering;
    pub type r#impl = Option<bool>;
    pub type r#for = bool;
    pub type r#unsafe = bool;
    pub type r#extern = bool;
    pub type r#mut = u8;
    pub type r#const = u8;
}

use raw_types::*;

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
#[allow(non_camel_case_types)]
enum r#enum {
    r#struct,
    r#type(r#dyn),
    r#fn { r#type: r#fn, r#in: r#impl },
    r#match(r#for, r#unsafe, r#extern),
    r#union(Ignore<&'static r#mut>, Ignore<*const r#const>),
    r#async(Ignore<for<'r#fn> fn(&'r#fn u8)>),
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
#[allow(non_camel_case_types)]
struct r#struct {
    r#unsafe: bool,
    r#pub: r#fn,
    union: bool,
    default: bool,
    safe: bool,
    raw: bool,
}

// Weak keywords are plain names.
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
#[allow(non_camel_case_types)]
struct union {
    union: bool,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
#[allow(non_camel_case_types)]
enum default {
    auto(union),
    macro_rules,
}

// Identifiers beyond ASCII.
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
enum Fähre {
    Überfahrt { früh: bool },
    Ankunft(Größe),
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Größe(bool, Ordering);

// A field type that starts with `crate` or `self` has no visibility.
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct PathsFromRoots(crate::Alias, self::Alias, ::core::primitive::bool);

#[test]
fn raw_identifiers_name_types_variants_and_fields() {
    assert_eq!(r#enum::LENGTH, 1 + 2 + 3 * 3 + 2 * 2 * 2 + 2 * 2 + 2);
    assert_eq!(
        indices([
            r#enum::r#struct,
            r#enum::r#type(false),
            r#enum::r#fn {
                r#type: Ordering::Less,
                r#in: None
            },
            r#enum::r#fn {
                r#type: Ordering::Greater,
                r#in: Some(true)
            },
            r#enum::r#match(false, false, false),
            r#enum::r#union(false, false),
            r#enum::r#async(true),
        ]),
        [0, 1, 3, 11, 12, 20, 25]
    );
    assert_round_trips::<r#enum>();
    assert_eq!(r#struct::LENGTH, 2 * 3 * 2 * 2 * 2 * 2);
    assert_round_trips::<r#struct>();
    assert_eq!(default::LENGTH, 3);
    assert_eq!(default::macro_rules.into_usize(), 2);
    assert_eq!(Fähre::LENGTH, 2 + 6);
    assert_eq!(
        Fähre::Ankunft(Größe(true, Ordering::Equal)).into_usize(),
        2 + 3
    );
    assert_round_trips::<Fähre>();
    assert_eq!(PathsFromRoots::LENGTH, 8);
    assert_round_trips::<PathsFromRoots>();
}

type Alias = bool;

/// Each visibility, on the types and on their fields; the lengths are read
/// where the types are visible.
mod visibility {
    pub mod inner {
        use quillon::Enum;

        #[derive(Enum)]
        pub(in crate::visibility) struct InPath {
            pub(in crate::visibility::inner) a: bool,
            pub(super) b: bool,
            pub(self) c: bool,
            pub(crate) d: bool,
            pub e: bool,
            f: bool,
            pub(super) g: bool,
            pub(self) h: bool,
        }

        #[derive(Enum)]
        pub(super) enum Super {
            A,
            B(bool),
        }

        #[derive(Enum)]
        pub(self) struct OwnModule(pub(self) bool);

        // `pub (T)` is the visibility `pub` before a parenthesised type:
        // only `crate`, `self`, `super` or `in path` alone make a
        // restriction.
        #[rustfmt::skip]
        #[derive(Enum)]
                pub(crate) struct Tuple(
            pub (crate::Alias),
            pub (self::super::super::Alias),
            pub (bool),
            pub(crate) (bool),
            pub (),
            pub(crate) std::cmp::Ordering,
        );

        pub(crate) const OWN_MODULE: usize = OwnModule::LENGTH;
    }

    use quillon::Enum;

    pub(crate) fn lengths() -> [usize; 3] {
        [
            inner::InPath::LENGTH,
            inner::Super::LENGTH,
            inner::OWN_MODULE,
        ]
    }
}

#[test]
fn visibility_in_every_form() {
    assert_eq!(visibility::lengths(), [1 << 8, 3, 2]);
    assert_eq!(visibility::inner::Tuple::LENGTH, 2 * 2 * 2 * 2 * 3);
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
#[doc = "The attributes before the derive and after it."]
#[allow(unused)]
/// Outer documentation.
/** Block documentation. */
#[doc(alias = "decorated")]
#[cfg_attr(all(), derive(Eq))]
#[rustfmt::skip]
#[repr(u8)]
#[non_exhaustive]
enum Attributed {
    /// A documented variant.
    #[doc(hidden)]
    First,
    #[cfg(any())]
    Removed(NoSuchType),
    #[cfg_attr(any(), cfg(any()))]
    Kept,
    #[non_exhaustive]
    WithFields {
        /** A documented field. */
        #[allow(unused)]
        a: bool,
        #[cfg(any())]
        b: NoSuchType,
        #[cfg(all())]
        c: Ordering,
    },
    Last(#[doc = "An unnamed field."] bool, #[cfg(any())] NoSuchType),
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
/// A struct with documented fields.
struct AttributedFields {
    /// The first field.
    #[doc = concat!("built ", "by a macro")]
    first: bool,
    #[cfg(any())]
    removed: NoSuchType,
    #[allow(clippy::all)]
    #[rustfmt::skip]
    second: Ordering,
}

#[test]
fn attributes_and_documentation_leave_the_numbering_alone() {
    assert_eq!(Attributed::LENGTH, 1 + 1 + 2 * 3 + 2);
    assert_eq!(
        indices([
            Attributed::First,
            Attributed::Kept,
            Attributed::WithFields {
                a: true,
                c: Ordering::Greater
            },
            Attributed::Last(true),
        ]),
        [0, 1, 7, 9]
    );
    assert_round_trips::<Attributed>();
    assert_eq!(AttributedFields::LENGTH, 6);
    assert_round_trips::<AttributedFields>();
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct WhereNamed
where
    bool: Copy,
    for<'a> &'a u8: Copy,
    Self: Sized,
    [u8; N * 2]: Copy,
    Option<bool>: Enum + Clone,
    'static: 'static,
    u8: Tr<bool, Assoc = Option<Ordering>>,
    std::vec::IntoIter<u8>: Iterator<Item: Copy>,
{
    a: bool,
    b: Ordering,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct WhereTuple(bool, Ordering)
where
    Self: Sized;

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct WhereUnit
where
    (): Sized;

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
enum WhereEnum
where
    std::vec::IntoIter<u8>: Iterator<Item = u8>,
{
    A,
    B(bool),
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct EmptyWhere {
    a: bool,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct EmptyGenerics {
    a: Ordering,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct EmptyGenericsTuple(bool);

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct EmptyGenericsUnit;

#[derive(Enum)]
enum EmptyEnum {}

#[test]
fn where_clauses_and_empty_generics_on_plain_types() {
    assert_eq!(WhereNamed::LENGTH, 6);
    assert_eq!(WhereTuple::LENGTH, 6);
    assert_eq!(WhereUnit::LENGTH, 1);
    assert_eq!(WhereEnum::LENGTH, 3);
    assert_eq!(EmptyWhere::LENGTH, 2);
    assert_eq!(EmptyGenerics::LENGTH, 3);
    assert_eq!(EmptyGenericsTuple::LENGTH, 2);
    assert_eq!(EmptyGenericsUnit::LENGTH, 1);
    assert_eq!(EmptyEnum::LENGTH, 0);
    assert_round_trips::<WhereNamed>();
    assert_round_trips::<WhereTuple>();
    assert_round_trips::<WhereEnum>();
    assert_eq!(
        WhereNamed {
            a: true,
            b: Ordering::Greater
        }
        .into_usize(),
        5
    );
}

const LOW: isize = 2;
const HIGH: isize = 5;

const fn pick<A, B>() -> isize {
    7
}

/// `isize`, from a type with two arguments: a cast's type whose `,` does
/// not end the discriminant.
trait IntOf {
    type Out;
}

impl<T> IntOf for T {
    type Out = isize;
}

type Int<A, B> = <(A, B) as IntOf>::Out;

struct Point {
    x: isize,
    y: isize,
}

#[allow(non_upper_case_globals)]
const r#as: isize = 1000;

#[rustfmt::skip]
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
#[allow(clippy::all)]
enum Discriminants {
    Literal = 10,
    Cast = b'a' as isize,
    Negation = -LOW,
    Not = !HIGH,
    Arithmetic = LOW * 3 + HIGH % 2 << 4,
    Block = {
        let x = 3;
        x * 11
    },
    Turbofish = pick::<u8, Option<bool>>() + 100,
    Method = 3u8.pow(2) as isize + 200,
    Comparisons = if LOW < HIGH && HIGH > LOW { 300 } else { 0 },
    SizeOf = std::mem::size_of::<Option<(u8, u16)>>() as isize + 500,
    CastToGeneric = 600 as Int<u8, u16>,
    CastToGenericPath = 650 as self::Int<u8, u16>,
    // After `Int<u8, u16>` the cast's type has ended: `as` starts the next.
    CastToGenericTwice = 675 as Int<u8, u16> as Int<u16, u8>,
    Labelled = 'b: { break 'b 700 },
    TupleFields = ((1, (2, 800)),).0.1.1,
    Match = match LOW {
        2 => 900,
        _ => 0,
    },
    Assoc = <u8 as Tr>::N as isize + 1000,
    AssocPath = <u8 as IntOf>::Out::MAX >> 52,
    Unsafe = unsafe { 1200 },
    Index = [1300, 1301][1],
    StructLiteral = Point { x: 1400, y: 0 }.x,
    Float = 1.5e3 as isize,
    Implicit,
    Deref = *&1600,
    Repeat = [1700; 2][0],
    Closure = { let _unused = |x: isize| x + 1; 1800 },
    Raw = r#as as isize * 2,
    Char = 'z' as isize + 2000,
    LeadingVert = if let | 2 = LOW { 2200 } else { 0 },
    OrPattern = if let 1 | 2 = LOW { 2300 } else { 0 },
    Loop = { let mut i = 0; while i < 4 { i += 1; } i * 600 },
    Suffixed = 0x9_C4isize + 0b1 - 1i8 as isize,
}

#[test]
fn discriminants_are_any_constant_and_play_no_part() {
    let all = [
        (Discriminants::Literal, 10),
        (Discriminants::Cast, 97),
        (Discriminants::Negation, -2),
        (Discriminants::Not, -6),
        (Discriminants::Arithmetic, 112),
        (Discriminants::Block, 33),
        (Discriminants::Turbofish, 107),
        (Discriminants::Method, 209),
        (Discriminants::Comparisons, 300),
        (Discriminants::SizeOf, 506),
        (Discriminants::CastToGeneric, 600),
        (Discriminants::CastToGenericPath, 650),
        (Discriminants::CastToGenericTwice, 675),
        (Discriminants::Labelled, 700),
        (Discriminants::TupleFields, 800),
        (Discriminants::Match, 900),
        (Discriminants::Assoc, 1002),
        (Discriminants::AssocPath, 2047),
        (Discriminants::Unsafe, 1200),
        (Discriminants::Index, 1301),
        (Discriminants::StructLiteral, 1400),
        (Discriminants::Float, 1500),
        (Discriminants::Implicit, 1501),
        (Discriminants::Deref, 1600),
        (Discriminants::Repeat, 1700),
        (Discriminants::Closure, 1800),
        (Discriminants::Raw, 2000),
        (Discriminants::Char, 2122),
        (Discriminants::LeadingVert, 2200),
        (Discriminants::OrPattern, 2300),
        (Discriminants::Loop, 2400),
        (Discriminants::Suffixed, 2500),
    ];
    assert_eq!(Discriminants::LENGTH, all.len());
    for (index, (variant, discriminant)) in all.into_iter().enumerate() {
        assert_eq!(variant as isize, discriminant, "{variant:?}");
        assert_eq!(variant.into_usize(), index, "{variant:?}");
        assert_eq!(Discriminants::from_usize(index), variant);
    }
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
#[repr(u8)]
enum DiscriminantsWithFields {
    Saturating(bool) = 200u8.saturating_add(100),
    MethodOnConst { x: bool } = u8::MAX.count_ones() as u8,
    Zero = 0,
    Byte = b'z',
    Tuple(Ordering, bool) = { 3 },
}

#[test]
fn discriminants_on_variants_with_fields_play_no_part() {
    assert_eq!(DiscriminantsWithFields::LENGTH, 2 + 2 + 1 + 1 + 6);
    assert_eq!(
        indices([
            DiscriminantsWithFields::Saturating(true),
            DiscriminantsWithFields::MethodOnConst { x: false },
            DiscriminantsWithFields::Zero,
            DiscriminantsWithFields::Byte,
            DiscriminantsWithFields::Tuple(Ordering::Equal, true),
        ]),
        [1, 2, 4, 5, 10]
    );
    assert_round_trips::<DiscriminantsWithFields>();
}
