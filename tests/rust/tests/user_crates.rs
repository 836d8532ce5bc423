//! Small user crates that must build without a single warning, each
//! compiled by rustc with `-D warnings` and run, then checked by clippy with
//! `-D warnings -W clippy::pedantic`: the derive's output must compile
//! wherever the definition does, whatever names the crate holds and under
//! whatever lints it sets, and add no finding of its own.
//!
//! Without `clippy-driver` on the `PATH` (or in `CLIPPY_DRIVER`), the clippy
//! runs are skipped with a note; rustc's still run.

#[path = "support/rustc.rs"]
mod rustc;

use std::env;
use std::ffi::OsString;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Command, Output};

struct Case {
    name: &'static str,
    source: &'static str,
}

const CASES: &[Case] = &[
    Case {
        // The array impl's own parameter would be `V` and capture it.
        name: "type_named_v",
        source: r#"
use quillon::{Enum, EnumArray};

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub enum V { A, B }

fn main() {
    assert_eq!(V::LENGTH, 2);
    assert_eq!(V::B.into_usize(), 1);
    let table: <V as EnumArray<u8>>::Array = [7, 8];
    assert_eq!(table[V::from_usize(1).into_usize()], 8);
}
"#,
    },
    Case {
        name: "field_types_named_v",
        source: r#"
use quillon::{Enum, EnumArray};

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub enum V { A, B }

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub struct S { pub v: V }

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub enum E { X(V), Y }

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub struct Both { pub v: V, pub v0: V0 }

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub struct V0(pub bool, pub bool, pub bool);

fn main() {
    assert_eq!(S::LENGTH, 2);
    assert_eq!(E::Y.into_usize(), 2);
    assert_eq!(E::from_usize(1), E::X(V::B));
    assert_eq!(Both::LENGTH, 16);
    assert_eq!(Both { v: V::B, v0: V0(true, false, false) }.into_usize(), 3);
    let table: <Both as EnumArray<V>>::Array = [V::A; 16];
    assert_eq!(table.len(), Both::LENGTH);
    let _: <E as EnumArray<V0>>::Array = [V0(false, false, false); 3];
}
"#,
    },
    Case {
        // A digit taken modulo 1: clippy's `modulo_one` is denied by default.
        name: "fields_with_one_value",
        source: r#"
use quillon::Enum;

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub struct Unit;

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub struct S { pub a: bool, pub z: () }

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub struct T(pub Unit, pub bool);

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub enum E { A(Unit), B { z: (), b: bool } }

fn main() {
    assert_eq!(S::LENGTH, 2);
    assert_eq!(S::from_usize(1), S { a: true, z: () });
    assert_eq!(T(Unit, true).into_usize(), 1);
    assert_eq!(E::from_usize(2), E::B { z: (), b: true });
}
"#,
    },
    Case {
        name: "deprecated_items",
        source: r#"
#![deny(warnings)]
use quillon::Enum;

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub enum Variants {
    #[deprecated]
    Old(bool),
    New { #[deprecated] flag: bool },
    #[deprecated]
    Gone,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
#[deprecated]
#[allow(deprecated)]
pub enum Whole { A, B(bool) }

#[deprecated]
#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub struct OldType(pub bool);

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
#[allow(deprecated)]
pub struct UsesOld { pub old: OldType, pub more: Option<OldType> }

// Allowed on the field or the variant that names the deprecated type (the
// std derives would not repeat that `allow`).
#[derive(Enum)]
pub struct FieldAllows { pub flag: bool, #[allow(deprecated)] pub old: OldType }

#[derive(Enum)]
pub enum VariantAllows { A, #[allow(deprecated)] B(OldType) }

#[allow(deprecated)]
fn main() {
    assert_eq!(Variants::LENGTH, 5);
    assert_eq!(Variants::Gone.into_usize(), 4);
    assert_eq!(Variants::from_usize(3), Variants::New { flag: true });
    assert_eq!(Whole::LENGTH, 3);
    assert_eq!(UsesOld::LENGTH, 2 * 3);
    assert_eq!(UsesOld::from_usize(5), UsesOld { old: OldType(true), more: Some(OldType(true)) });
    assert_eq!(FieldAllows::from_usize(3).into_usize(), 3);
    assert_eq!(VariantAllows::B(OldType(true)).into_usize(), 2);
}
"#,
    },
    Case {
        // The impls copy the field types, out of reach of the type's `allow`.
        name: "redundant_delimiters_in_field_types",
        source: r#"
#![deny(warnings)]
use quillon::Enum;

#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub struct Count<const N: usize>(pub usize);

impl<const N: usize> Enum for Count<N> {
    const LENGTH: usize = N;
    fn from_usize(value: usize) -> Self { Count(value) }
    fn into_usize(self) -> usize { self.0 }
}

#[allow(unused_parens)]
#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub struct W(pub (bool));

#[allow(unused_braces, unused_parens)]
#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub enum E {
    A(Option<(bool)>),
    B(Count<{ 3 }>),
}

fn main() {
    assert_eq!(W::LENGTH, 2);
    assert_eq!(W::from_usize(1), W(true));
    assert_eq!(E::LENGTH, 3 + 3);
    assert_eq!(E::B(Count(2)).into_usize(), 5);
}
"#,
    },
    Case {
        // An `allow` under the crate's `forbid` is an error: the impls of
        // a definition that cannot raise a lint do not allow it.
        name: "forbidden_lints",
        source: r#"
#![forbid(deprecated, unused_braces, unused_parens)]
use quillon::{Enum, EnumArray};

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub enum E { A, B(bool, Option<bool>), C { x: bool } }

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub struct S(pub E, pub bool);

fn main() {
    assert_eq!(E::LENGTH, 1 + 6 + 2);
    assert_eq!(S::from_usize(9), S(E::A, true));
    let _: <S as EnumArray<()>>::Array = [(); 18];
}
"#,
    },
    Case {
        // Under clippy: field types known to have several values need no
        // `allow(clippy::modulo_one)`, which the crate's `forbid` of a group
        // holding the lint would reject.
        name: "forbidden_clippy_groups",
        source: r#"
#![forbid(clippy::all, clippy::correctness, clippy::pedantic)]
use quillon::Enum;

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub struct S { pub a: bool, pub b: bool }

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub struct Primitives(pub u8, pub i8, pub char, pub r#u16);

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub enum E { A(Option<bool>), B { pair: (bool, i16), nested: Option<Option<(u8,)>> } }

fn main() {
    assert_eq!(S::from_usize(3), S { a: true, b: true });
    assert_eq!(Primitives(0, i8::MIN, 'b', 0).into_usize(), 256 * 256 * 0x62);
    assert_eq!(E::LENGTH, 3 + 2 * 65536 * 258);
    assert_eq!(E::from_usize(3), E::B { pair: (false, i16::MIN), nested: None });
}
"#,
    },
    Case {
        // A field named like a lint allows nothing: the crate's `forbid`
        // would reject the `allow`.
        name: "forbidden_deprecated_with_field_of_that_name",
        source: r#"
#![forbid(deprecated)]
use quillon::Enum;

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub struct Flags { pub deprecated: bool }

fn main() {
    assert_eq!(Flags::from_usize(1), Flags { deprecated: true });
}
"#,
    },
    Case {
        name: "forbidden_unused_parens_with_field_unused",
        source: r#"
#![forbid(unused_parens)]
use quillon::Enum;

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub struct Flags { pub unused: bool }

fn main() {
    assert_eq!(Flags { unused: true }.into_usize(), 1);
}
"#,
    },
    Case {
        name: "forbidden_unused_with_field_of_that_name",
        source: r#"
#![forbid(unused)]
use quillon::Enum;

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub struct Flags { pub unused: bool }

fn main() {
    assert_eq!(Flags::LENGTH, Flags { unused: true }.into_usize() + 1);
}
"#,
    },
    Case {
        name: "forbidden_warnings_with_field_of_that_name",
        source: r#"
#![forbid(warnings)]
use quillon::Enum;

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub enum Flags { Quiet, Loud { warnings: bool } }

fn main() {
    assert_eq!(Flags::from_usize(2), Flags::Loud { warnings: true });
}
"#,
    },
    Case {
        // Past the size of the small form: the impl of the runtime's
        // `Starts` and the calls into the runtime raise nothing either, for
        // a deprecated variant, a field with one value, a parenthesised field
        // type, a generic definition and a wide struct; and lowercase
        // constants named like the runtime's items or like the locals an
        // earlier form bound capture nothing.
        name: "linear_form",
        source: r#"
#![deny(warnings)]
#![allow(non_upper_case_globals, dead_code)]
use quillon::{Enum, EnumArray};

const index: usize = 1;
const digit: usize = 2;
const starts: usize = 3;
const quillon_index: usize = 4;
const quillon_low: usize = 5;

// Methods of every type named like the runtime's, in scope: the generated
// code still calls the runtime's own.
pub trait Everywhere: Sized {
    #[must_use]
    fn field(self) -> Self {
        self
    }
    #[must_use]
    fn variant(self) -> Self {
        self
    }
}
impl<T> Everywhere for T {}

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub struct Unit;

macro_rules! large {
    ($($variant:ident)*) => {
        #[allow(unused_parens)]
        #[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
        pub enum Large {
            #[deprecated]
            Old(bool, Unit),
            $($variant((bool), (), Unit),)*
        }

        #[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
        pub enum Generic<T> { $($variant(T, Unit),)* }

    };
}

large!(A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 B0 B1 B2 B3 B4 B5 B6 B7 B8 B9
       C0 C1 C2 C3 C4 C5 C6 C7 C8 C9 D0 D1 D2 D3 D4 D5 D6 D7 D8 D9);

// One variant: its `from_usize` matches nothing but `_`.
#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub enum Single {
    Only(
        bool, bool, bool, bool, bool, bool, bool, bool, bool, bool,
        bool, bool, bool, bool, bool, bool, bool, bool, bool, bool,
        bool, bool, bool, bool, bool, bool, bool, bool, bool, bool,
        bool, bool, bool, bool, bool, bool, bool, bool, bool, bool,
    ),
}

#[allow(clippy::struct_excessive_bools)]
#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub struct Wide {
    first: Option<bool>,
    f0: bool, f1: (), f2: bool, f3: (), f4: bool, f5: (), f6: bool, f7: (),
    f8: bool, f9: (), f10: bool, f11: (), f12: bool, f13: (), f14: bool, f15: (),
    f16: bool, f17: (), f18: bool, f19: (), f20: bool, f21: (), f22: bool, f23: (),
    f24: bool, f25: (), f26: bool, f27: (), f28: bool, f29: (), f30: bool, f31: (),
    f32: bool, f33: (), f34: bool, f35: (), f36: bool, f37: (), f38: bool, f39: (),
    f40: bool, f41: (), f42: bool, f43: (), f44: bool, f45: (), f46: bool, f47: (),
    f48: bool, f49: (), f50: bool, f51: (), f52: bool, f53: (), f54: bool, f55: (),
    f56: bool, f57: (), f58: bool, f59: (), f60: bool, f61: (), f62: bool, f63: (),
}

fn main() {
    assert_eq!(Large::LENGTH, 2 + 40 * 2);
    assert_eq!(Large::from_usize(3), Large::A0(true, (), Unit));
    let table: <Large as EnumArray<u8>>::Array = [0; 82];
    assert_eq!(table.len(), Large::LENGTH);
    assert_eq!(<Generic<bool>>::LENGTH, 40 * 2);
    assert_eq!(Generic::B0(true, Unit).into_usize(), 21);
    let wide = Wide::from_usize(5);
    assert_eq!((wide.first, wide.f0, wide.f2), (Some(true), true, false));
    assert_eq!(wide.into_usize(), 5);
    assert_eq!(Wide::LENGTH, 3 << 32);
    assert_eq!(Single::LENGTH, 1 << 40);
    assert_eq!(Single::from_usize(6).into_usize(), 6);
}
"#,
    },
    Case {
        // Past the small form's 22 unit variants: a type with `Drop` cannot
        // be cast to an integer, so only one that derives `Copy` where the
        // derive sees it (a later `#[derive]`) is.
        name: "unit_enums_with_drop",
        source: r#"
use quillon::Enum;
use std::sync::atomic::{AtomicUsize, Ordering};

macro_rules! unit_enums {
    ($($v:ident)*) => {
        #[derive(Enum, Debug, PartialEq)]
        pub enum Dropped { $($v,)* }

        #[derive(Enum, Clone, Copy, Debug, PartialEq)]
        pub enum Listed { $($v,)* }

        #[derive(Enum)]
        #[derive(Clone, Copy, Debug, PartialEq)]
        pub enum Later { $($v,)* }
    };
}
unit_enums!(A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 B0 B1 B2 B3 B4 B5 B6 B7 B8 B9 C0 C1 C2 C3 C4 C5 C6 C7 C8 C9);

static DROPS: AtomicUsize = AtomicUsize::new(0);

impl Drop for Dropped {
    fn drop(&mut self) {
        DROPS.fetch_add(1, Ordering::Relaxed);
    }
}

fn main() {
    assert_eq!(Dropped::LENGTH, 30);
    assert_eq!(Dropped::C9.into_usize(), 29);
    assert_eq!(Dropped::from_usize(12), Dropped::B2);
    assert!((0..30).all(|index| Dropped::from_usize(index).into_usize() == index));
    assert!(DROPS.load(Ordering::Relaxed) > 30);
    assert_eq!(Listed::B1.into_usize(), 11);
    assert_eq!(Later::from_usize(29), Later::C9);
    assert_eq!(Later::C8.into_usize(), 28);
}
"#,
    },
    Case {
        // The linear form reads its constant tables by index: clippy's
        // `missing_asserts_for_indexing` must find no index there.
        name: "linear_form_under_restriction_lints",
        source: r#"
#![warn(clippy::missing_asserts_for_indexing)]
use quillon::Enum;

macro_rules! wide {
    ($($v:ident)*) => {
        #[derive(Enum, Clone, Copy, Debug, PartialEq)]
        pub enum Wide { $($v(bool, bool),)* }
    };
}
wide!(A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 B0 B1 B2 B3 B4 B5 B6 B7 B8 B9 C0 C1 C2 C3 C4 C5 C6 C7 C8 C9);

fn main() {
    assert_eq!(Wide::LENGTH, 120);
    assert_eq!(Wide::from_usize(7), Wide::A1(true, true));
    assert_eq!(Wide::C9(false, true).into_usize(), 118);
}
"#,
    },
    Case {
        name: "generic_definitions",
        source: r#"
#![deny(warnings)]
use quillon::{Enum, EnumArray};
use std::marker::PhantomData;

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub enum E<T> { A(T), B }

#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub struct Marker<'a>(PhantomData<&'a ()>);

impl Enum for Marker<'_> {
    const LENGTH: usize = 1;
    fn from_usize(_: usize) -> Self { Marker(PhantomData) }
    fn into_usize(self) -> usize { 0 }
}

#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub struct Count<const N: usize>(pub usize);

impl<const N: usize> Enum for Count<N> {
    const LENGTH: usize = N;
    fn from_usize(value: usize) -> Self { Count(value) }
    fn into_usize(self) -> usize { self.0 }
}

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub struct Full<'a, T: Copy + 'a, const N: usize, U = bool>
where
    U: Copy,
{
    pub t: T,
    pub u: U,
    pub marker: Marker<'a>,
    pub count: Count<N>,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq)]
pub struct Holder { pub e: E<bool>, pub full: Full<'static, E<bool>, 2> }

fn main() {
    assert_eq!(E::<bool>::LENGTH, 3);
    assert_eq!(E::from_usize(1), E::A(true));
    assert_eq!(<Full<'static, bool, 3>>::LENGTH, 2 * 2 * 3);
    assert_eq!(Holder::LENGTH, 3 * (3 * 2 * 2));
    let table: <Holder as EnumArray<u8>>::Array = [0; 36];
    assert_eq!(table.len(), Holder::LENGTH);
}
"#,
    },
];

#[test]
fn user_crates_build_without_warnings_and_run() {
    let clippy = clippy_driver();
    if clippy.is_none() {
        println!("note: no clippy-driver, so the crates are not checked by clippy");
    }
    let failures: Vec<String> = CASES
        .iter()
        .filter_map(|case| check(case, clippy.as_ref()).err())
        .collect();
    assert!(failures.is_empty(), "{}", failures.join("\n\n"));
}

/// Past 1,024 variants with fields or fields, the linear form's arrays would
/// be taken by clippy's `large_stack_arrays` for locals of more than 16 KiB;
/// the tables of places of `Wide` and `Placed` take 16 KiB and more.
#[test]
fn large_definitions_add_no_clippy_finding() {
    let variants: Vec<String> = (0..2100).map(|i| format!("V{i}(bool)")).collect();
    let placed: Vec<String> = (0..2048).map(|i| format!("V{i}(bool)")).collect();
    let fields: Vec<String> = (0..1100).map(|i| format!("f{i}: ()")).collect();
    let source = format!(
        "#![deny(clippy::pedantic)]\nuse quillon::Enum;\n\
         #[derive(Enum, Clone, Copy)]\npub enum Wide {{ {} }}\n\
         #[derive(Enum, Clone, Copy, Debug, PartialEq)]\npub enum Placed {{ {} }}\n\
         #[derive(Enum, Clone, Copy)]\npub struct Long {{ {} }}\n\
         fn main() {{\n    assert_eq!(Wide::V2099(true).into_usize(), 4199);\n\
         \x20   assert_eq!(Placed::from_usize(4095), Placed::V2047(true));\n\
         \x20   assert_eq!(Long::LENGTH, 1);\n}}\n",
        variants.join(", "),
        placed.join(", "),
        fields.join(", ")
    );
    let case = Case {
        name: "large_definitions",
        source: Box::leak(source.into_boxed_str()),
    };
    let clippy = clippy_driver();
    if let Err(failure) = check(&case, clippy.as_ref()) {
        panic!("{failure}");
    }
}

fn check(case: &Case, clippy: Option<&OsString>) -> Result<(), String> {
    let dir = Path::new(env!("CARGO_TARGET_TMPDIR")).join("user_crates");
    fs::create_dir_all(&dir).expect("directory for the user crates");
    let source = dir.join(format!("{}.rs", case.name));
    fs::write(&source, case.source).expect("writing a user crate");

    let out = format!("user_crates/{}", case.name);
    let mut build = rustc::crate_command(rustc::rustc(), &source, &out);
    build.args(["--crate-type", "bin", "-D", "warnings"]);
    succeeds(case, "rustc", &mut build)?;
    let exe: PathBuf = Path::new(env!("CARGO_TARGET_TMPDIR"))
        .join(&out)
        .join(case.name);
    succeeds(case, "the program", &mut Command::new(exe))?;

    if let Some(clippy) = clippy {
        let mut lint = rustc::crate_command(clippy.clone(), &source, &format!("{out}-clippy"));
        lint.args(["--crate-type", "bin", "--emit", "metadata"])
            .args(["-D", "warnings", "-W", "clippy::pedantic"]);
        succeeds(case, "clippy", &mut lint)?;
    }
    Ok(())
}

/// Runs `command`, which must succeed and print nothing on stderr.
fn succeeds(case: &Case, what: &str, command: &mut Command) -> Result<(), String> {
    let output: Output = command
        .output()
        .map_err(|error| format!("{}: cannot run {what}: {error}", case.name))?;
    let stderr = String::from_utf8_lossy(&output.stderr);
    if output.status.success() && stderr.trim().is_empty() {
        Ok(())
    } else {
        Err(format!("{}: {what} failed:\n{stderr}", case.name))
    }
}

fn clippy_driver() -> Option<OsString> {
    let program = env::var_os("CLIPPY_DRIVER").unwrap_or_else(|| OsString::from("clippy-driver"));
    let found = Command::new(&program)
        .arg("--version")
        .output()
        .is_ok_and(|output| output.status.success());
    found.then_some(program)
}
