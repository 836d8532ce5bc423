//! Generic definitions: the impl carries the type, lifetime and const
//! parameters, their bounds and the where clause, and bounds every field
//! type by `Enum`. Each instantiation is numbered like the same definition
//! written out with its arguments. A generic type has no `EnumArray` impl;
//! a non-generic derived type holding an instantiation has one.

#[path = "support/field_types.rs"]
mod field_types;
#[path = "support/numbering.rs"]
mod numbering;

use field_types::Count;
use numbering::{assert_round_trips, indices};
use quillon::{Enum, EnumArray};
use std::cmp::Ordering;
use std::fmt::Debug;
use std::marker::PhantomData;

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
enum Maybe<T> {
    Nothing,
    Just(T),
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Pair<A, B: Copy>(A, B);

/// One value, for any lifetime.
#[derive(Clone, Copy, Debug, PartialEq)]
struct Borrowed<'a>(PhantomData<&'a ()>);

impl Enum for Borrowed<'_> {
    const LENGTH: usize = 1;
    fn from_usize(_: usize) -> Self {
        Borrowed(PhantomData)
    }
    fn into_usize(self) -> usize {
        0
    }
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Tagged<'a, 'b: 'a, T, const N: usize, U = bool>
where
    T: Copy + Debug,
    U: Copy,
{
    tag: Count<N>,
    value: T,
    extra: U,
    borrowed: Borrowed<'a>,
    longer: Borrowed<'b>,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
enum Choice<'a, T: Copy, const N: usize>
where
    T: PartialEq,
{
    Empty,
    Counted(Count<N>, Option<T>),
    Named { value: T, borrowed: Borrowed<'a> },
}

/// The parameter may be named `V`, as the array impl's would be.
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Named<V>(V);

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Holder {
    first: Maybe<bool>,
    second: Choice<'static, Ordering, 2>,
}

#[test]
fn instantiations_are_numbered_like_their_definitions_written_out() {
    assert_eq!(Maybe::<bool>::LENGTH, 3);
    assert_eq!(Maybe::<Ordering>::LENGTH, 4);
    assert_eq!(
        indices([Maybe::Nothing, Maybe::Just(false), Maybe::Just(true)]),
        [0, 1, 2]
    );
    assert_eq!(Maybe::from_usize(3), Maybe::Just(Ordering::Greater));
    assert_eq!(<Maybe<Maybe<bool>>>::LENGTH, 4);

    assert_eq!(<Pair<Ordering, bool>>::LENGTH, 6);
    assert_eq!(Pair(Ordering::Less, true).into_usize(), 3);

    type Small = Tagged<'static, 'static, bool, 3>;
    assert_eq!(Small::LENGTH, 3 * 2 * 2);
    let value = Small {
        tag: Count(2),
        value: true,
        extra: false,
        borrowed: Borrowed(PhantomData),
        longer: Borrowed(PhantomData),
    };
    assert_eq!(value.into_usize(), 2 + 3);
    assert_eq!(<Tagged<'static, 'static, (), 2, Ordering>>::LENGTH, 2 * 3);

    type Options = Choice<'static, bool, 2>;
    assert_eq!(Options::LENGTH, 1 + 2 * 3 + 2);
    assert_eq!(
        Options::Counted(Count(1), Some(false)).into_usize(),
        1 + 1 + 2
    );
    assert_eq!(
        Options::from_usize(8),
        Options::Named {
            value: true,
            borrowed: Borrowed(PhantomData)
        }
    );
    assert_eq!(<Named<Ordering>>::LENGTH, 3);

    assert_round_trips::<Maybe<Ordering>>();
    assert_round_trips::<Pair<Maybe<bool>, Ordering>>();
    assert_round_trips::<Small>();
    assert_round_trips::<Tagged<'static, 'static, Option<bool>, 4, Ordering>>();
    assert_round_trips::<Options>();
    assert_round_trips::<Choice<'static, Maybe<bool>, 3>>();
    assert_round_trips::<Named<bool>>();
}

#[test]
fn instantiation_inside_a_plain_derived_type_gets_its_array_through_it() {
    assert_eq!(Holder::LENGTH, 3 * (1 + 2 * 4 + 3));
    assert_round_trips::<Holder>();
    let mut seen: <Holder as EnumArray<u8>>::Array = [0; 36];
    let key = Holder {
        first: Maybe::Just(true),
        second: Choice::Empty,
    };
    seen[key.into_usize()] += 1;
    assert_eq!(seen.iter().position(|&count| count == 1), Some(2));
}
