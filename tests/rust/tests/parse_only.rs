//! Definitions that rustc parses and hands to the derive, to refuse them
//! only later: generic types that do not type-check, forms that its checks
//! after expansion reject, and syntax behind feature gates
//! (`parse_only/forms.rs`). Whatever the compiler says about them
//! afterwards, the derive must not be what fails.
//!
//! The crate stops after expansion (a macro that expands forever reaches
//! the recursion limit), so every error printed comes from parsing or
//! expanding: there must be none but the union's and the recursion
//! limit's.

#[path = "support/rustc.rs"]
mod rustc;

use std::fs;
use std::path::Path;

#[test]
fn derive_accepts_what_the_compiler_hands_it() {
    let forms = Path::new(env!("CARGO_MANIFEST_DIR"))
        .join("parse_only/forms.rs")
        .canonicalize()
        .expect("the forms file");
    let crate_root = Path::new(env!("CARGO_TARGET_TMPDIR")).join("parse_only_crate.rs");
    fs::write(
        &crate_root,
        format!(
            "include!({:?});\n\
             macro_rules! expand_forever {{ () => {{ expand_forever!(); }} }}\n\
             expand_forever!();\n",
            forms.display().to_string()
        ),
    )
    .expect("writing the crate root");

    let stderr = rustc::compile(&crate_root, "parse_only");
    let failures = rustc::derive_failures(&stderr);
    assert!(failures.is_empty(), "failed expansions:\n{stderr}");
    let errors: Vec<&str> = stderr
        .lines()
        .filter(|line| line.starts_with("error"))
        .collect();
    assert_eq!(
        errors,
        [
            rustc::UNION_ERROR,
            "error: recursion limit reached while expanding `expand_forever!`",
            "error: aborting due to 2 previous errors",
        ],
        "rustc printed:\n{stderr}"
    );
}

/// A field type nested far deeper than any limit of the derive's own, as
/// deep as rustc's parser goes with room to spare (its stack gives out near
/// 4,000 levels of `Option<..>`): the derive expands it.
#[test]
fn deeply_nested_field_types_expand() {
    let depth = 2_000;
    let deep = format!("{}bool{}", "Option<".repeat(depth), ">".repeat(depth));
    let crate_root = Path::new(env!("CARGO_TARGET_TMPDIR")).join("deep_type_crate.rs");
    fs::write(
        &crate_root,
        format!(
            "#[derive(quillon::Enum)]\n\
             pub struct Deep({deep}, [{deep}; 1]);\n\
             macro_rules! expand_forever {{ () => {{ expand_forever!(); }} }}\n\
             expand_forever!();\n"
        ),
    )
    .expect("writing the crate root");
    let stderr = rustc::compile(&crate_root, "deep_type");
    assert!(
        rustc::derive_failures(&stderr).is_empty(),
        "failed expansion:\n{stderr}"
    );
    assert!(
        stderr.contains("recursion limit reached"),
        "rustc printed:\n{stderr}"
    );
}
