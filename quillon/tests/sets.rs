//! `Set` and `HeapSet` against `BTreeSet`s and hand-computed masks, at run
//! time and in constants: the runtime's own tests, so that they run with the
//! oldest Rust it supports (scripts/check-msrv) as with the current one.

#[path = "support/set_checks.rs"]
mod set_checks;

use quillon::{Enum, Set};

#[test]
fn sets_behave_like_btree_sets() {
    set_checks::sets_behave_like_btree_sets();
}

#[test]
fn integer_bits_match_masks() {
    set_checks::integer_bits_match_masks();
}

/// A set is stored in the smallest integer its key's length needs, then in
/// words, where the key names them: derived types without parameters and
/// the standard types of fixed length. A key whose length depends on a
/// parameter takes the most.
#[test]
fn sets_take_the_integer_their_key_needs() {
    use set_checks::{
        Bits128, Bits129, Bits16, Bits17, Bits256, Bits32, Bits33, Bits64, Bits65, Bits8, Bits9,
        Slot,
    };
    use std::mem::size_of;
    let sizes = [
        ("Infallible", size_of::<Set<std::convert::Infallible>>(), 1),
        ("bool", size_of::<Set<bool>>(), 1),
        ("Flag", size_of::<Set<Flag>>(), 1),
        ("Nine", size_of::<Set<Nine>>(), 2),
        ("Bits8", size_of::<Set<Bits8>>(), 1),
        ("Bits9", size_of::<Set<Bits9>>(), 2),
        ("Bits16", size_of::<Set<Bits16>>(), 2),
        ("Bits17", size_of::<Set<Bits17>>(), 4),
        ("Bits32", size_of::<Set<Bits32>>(), 4),
        ("Bits33", size_of::<Set<Bits33>>(), 8),
        ("Bits64", size_of::<Set<Bits64>>(), 8),
        ("Bits65", size_of::<Set<Bits65>>(), 16),
        ("Bits128", size_of::<Set<Bits128>>(), 16),
        ("Bits129", size_of::<Set<Bits129>>(), 24),
        ("Bits256", size_of::<Set<Bits256>>(), 32),
        ("u8", size_of::<Set<u8>>(), 32),
        ("Option<bool>", size_of::<Set<Option<bool>>>(), 32),
        ("Slot<bool>", size_of::<Set<Slot<bool>>>(), 32),
    ];
    for (key, size, expected) in sizes {
        assert_eq!(size, expected, "Set<{key}>");
    }
}

/// A unit-only enum past 8 values, whose storage the derive names.
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
enum Nine {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
enum Flag {
    Read,
    Write,
    Exec,
    Hidden,
    Locked,
}

const ALL_BUT_READ: Set<Flag> = Set::from_u64_truncate(1).complement();
const A: Set<Flag> = Set::from_u64_truncate(0b00011);
const B: Set<Flag> = Set::from_u64_truncate(0b00110);
const N: usize = A.union(&B).len();

/// Each operation in a constant, against the mask worked out by hand.
const _: () = {
    assert!(ALL_BUT_READ.to_u64() == 0b11110);
    assert!(N == 3);
    assert!(A.union(&B).to_u64() == 0b00111);
    assert!(A.intersection(&B).to_u64() == 0b00010);
    assert!(A.difference(&B).to_u64() == 0b00001);
    assert!(A.symmetric_difference(&B).to_u64() == 0b00101);
    assert!(A.complement().to_u64() == 0b11100);
    assert!(Set::<Flag>::full().to_u64() == 0b11111 && Set::<Flag>::full().is_full());
    assert!(!A.is_full() && !A.is_empty() && Set::<Flag>::new().is_empty());
    assert!(A.intersection(&B).is_subset(&A) && !A.is_subset(&B));
    assert!(A.is_superset(&A.intersection(&B)) && !B.is_superset(&A));
    assert!(A.difference(&B).is_disjoint(&B) && !A.is_disjoint(&B));
    assert!(A.len() == 2 && Set::<Flag>::full().len() == 5);
    assert!(Set::<Flag>::from_u64(0b100000).is_none());
    assert!(Set::<Flag>::from_u128(1 << 64).is_none());
    assert!(Set::<Flag>::from_u64_truncate(u64::MAX).is_full());
    assert!(Set::<Flag>::from_u128_truncate(0b101).to_u128() == 0b101);
    // A key of 128 values: both words of the `u128`.
    let high = Set::<[bool; 7]>::from_u128_truncate(1 << 127 | 1);
    assert!(high.len() == 2 && high.to_u128() == 1 << 127 | 1);
    assert!(high.complement().len() == 126 && high.complement().is_disjoint(&high));
    assert!(Set::<[bool; 7]>::full().to_u128() == u128::MAX);
    // A key of 256 values: the last word.
    let top = Set::<u8>::from_u64_truncate(1).complement();
    assert!(top.len() == 255 && !top.is_full() && top.union(&Set::from_u64_truncate(1)).is_full());
};

/// The same constants, read at run time, against the members they name.
#[test]
fn constant_sets_hold_the_members_of_their_masks() {
    use Flag::*;
    assert!(ALL_BUT_READ.iter().eq([Write, Exec, Hidden, Locked]));
    assert_eq!(format!("{A:?}"), "{Read, Write}");
    assert_eq!(format!("{B:?}"), "{Write, Exec}");
    const UNION: Set<Flag> = A.union(&B);
    const SYMMETRIC: Set<Flag> = A.symmetric_difference(&B);
    const SUBSET: bool = A.is_subset(&UNION);
    assert_eq!(UNION, A | B);
    assert_eq!(N, (A | B).len());
    assert_eq!(SYMMETRIC, A ^ B);
    assert_eq!(SUBSET, A.is_subset(&(A | B)));
    static HIGH: Option<Set<Option<[bool; 6]>>> = Set::from_u64(1 << 63);
    assert_eq!(
        HIGH.map(|set| set.first().map(Enum::into_usize)),
        Some(Some(63))
    );
}
