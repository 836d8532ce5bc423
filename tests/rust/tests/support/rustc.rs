//! Runs rustc on a file against the crates cargo built for the test: the
//! rlib of `quillon` and the dylib of `quillon_derive`, found beside the test
//! binary (the crate's dev-dependencies make sure both exist).

// Each test crate includes this module and uses a part of it.
#![allow(dead_code)]

use std::env;
use std::ffi::OsString;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Command, Output};
use std::time::SystemTime;

/// The error rustc prints for a derived union.
pub const UNION_ERROR: &str = "error: #[derive(Enum)] is only defined for enums and structs";

/// Compiles `source` as a 2021 library crate, metadata only, with
/// `quillon` and `quillon_derive` as extern crates. `out` names the
/// directory under the target's temporary directory that receives the
/// metadata. Returns what rustc printed.
pub fn compile(source: &Path, out: &str) -> String {
    let output: Output = command(source, out)
        .output()
        .unwrap_or_else(|error| panic!("cannot run rustc: {error}"));
    String::from_utf8_lossy(&output.stderr).into_owned()
}

/// The rustc command that `compile` runs. It runs in `source`'s directory,
/// so that locations in its messages read `file.rs:line:column`.
pub fn command(source: &Path, out: &str) -> Command {
    let mut command = crate_command(rustc(), source, out);
    command.args(["--crate-type", "lib", "--emit", "metadata"]);
    command
}

/// Builds `source` as a program, unoptimised and without debug information,
/// runs it and returns what it printed to stdout. Panics with rustc's or the
/// program's messages when either fails.
pub fn run_program(source: &Path, out: &str) -> String {
    let program = Path::new(env!("CARGO_TARGET_TMPDIR"))
        .join(out)
        .join("program");
    let built = crate_command(rustc(), source, out)
        .args([
            "--crate-type",
            "bin",
            "--crate-name",
            "program",
            "-C",
            "debuginfo=0",
        ])
        .output()
        .unwrap_or_else(|error| panic!("cannot run rustc: {error}"));
    assert!(
        built.status.success(),
        "rustc failed:\n{}",
        String::from_utf8_lossy(&built.stderr)
    );
    let ran = Command::new(&program)
        .output()
        .unwrap_or_else(|error| panic!("cannot run {}: {error}", program.display()));
    assert!(
        ran.status.success(),
        "the program failed:\n{}",
        String::from_utf8_lossy(&ran.stderr)
    );
    String::from_utf8_lossy(&ran.stdout).into_owned()
}

/// `program` (rustc, or a driver that takes rustc's arguments such as
/// `clippy-driver`) on `source`, set up like `command` but for the crate
/// type and the output, which the caller adds.
pub fn crate_command(program: OsString, source: &Path, out: &str) -> Command {
    let quillon = newest(&deps_dir(), "libquillon-", ".rlib");
    crate_command_against(program, source, out, &quillon)
}

/// `crate_command` with `quillon` taken from the rlib at `quillon`.
pub fn crate_command_against(
    program: OsString,
    source: &Path,
    out: &str,
    quillon: &Path,
) -> Command {
    let deps = deps_dir();
    let derive_prefix = format!("{}quillon_derive-", env::consts::DLL_PREFIX);
    let quillon_derive = newest(&deps, &derive_prefix, env::consts::DLL_SUFFIX);
    let out_dir = Path::new(env!("CARGO_TARGET_TMPDIR")).join(out);
    fs::create_dir_all(&out_dir).expect("output directory for rustc");
    let mut command = Command::new(program);
    command
        .current_dir(source.parent().expect("the source's directory"))
        .arg(source.file_name().expect("the source's file name"))
        .args(["--edition", "2021", "--color", "never"])
        .arg("--out-dir")
        .arg(&out_dir)
        .arg("-L")
        .arg(joined("dependency=", &deps))
        .arg("--extern")
        .arg(joined("quillon=", quillon))
        .arg("--extern")
        .arg(joined("quillon_derive=", &quillon_derive))
        .env_remove("RUSTFLAGS");
    command
}

/// The runtime crate built again by rustc with `flags`, its derive the one
/// cargo built, into `out` under the target's temporary directory: the path
/// of its rlib.
pub fn runtime_built_with(flags: &[&str], out: &str) -> PathBuf {
    let deps = deps_dir();
    let derive_prefix = format!("{}quillon_derive-", env::consts::DLL_PREFIX);
    let quillon_derive = newest(&deps, &derive_prefix, env::consts::DLL_SUFFIX);
    let out_dir = Path::new(env!("CARGO_TARGET_TMPDIR")).join(out);
    fs::create_dir_all(&out_dir).expect("output directory for rustc");
    let lib = Path::new(env!("CARGO_MANIFEST_DIR")).join("../../quillon/src/lib.rs");
    let built = Command::new(rustc())
        .arg(lib)
        .args([
            "--crate-name",
            "quillon",
            "--crate-type",
            "rlib",
            "--edition",
            "2021",
        ])
        .args(["--cfg", "feature=\"derive\"", "--cfg", "feature=\"alloc\""])
        .args(flags)
        .arg("--out-dir")
        .arg(&out_dir)
        .arg("-L")
        .arg(joined("dependency=", &deps))
        .arg("--extern")
        .arg(joined("quillon_derive=", &quillon_derive))
        .env_remove("RUSTFLAGS")
        .output()
        .unwrap_or_else(|error| panic!("cannot run rustc: {error}"));
    assert!(
        built.status.success(),
        "building the runtime failed:\n{}",
        String::from_utf8_lossy(&built.stderr)
    );
    out_dir.join("libquillon.rlib")
}

/// The compiler the tests run: `RUSTC`, else `rustc` from the `PATH`.
pub fn rustc() -> OsString {
    env::var_os("RUSTC").unwrap_or_else(|| OsString::from("rustc"))
}

/// Lines of rustc's output that tell of a failure of the derive itself
/// rather than of the code it was given or produced.
pub fn derive_failures(stderr: &str) -> Vec<&str> {
    stderr
        .lines()
        .filter(|line| {
            line.contains("proc-macro derive panicked") || line.contains("internal compiler error")
        })
        .collect()
}

fn deps_dir() -> PathBuf {
    let exe = env::current_exe().expect("path of the test binary");
    exe.parent()
        .expect("the test binary's directory")
        .to_path_buf()
}

/// Several builds of a crate may sit in `dir`; the newest is the one cargo
/// just checked.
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

fn joined(prefix: &str, path: &Path) -> OsString {
    let mut arg = OsString::from(prefix);
    arg.push(path);
    arg
}
