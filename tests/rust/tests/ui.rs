//! Compile-fail cases, compiled by rustc against the crates cargo built.
//!
//! Each `ui/<family>/<case>.rs` must fail to compile, and every line of its
//! `<case>.stderr` must appear, in order, among the lines rustc prints
//! (compared with surrounding whitespace trimmed). The expectations hold
//! only what matters, the messages and their `file:line:col`, so that the
//! rest of the compiler's wording may change between versions. rustc runs
//! in the case's directory, so locations read `case.rs:line:col`.

use std::env;
use std::ffi::OsString;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;
use std::time::SystemTime;

#[test]
fn compile_fail_cases() {
    let artifacts = Artifacts::find();
    let cases = ui_cases(&Path::new(env!("CARGO_MANIFEST_DIR")).join("ui"));
    assert!(!cases.is_empty(), "no compile-fail cases found");
    let failures: Vec<String> = cases
        .iter()
        .filter_map(|case| check(&artifacts, case).err())
        .collect();
    assert!(
        failures.is_empty(),
        "{} of {} cases failed:\n\n{}",
        failures.len(),
        cases.len(),
        failures.join("\n\n")
    );
}

/// The rlib of `quillon` and the dylib of `quillon_derive` that cargo built
/// for this test, found beside the test binary (the crate's dev-dependencies
/// make sure both exist). Several builds of a crate may sit there; the
/// newest is the one cargo just checked.
struct Artifacts {
    deps: PathBuf,
    quillon: PathBuf,
    quillon_derive: PathBuf,
}

impl Artifacts {
    fn find() -> Artifacts {
        let exe = env::current_exe().expect("path of the test binary");
        let deps = exe
            .parent()
            .expect("the test binary's directory")
            .to_path_buf();
        let derive_suffix = format!("{}quillon_derive-", env::consts::DLL_PREFIX);
        let quillon = newest(&deps, "libquillon-", ".rlib");
        let quillon_derive = newest(&deps, &derive_suffix, env::consts::DLL_SUFFIX);
        Artifacts {
            deps,
            quillon,
            quillon_derive,
        }
    }
}

fn newest(dir: &Path, prefix: &str, suffix: &str) -> PathBuf {
    let entries =
        fs::read_dir(dir).unwrap_or_else(|error| panic!("reading {}: {error}", dir.display()));
    entries
        .filter_map(Result::ok)
        .filter(|entry| {
            let name = entry.file_name();
            let name = name.to_string_lossy();
            name.starts_with(prefix) && name.ends_with(suffix)
        })
        .max_by_key(|entry| {
            entry
                .metadata()
                .and_then(|meta| meta.modified())
                .unwrap_or(SystemTime::UNIX_EPOCH)
        })
        .map(|entry| entry.path())
        .unwrap_or_else(|| panic!("no {prefix}*{suffix} in {}", dir.display()))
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
fn check(artifacts: &Artifacts, case: &Path) -> Result<(), String> {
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

    let output = rustc(artifacts, case)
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

fn rustc(artifacts: &Artifacts, case: &Path) -> Command {
    let out_dir = Path::new(env!("CARGO_TARGET_TMPDIR"))
        .join("ui")
        .join(case.file_stem().expect("case name"));
    fs::create_dir_all(&out_dir).expect("output directory for rustc");
    let mut command = Command::new(env::var_os("RUSTC").unwrap_or_else(|| OsString::from("rustc")));
    command
        .current_dir(case.parent().expect("case directory"))
        .arg(case.file_name().expect("case file"))
        .args([
            "--edition",
            "2021",
            "--crate-type",
            "lib",
            "--emit",
            "metadata",
            "--color",
            "never",
        ])
        .arg("--out-dir")
        .arg(&out_dir)
        .arg("-L")
        .arg(extern_dir(&artifacts.deps))
        .arg("--extern")
        .arg(extern_arg("quillon", &artifacts.quillon))
        .arg("--extern")
        .arg(extern_arg("quillon_derive", &artifacts.quillon_derive))
        .env_remove("RUSTFLAGS");
    command
}

fn extern_dir(deps: &Path) -> OsString {
    let mut arg = OsString::from("dependency=");
    arg.push(deps);
    arg
}

fn extern_arg(name: &str, path: &Path) -> OsString {
    let mut arg = OsString::from(format!("{name}="));
    arg.push(path);
    arg
}
