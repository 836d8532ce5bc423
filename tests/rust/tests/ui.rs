//! Compile-fail cases, compiled by rustc against the crates cargo built.
//!
//! Each `ui/<family>/<case>.rs` must fail to compile, and every line of its
//! `<case>.stderr` must appear, in order, among the lines rustc prints
//! (compared with surrounding whitespace trimmed). The expectations hold
//! only what matters, the messages and their `file:line:col`, so that the
//! rest of the compiler's wording may change between versions. rustc runs
//! in the case's directory, so locations read `case.rs:line:col`.
//! `QUILLON_UI=<text>` runs only the cases whose path under `ui/` holds
//! that text (`QUILLON_UI=union/`).

#[path = "support/rustc.rs"]
mod rustc;

use std::fs;
use std::path::{Path, PathBuf};

#[test]
fn compile_fail_cases() {
    let ui = Path::new(env!("CARGO_MANIFEST_DIR")).join("ui");
    let mut cases = ui_cases(&ui);
    if let Some(filter) = std::env::var_os("QUILLON_UI") {
        let filter = filter.to_string_lossy().into_owned();
        cases.retain(|case| {
            let path = case.strip_prefix(&ui).unwrap_or(case);
            path.to_string_lossy().contains(filter.as_str())
        });
    }
    assert!(!cases.is_empty(), "no compile-fail cases found");
    let failures: Vec<String> = cases.iter().filter_map(|case| check(case).err()).collect();
    assert!(
        failures.is_empty(),
        "{} of {} cases failed:\n\n{}",
        failures.len(),
        cases.len(),
        failures.join("\n\n")
    );
}

/// Every `ui/<family>/<case>.rs`, sorted.
fn ui_cases(ui: &Path) -> Vec<PathBuf> {
    let mut cases = Vec::new();
    for family in fs::read_dir(ui)
        .expect("ui directory")
        .filter_map(Result::ok)
    {
        if !family.path().is_dir() {
            continue;
        }
        for file in fs::read_dir(family.path())
            .expect("ui family")
            .filter_map(Result::ok)
        {
            if file
                .path()
                .extension()
                .is_some_and(|extension| extension == "rs")
            {
                cases.push(file.path());
            }
        }
    }
    cases.sort();
    cases
}

/// Compiles one case and compares its output with the expectation.
fn check(case: &Path) -> Result<(), String> {
    let name = case
        .strip_prefix(env!("CARGO_MANIFEST_DIR"))
        .unwrap_or(case)
        .display()
        .to_string();
    let expectation = case.with_extension("stderr");
    let expected = fs::read_to_string(&expectation)
        .map_err(|error| format!("{name}: cannot read {}: {error}", expectation.display()))?;
    let expected: Vec<&str> = expected
        .lines()
        .map(str::trim)
        .filter(|line| !line.is_empty())
        .collect();
    if expected.is_empty() {
        return Err(format!("{name}: the expectation is empty"));
    }

    let out = Path::new("ui").join(case.file_stem().expect("case name"));
    let output = rustc::command(case, &out.to_string_lossy())
        .output()
        .map_err(|error| format!("{name}: cannot run rustc: {error}"))?;
    let stderr = String::from_utf8_lossy(&output.stderr);
    if output.status.success() {
        return Err(format!("{name}: compiled, but must fail\n{stderr}"));
    }
    match first_missing(&expected, &stderr) {
        None => Ok(()),
        Some(line) => Err(format!(
            "{name}: expected line not found (in order): {line}\n--- rustc printed:\n{stderr}"
        )),
    }
}

/// The first expected line that does not follow the previous ones.
fn first_missing<'a>(expected: &[&'a str], actual: &str) -> Option<&'a str> {
    let mut actual = actual.lines().map(str::trim);
    expected
        .iter()
        .copied()
        .find(|line| !actual.any(|printed| printed == *line))
}
