//! `Set` and `HeapSet` keyed by derived and standard types: what only the
//! inline set has, the build errors of its limits, and the runtime's checks
//! against `BTreeSet`s (quillon/tests/sets.rs runs them unoptimised) in a
//! program built with optimisations.

#[path = "support/collections.rs"]
mod collections;
#[path = "support/rustc.rs"]
mod rustc;

use collections::{hash_of, Hand, Light};
use quillon::{Enum, HeapSet, Set, SetKey};
use std::fs;
use std::path::Path;
use std::process::Command;

#[test]
fn inline_sets_are_copy_const_and_take_operators_by_value() {
    const NONE: Set<Light> = Set::new();
    static ALL: Set<Light> = Set::full();
    let red: Set<Light> = [Light::Red].into_iter().collect();
    let copy = red;
    assert_eq!(copy, red);
    assert_eq!(red | NONE, red);
    assert_eq!(red & ALL, red);
    assert_eq!(ALL - red, !red);
    assert_eq!(red ^ ALL, !red);
    assert_eq!(!ALL, NONE);
    let mut changed = red;
    changed |= ALL;
    assert_eq!(changed, ALL);
    changed -= red;
    changed &= !NONE;
    changed ^= ALL;
    assert_eq!(changed, red);
    assert_eq!(Set::<Light>::CAPACITY, 256);
    assert_eq!(std::mem::size_of::<Set<Light>>(), 1);
    assert_eq!(format!("{ALL:?}"), "{Red, Amber, Green}");
    assert_eq!(format!("{NONE:?}"), "{}");
}

#[test]
fn sets_convert_between_inline_and_heap() {
    let hands: Set<Hand> = Hand::values().step_by(5).collect();
    let heap = HeapSet::from(hands);
    assert!(heap.iter().eq(hands.iter()));
    assert_eq!(Set::from(heap.clone()), hands);
    assert_eq!(hash_of(&Set::from(heap)), hash_of(&hands));
    let full: Set<u8> = HeapSet::full().into();
    assert_eq!(full, Set::full());
}

/// A call that needs more bits than the set, its storage or the integer
/// have, the constant whose evaluation fails, naming the key type, and its
/// message; with the items the call needs. The error points at the call's
/// line (`"line"`) or at the place given (`{file}` for the source file),
/// or, where the call reaches the set through a trait method of `core`
/// (`collect`, `into`), names the set's method the compiler was
/// instantiating there.
const TOO_LARGE: [(&str, &str, &str, &str, &str); 9] = [
    (
        "quillon::Set::<Option<u8>>::new()",
        "quillon::Set::<std::option::Option<u8>>::FITS",
        "the key type has more than 256 values: use a `HeapSet`",
        "",
        "line",
    ),
    (
        "<quillon::Set<Option<u8>>>::default()",
        "quillon::Set::<std::option::Option<u8>>::FITS",
        "the key type has more than 256 values: use a `HeapSet`",
        "",
        "line",
    ),
    (
        "quillon::Set::from([Some(0u8)])",
        "quillon::Set::<std::option::Option<u8>>::FITS",
        "the key type has more than 256 values: use a `HeapSet`",
        "",
        "line",
    ),
    (
        "quillon::Set::from(quillon::HeapSet::<Option<u8>>::new())",
        "quillon::Set::<std::option::Option<u8>>::FITS",
        "the key type has more than 256 values: use a `HeapSet`",
        "",
        "line",
    ),
    (
        "[None::<u8>].into_iter().collect::<quillon::Set<Option<u8>>>()",
        "quillon::Set::<std::option::Option<u8>>::FITS",
        "the key type has more than 256 values: use a `HeapSet`",
        "",
        "as FromIterator<Option<u8>>>::from_iter",
    ),
    (
        "quillon::Set::<Wide>::new()",
        "quillon::Set::<Wide>::FITS",
        "the key type's `SetKey::Bits` hold fewer bits than it has values",
        "pub struct Wide;\n\
         impl quillon::Enum for Wide {\n    \
         const LENGTH: usize = 65;\n    \
         fn from_usize(_: usize) -> Self { Wide }\n    \
         fn into_usize(self) -> usize { 0 }\n}\n\
         impl quillon::SetKey for Wide {\n    \
         type Bits = u64;\n}\n",
        "line",
    ),
    (
        "quillon::Set::<[bool; 7]>::new().to_u64()",
        "quillon::Set::<[bool; 7]>::FITS_U64",
        "the key type has more than 64 values: its set does not fit in a `u64`",
        "",
        "line",
    ),
    (
        "quillon::Set::<u8>::full().to_u128()",
        "quillon::Set::<u8>::FITS_U128",
        "the key type has more than 128 values: its set does not fit in a `u128`",
        "",
        "line",
    ),
    // The check is made per instantiation, in a branch never taken too:
    // generic code takes `try_to_u64`, which builds for every key.
    (
        "low_bits(quillon::Set::<u8>::new())",
        "quillon::Set::<u8>::FITS_U64",
        "the key type has more than 64 values: its set does not fit in a `u64`",
        "fn low_bits<K: quillon::SetKey>(set: quillon::Set<K>) -> Option<u64> {\n    \
         use quillon::Enum;\n    \
         if K::LENGTH <= 64 { Some(set.to_u64()) } else { None }\n}\n",
        "{file}:6:31",
    ),
];
#[test]
fn a_key_type_too_large_for_an_inline_set_or_its_integer_fails_the_build() {
    let dir = Path::new(env!("CARGO_TARGET_TMPDIR")).join("sets");
    fs::create_dir_all(&dir).unwrap();
    for (index, (call, constant, message, items, points_at)) in TOO_LARGE.into_iter().enumerate() {
        let file = format!("too_large_{index}.rs");
        let source = dir.join(&file);
        fs::write(
            &source,
            format!("pub fn make() {{\n    let _ = {call};\n}}\n{items}"),
        )
        .unwrap();
        // Metadata alone would not evaluate the check: it is a constant of
        // the instantiation, evaluated when code is generated.
        let output = rustc::crate_command(rustc::rustc(), &source, "sets/too_large")
            .args(["--crate-type", "lib", "--emit", "obj"])
            .output()
            .unwrap();
        let stderr = String::from_utf8_lossy(&output.stderr);
        assert!(!output.status.success(), "{call}: {stderr}");
        let at = match points_at {
            "line" => format!("{file}:2:13"),
            place => place.replace("{file}", &file),
        };
        for expected in ["error[E0080]", constant, message, &at] {
            assert!(
                stderr.contains(expected),
                "{call}: {expected:?} not in:\n{stderr}"
            );
        }
    }
}

/// The checks of the heap table and the sets, built as a program with
/// optimisations, where the optimiser could break what the debug build
/// shows.
#[test]
fn collections_behave_the_same_in_a_release_build() {
    let dir = Path::new(env!("CARGO_TARGET_TMPDIR")).join("collections_release");
    fs::create_dir_all(&dir).unwrap();
    let manifest = Path::new(env!("CARGO_MANIFEST_DIR"));
    let checks = manifest.join("tests/support/collections.rs");
    let source = dir.join("collections_release.rs");
    fs::write(
        &source,
        format!(
            "#[path = {checks:?}]\nmod collections;\n\n\
             fn main() {{\n    \
             collections::heap_tables_take_any_key();\n    \
             collections::large_heap_collections_build_in_a_small_stack();\n    \
             collections::set_checks::sets_behave_like_btree_sets();\n    \
             collections::set_checks::integer_bits_match_masks();\n}}\n"
        ),
    )
    .unwrap();
    let built = rustc::crate_command(rustc::rustc(), &source, "collections_release")
        .args([
            "--crate-type",
            "bin",
            "-C",
            "opt-level=3",
            "-C",
            "debuginfo=0",
        ])
        .output()
        .unwrap();
    assert!(
        built.status.success(),
        "{}",
        String::from_utf8_lossy(&built.stderr)
    );
    let program = Path::new(env!("CARGO_TARGET_TMPDIR"))
        .join("collections_release")
        .join("collections_release");
    let ran = Command::new(program).output().unwrap();
    assert!(
        ran.status.success(),
        "{}",
        String::from_utf8_lossy(&ran.stderr)
    );
}

/// A hand-written key whose `into_usize` gives `LENGTH`, one past its last
/// index: a bit the sets have room for, but no key of the type.
#[derive(Clone, Copy, Debug, PartialEq)]
struct PastTheEnd;

impl Enum for PastTheEnd {
    const LENGTH: usize = 3;
    fn from_usize(_: usize) -> Self {
        PastTheEnd
    }
    fn into_usize(self) -> usize {
        Self::LENGTH
    }
}

impl SetKey for PastTheEnd {
    type Bits = u8;
}

#[test]
fn a_key_past_length_panics_rather_than_set_a_bit() {
    let cases: [(&str, fn()); 4] = [
        ("Set::insert", || {
            Set::<PastTheEnd>::new().insert(PastTheEnd);
        }),
        ("Set::remove", || {
            Set::<PastTheEnd>::new().remove(&PastTheEnd);
        }),
        ("HeapSet::insert", || {
            HeapSet::<PastTheEnd>::new().insert(PastTheEnd);
        }),
        ("HeapSet::remove", || {
            HeapSet::<PastTheEnd>::new().remove(&PastTheEnd);
        }),
    ];
    for (name, call) in cases {
        let payload = std::panic::catch_unwind(call).expect_err(name);
        let message = payload.downcast_ref::<String>().map_or("", String::as_str);
        assert_eq!(
            message, "`into_usize` gave index 3, but `LENGTH` is 3",
            "{name}"
        );
    }
}
