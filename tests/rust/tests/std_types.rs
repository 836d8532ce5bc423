//! The runtime's `Enum` impls for standard types and the methods every
//! `Enum` gets, compiled by rustc and checked at run time.

#[path = "support/numbering.rs"]
mod numbering;

use numbering::{assert_round_trips, indices};
use quillon::Enum;
use std::cmp::Ordering;
use std::convert::Infallible;
use std::fmt::Debug;
use std::marker::PhantomData;
use std::panic;

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
enum Suit {
    Clubs,
    Diamonds,
    Hearts,
    Spades,
}

/// The same elements as `(bool, Suit, Option<bool>)`, as a derived struct.
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Triple(bool, Suit, Option<bool>);

/// The same elements as `[Suit; 3]`, as a derived struct.
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Three(Suit, Suit, Suit);

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Pair {
    low: bool,
    high: bool,
}

/// A key that is `Clone` but not `Copy`.
#[derive(Enum, Clone, Debug, PartialEq)]
enum Move {
    Stay,
    Step(bool),
}

/// Every value's index, in the order `values()` gives them.
fn indices_of_values<T: Enum>() -> Vec<usize> {
    T::values().map(Enum::into_usize).collect()
}

#[test]
fn standard_types_round_trip() {
    assert_round_trips::<i8>();
    assert_round_trips::<u16>();
    assert_round_trips::<i16>();
    assert_round_trips::<(bool,)>();
    assert_round_trips::<(bool, Suit)>();
    assert_round_trips::<(Suit, Option<bool>, bool)>();
    assert_round_trips::<(bool, bool, bool, bool, bool, Suit)>();
    assert_round_trips::<[Suit; 3]>();
    assert_round_trips::<[bool; 0]>();
    assert_round_trips::<[(bool, Option<Suit>); 2]>();
}

#[test]
fn integers_number_in_their_order() {
    let cases: [(&str, usize, usize, usize); 4] = [
        ("u8", u8::LENGTH, u8::MIN.into_usize(), u8::MAX.into_usize()),
        ("i8", i8::LENGTH, i8::MIN.into_usize(), i8::MAX.into_usize()),
        (
            "u16",
            u16::LENGTH,
            u16::MIN.into_usize(),
            u16::MAX.into_usize(),
        ),
        (
            "i16",
            i16::LENGTH,
            i16::MIN.into_usize(),
            i16::MAX.into_usize(),
        ),
    ];
    for (name, length, min, max) in cases {
        assert_eq!((min, max), (0, length - 1), "{name}");
    }
    assert_eq!(indices([-128i8, -1, 0, 1, 127]), [0, 127, 128, 129, 255]);
    assert_eq!(
        indices([i16::MIN, -1, 0, i16::MAX]),
        [0, 32767, 32768, 65535]
    );
    let mut ordered: Vec<i16> = i16::values().collect();
    assert_eq!(ordered.len(), 65536);
    ordered.sort_unstable();
    assert!(ordered.iter().copied().eq(i16::values()));
}

#[test]
fn char_skips_the_surrogates() {
    assert_eq!(char::LENGTH, 0x11_0000 - 0x800);
    let points = [
        ('\0', 0),
        ('\u{D7FF}', 0xD7FF),
        ('\u{E000}', 0xD800),
        ('\u{FFFF}', 0xF7FF),
        (char::MAX, char::LENGTH - 1),
    ];
    for (value, index) in points {
        assert_eq!(value.into_usize(), index, "{value:?}");
        assert_eq!(char::from_usize(index), value, "{index:#x}");
    }
    // Dense and in order: every index names the next scalar value.
    assert!(char::values().eq(('\0'..=char::MAX).filter(|c| char::from_u32(*c as u32).is_some())));
    assert_round_trips::<char>();
}

#[test]
fn tuples_and_arrays_number_like_derived_structs() {
    assert_eq!(<(bool, Suit, Option<bool>)>::LENGTH, Triple::LENGTH);
    for Triple(a, b, c) in Triple::values() {
        assert_eq!((a, b, c).into_usize(), Triple(a, b, c).into_usize());
    }
    assert_eq!(<[Suit; 3]>::LENGTH, Three::LENGTH);
    for Three(a, b, c) in Three::values() {
        assert_eq!([a, b, c].into_usize(), Three(a, b, c).into_usize());
    }
    assert_eq!(<[bool; 0]>::LENGTH, 1);
    assert_eq!(<[Infallible; 0]>::LENGTH, 1);
    assert_eq!(<[Infallible; 2]>::LENGTH, 0);
    assert_eq!(<(bool, Infallible)>::LENGTH, 0);
    assert_eq!(<[u8; 7]>::LENGTH, 1 << 56);
    // Where they differ: from `LENGTH` on, a derived struct's index wraps
    // and a tuple's or an array's panics.
    assert_eq!(Triple::from_usize(Triple::LENGTH), Triple::from_usize(0));
    assert_eq!(Three::from_usize(Three::LENGTH + 1), Three::from_usize(1));
    let tuple =
        std::panic::catch_unwind(|| <(bool, Suit, Option<bool>)>::from_usize(Triple::LENGTH));
    assert!(tuple.is_err());
    let array = std::panic::catch_unwind(|| <[Suit; 3]>::from_usize(Three::LENGTH));
    assert!(array.is_err());
}

#[test]
fn values_run_in_index_order_from_both_ends() {
    assert_eq!(indices_of_values::<Suit>(), [0, 1, 2, 3]);
    assert_eq!(indices_of_values::<Move>(), [0, 1, 2]);
    assert_eq!(indices_of_values::<(bool, Ordering)>(), [0, 1, 2, 3, 4, 5]);
    assert!(Infallible::values().next().is_none());

    let mut values = Suit::values();
    assert_eq!(values.len(), 4);
    assert_eq!(values.nth(1), Some(Suit::Diamonds));
    assert_eq!(values.next_back(), Some(Suit::Spades));
    assert_eq!(values.len(), 1);
    assert_eq!(values.next(), Some(Suit::Hearts));
    assert_eq!(
        (values.next(), values.next_back(), values.len()),
        (None, None, 0)
    );
    assert_eq!(u8::values().rev().nth(1), Some(254));
    assert_eq!(u16::values().nth_back(0), Some(u16::MAX));
}

#[test]
fn try_from_usize_is_none_from_length_on() {
    fn check<T: Enum + Debug + PartialEq>(last: T) {
        let length = T::LENGTH;
        assert_eq!(T::try_from_usize(length - 1), Some(last));
        assert_eq!(T::try_from_usize(length), None);
        assert_eq!(T::try_from_usize(usize::MAX), None);
    }
    check(Suit::Spades);
    // A derived struct's `from_usize` wraps; `try_from_usize` does not.
    check(Pair {
        low: true,
        high: true,
    });
    check(Move::Step(true));
    check(true);
    check(Ordering::Greater);
    check(u8::MAX);
    check(i8::MAX);
    check(u16::MAX);
    check(i16::MAX);
    check(char::MAX);
    check(Some(Suit::Spades));
    check((true, Suit::Spades));
    check([true; 4]);
    assert_eq!(<()>::try_from_usize(1), None);
    assert_eq!(Infallible::try_from_usize(0), None);
}

#[test]
fn to_usize_leaves_the_value_usable() {
    let step = Move::Step(true);
    assert_eq!(step.to_usize(), 2);
    assert_eq!(step, Move::Step(true));
    assert_eq!('x'.to_usize(), 120);
}

/// The message of the panic of `f`.
fn panic_message(f: impl FnOnce() + panic::UnwindSafe) -> String {
    let payload = panic::catch_unwind(f).expect_err("must panic");
    match payload.downcast::<String>() {
        Ok(message) => *message,
        Err(payload) => payload
            .downcast::<&str>()
            .map(|message| message.to_string())
            .expect("a text message"),
    }
}

#[test]
fn out_of_range_panics_name_the_type_index_and_length() {
    let cases: [(fn(), &str); 8] = [
        (
            || {
                let _ = bool::from_usize(2);
            },
            "index 2 out of range for `bool::from_usize`: `LENGTH` is 2",
        ),
        (
            || {
                let _ = u8::from_usize(300);
            },
            "index 300 out of range for `u8::from_usize`: `LENGTH` is 256",
        ),
        (
            || {
                let _ = i16::from_usize(1 << 16);
            },
            "index 65536 out of range for `i16::from_usize`: `LENGTH` is 65536",
        ),
        (
            || {
                let _ = char::from_usize(char::LENGTH);
            },
            "index 1112064 out of range for `char::from_usize`: `LENGTH` is 1112064",
        ),
        (
            || {
                let _ = char::from_usize(usize::MAX);
            },
            "out of range for `char::from_usize`",
        ),
        (
            || {
                let _ = <(bool, bool)>::from_usize(4);
            },
            "index 4 out of range for `(bool, bool)::from_usize`: `LENGTH` is 4",
        ),
        (
            || {
                let _ = <[bool; 2]>::from_usize(7);
            },
            "index 7 out of range for `[bool; 2]::from_usize`: `LENGTH` is 4",
        ),
        (
            || {
                let _ = Infallible::from_usize(0);
            },
            "index 0 out of range for `core::convert::Infallible::from_usize`: `LENGTH` is 0",
        ),
    ];
    for (call, expected) in cases {
        let message = panic_message(call);
        assert!(message.contains(expected), "{message:?} lacks {expected:?}");
    }
    // A derived enum's `from_usize` has no index or type to report; its
    // panic's location is the call (see panic_location.rs).
    assert_eq!(
        panic_message(|| {
            let _ = Suit::from_usize(4);
        }),
        "index out of range for `Enum::from_usize`"
    );
    // A struct without values divides by its length 0: the small form takes
    // each field's digit modulo the field type's length, unchecked.
    assert_eq!(
        panic_message(|| {
            let _ = Unreachable::from_usize(0);
        }),
        "attempt to calculate the remainder with a divisor of zero"
    );
}

/// A struct with a field of a type without values: `LENGTH` 0.
#[derive(Enum, Debug)]
struct Unreachable {
    _flag: bool,
    _never: Infallible,
}

/// A typed id: `PhantomData<T>` has one value, so it numbers like `Slot`.
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Id<T: ?Sized> {
    slot: Slot,
    kind: PhantomData<T>,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Slot {
    low: Suit,
    high: bool,
}

/// The same key with the marker first, in a variant.
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
enum Tagged<T> {
    Free,
    Used(PhantomData<T>, Slot),
}

#[test]
fn phantom_data_adds_one_value_to_nothing() {
    assert_round_trips::<PhantomData<str>>();
    assert_eq!(<PhantomData<[u8]>>::LENGTH, 1);
    assert_eq!(<Id<str>>::LENGTH, Slot::LENGTH);
    assert_eq!(<Id<String>>::LENGTH, 8);
    assert_eq!(<Tagged<Vec<u8>>>::LENGTH, 9);
    for slot in Slot::values() {
        let index = slot.into_usize();
        let id = |slot| Id::<str> {
            slot,
            kind: PhantomData,
        };
        assert_eq!(id(slot).into_usize(), index);
        assert_eq!(Id::<str>::from_usize(index), id(slot));
        let tagged = Tagged::<Vec<u8>>::Used(PhantomData, slot);
        assert_eq!(tagged.into_usize(), 1 + index);
    }
    assert_round_trips::<Id<u8>>();
    assert_round_trips::<Tagged<u8>>();
    let table: <PhantomData<str> as quillon::EnumArray<u8>>::Array = [7];
    assert_eq!(table.len(), 1);
}
