//! A type with more values than `usize` holds cannot be numbered: wherever
//! its numbering is used, the build stops, in either form of the derive,
//! for a generic definition's instantiation too, and for the runtime's own
//! tuples and arrays. The runtime is built here without overflow checks and
//! with them, as a release and a debug profile build it, and the user crate
//! without them too: the stop must not depend on either.

#[path = "support/rustc.rs"]
mod rustc;

use std::fs;
use std::path::Path;

struct Case {
    name: &'static str,
    source: &'static str,
    // What the error says, where a case has its own words; else any of
    // `STOPS`.
    stop: &'static str,
}

const CASES: &[Case] = &[
    Case {
        // 2^64 values in one variant of the linear form.
        name: "linear_enum_variant",
        source: "#[derive(Enum, Clone, Copy)]\n\
                 enum E { A(u16, u16, u16, u16), B(bool), C, D, F, G, H, I, J, K }\n\
                 fn main() { println!(\"{}\", E::A(0, 0, 0, 1).into_usize()); }",
        stop: "",
    },
    Case {
        // Two variants of 2^63 values each: the sum overflows.
        name: "linear_enum_sum",
        source: "#[derive(Enum, Clone, Copy)]\n\
                 enum E { A([bool; 63]), B([bool; 63]), C, D, F }\n\
                 fn main() { println!(\"{}\", E::C.into_usize()); }",
        stop: "",
    },
    Case {
        name: "linear_struct",
        source: "#[derive(Enum, Clone, Copy)]\n\
                 struct S { a: u16, b: u16, c: u16, d: u16, e: bool }\n\
                 fn main() { println!(\"{}\", S { a: 0, b: 0, c: 0, d: 0, e: true }.into_usize()); }",
        stop: "",
    },
    Case {
        name: "small_struct",
        source: "#[derive(Enum, Clone, Copy)]\n\
                 struct S { a: u16, b: u16, c: u16, d: u16 }\n\
                 fn main() { println!(\"{}\", S { a: 0, b: 0, c: 0, d: 1 }.into_usize()); }",
        stop: "",
    },
    Case {
        name: "generic_linear_struct",
        source: "#[derive(Enum, Clone, Copy)]\n\
                 struct G<T> { a: T, b: T, c: T, d: T, e: bool }\n\
                 fn main() { println!(\"{}\", G { a: 0u16, b: 0, c: 0, d: 0, e: true }.into_usize()); }",
        stop: "",
    },
    Case {
        name: "generic_small_struct",
        source: "#[derive(Enum, Clone, Copy)]\n\
                 struct G<T> { a: T, b: T, c: T, d: T }\n\
                 fn main() { println!(\"{}\", G { a: 0u16, b: 0, c: 0, d: 1 }.into_usize()); }",
        stop: "",
    },
    Case {
        name: "generic_small_enum_from_usize",
        source: "#[derive(Enum, Clone, Copy)]\n\
                 enum G<T> { A(T, T, T, T), B }\n\
                 fn main() { let _ = G::<u16>::from_usize(1); }",
        stop: "",
    },
    Case {
        name: "runtime_array",
        source: "fn main() { println!(\"{}\", [1u8; 8].into_usize()); }",
        stop: "the values of an array `[T; N]` outnumber `usize`",
    },
    Case {
        name: "runtime_tuple",
        source: "fn main() { println!(\"{}\", (1u16, 1u16, 1u16, 1u16).into_usize()); }",
        stop: "the values of a tuple outnumber `usize`",
    },
];

// Up to 2^63 values is no overflow: the last value gets the last index.
const LARGEST: &str = "#[derive(Enum, Clone, Copy)]\n\
    struct W { a: u16, b: u16, c: u16, d: u8, e: [bool; 7] }\n\
    #[derive(Enum, Clone, Copy)]\n\
    enum E { A([bool; 62]), B([bool; 62]), C }\n\
    fn main() {\n\
        let last = W { a: u16::MAX, b: u16::MAX, c: u16::MAX, d: u8::MAX, e: [true; 7] };\n\
        println!(\"{} {} {}\", last.into_usize(), E::C.into_usize(), [true; 63].into_usize());\n\
    }";

const STOPS: [&str; 3] = [
    "the type has more values than a `usize` can number",
    "which would overflow",
    "the values of an array `[T; N]` outnumber `usize`",
];

fn write(name: &str, body: &str) -> std::path::PathBuf {
    let dir = Path::new(env!("CARGO_TARGET_TMPDIR")).join("length_overflow");
    fs::create_dir_all(&dir).expect("directory for the cases");
    let source = dir.join(format!("{name}.rs"));
    fs::write(&source, format!("use quillon::Enum;\n{body}\n")).expect("writing a case");
    source
}

#[test]
#[cfg(target_pointer_width = "64")]
fn more_values_than_a_usize_stop_the_build_in_every_profile() {
    let mut failures = Vec::new();
    for (profile, checks) in [("release", "off"), ("debug", "on")] {
        let flag = format!("overflow-checks={checks}");
        let runtime = rustc::runtime_built_with(&["-C", &flag, "-C", "opt-level=1"], profile);
        for case in CASES {
            let out = format!("length_overflow/{profile}/{}", case.name);
            let output = rustc::crate_command_against(
                rustc::rustc(),
                &write(case.name, case.source),
                &out,
                &runtime,
            )
            .args(["--crate-type", "bin", "-C", &flag, "-C", "opt-level=1"])
            .output()
            .expect("running rustc");
            let stderr = String::from_utf8_lossy(&output.stderr);
            let says_why = match case.stop {
                "" => STOPS.iter().any(|stop| stderr.contains(stop)),
                stop => stderr.contains(stop),
            };
            if output.status.success() || !says_why {
                failures.push(format!(
                    "{profile} {}: the build did not stop:\n{stderr}",
                    case.name
                ));
            }
        }
        let out = format!("length_overflow/{profile}/largest");
        let program = Path::new(env!("CARGO_TARGET_TMPDIR"))
            .join(&out)
            .join("largest");
        let built = rustc::crate_command_against(
            rustc::rustc(),
            &write("largest", LARGEST),
            &out,
            &runtime,
        )
        .args(["--crate-type", "bin", "-C", &flag])
        .output()
        .expect("running rustc");
        assert!(
            built.status.success(),
            "{}",
            String::from_utf8_lossy(&built.stderr)
        );
        let ran = std::process::Command::new(program)
            .output()
            .expect("running the program");
        assert_eq!(
            String::from_utf8_lossy(&ran.stdout).trim(),
            format!("{} {} {}", (1u64 << 63) - 1, 1u64 << 63, (1u64 << 63) - 1),
            "{profile}"
        );
    }
    assert!(failures.is_empty(), "{}", failures.join("\n\n"));
}
