//! Compiles the C++ core of the derive into a static library and links it.
//!
//! The derive runs inside the compiler on the host, so every setting is
//! looked up for the host triple: `CXX`, `CXXFLAGS`, `CXXSTDLIB` and `AR`,
//! each first as `<VAR>_<host>`, then `<VAR>_<host with underscores>`, then
//! `HOST_<VAR>`, then `<VAR>`.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Child, Command, Output, Stdio};

/// The core's directories under `src/`, grouped into the translation units
/// the core is compiled as. Each group becomes one generated file that
/// `#include`s every `.cpp` of its directories: in C++20 mode the standard
/// headers cost about a second of front end per unit, more than most of the
/// core's files, so one unit per file spent two thirds of the build on them.
/// Measured, one unit compiles in the least CPU; two of about equal cost (the
/// parser, and everything else) compiled in parallel take a third less wall
/// time for about a quarter more CPU, and more units gain no wall time until
/// the parser itself is split.
const UNITS: &[&[&str]] = &[
    &["parse"],
    &["tokens", "lib", "derive_enum", "derive_struct", "abi"],
];

/// Optimisation of the core, measured with the two units: -O0 saves a tenth
/// of the compile and runs the core 6 to 13 times slower; -Og saves a fifth
/// but runs it 15-40% slower, a cost every expansion pays again; -O2 takes
/// 30% more CPU to compile and runs no faster.
const OPT_LEVEL: &str = "-O1";

const LIBRARY: &str = "quillon_core";

fn main() {
    let manifest_dir =
        PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    let host = env::var("HOST").expect("HOST");
    let settings = Settings::read(&host);

    let src = manifest_dir.join("src");
    let units: Vec<PathBuf> = UNITS
        .iter()
        .enumerate()
        .filter_map(|(index, dirs)| {
            write_unit(&src, dirs, &out_dir.join(format!("core_{index}.cpp")))
        })
        .collect();
    let objects = compile_all(&settings, &src, &units);
    // The bridge's crate hash follows the core's sources through this
    // digest, so that rustc never pairs a dependent with a stale build of
    // the derive that differs only in its C++.
    println!(
        "cargo:rustc-env=QUILLON_CORE_DIGEST={:016x}",
        core_digest(&src)
    );
    archive(
        &settings,
        &objects,
        &out_dir.join(format!("lib{LIBRARY}.a")),
    );

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static={LIBRARY}");
    if !settings.stdlib.is_empty() {
        println!("cargo:rustc-link-lib={}", settings.stdlib);
    }
}

/// The tools and flags for the host, from the environment.
struct Settings {
    compiler: Vec<String>,
    flags: Vec<String>,
    stdlib: String,
    archiver: Vec<String>,
}

impl Settings {
    fn read(host: &str) -> Settings {
        let compiler = words(host_var(host, "CXX").as_deref().unwrap_or("c++"));
        let archiver = words(host_var(host, "AR").as_deref().unwrap_or("ar"));
        let flags = words(host_var(host, "CXXFLAGS").as_deref().unwrap_or(""));
        let stdlib = host_var(host, "CXXSTDLIB").unwrap_or_else(|| default_stdlib(host).to_owned());
        if compiler.is_empty() || archiver.is_empty() {
            panic!("CXX and AR must name a program when they are set");
        }
        Settings {
            compiler,
            flags,
            stdlib: stdlib.trim().to_owned(),
            archiver,
        }
    }
}

/// The first of the host-specific spellings of `name` that is set.
fn host_var(host: &str, name: &str) -> Option<String> {
    let candidates = [
        format!("{name}_{host}"),
        format!("{name}_{}", host.replace('-', "_")),
        format!("HOST_{name}"),
        name.to_owned(),
    ];
    for candidate in &candidates {
        println!("cargo:rerun-if-env-changed={candidate}");
    }
    candidates
        .iter()
        .find_map(|candidate| env::var(candidate).ok())
}

fn words(text: &str) -> Vec<String> {
    text.split_whitespace().map(str::to_owned).collect()
}

/// The C++ runtime the platform's compiler links by default.
fn default_stdlib(host: &str) -> &'static str {
    let llvm_runtime = ["apple", "freebsd", "openbsd", "netbsd", "dragonfly"];
    if llvm_runtime.iter().any(|os| host.contains(os)) {
        "c++"
    } else {
        "stdc++"
    }
}

/// An FNV-1a hash of every source and header of the core, in sorted order.
fn core_digest(src: &Path) -> u64 {
    let mut files: Vec<PathBuf> = UNITS
        .iter()
        .flat_map(|dirs| dirs.iter())
        .flat_map(|dir| fs::read_dir(src.join(dir)).into_iter().flatten())
        .filter_map(|entry| entry.ok().map(|entry| entry.path()))
        .filter(|path| {
            matches!(
                path.extension().and_then(|extension| extension.to_str()),
                Some("cpp" | "h")
            )
        })
        .collect();
    files.sort();
    let mut hash: u64 = 0xcbf2_9ce4_8422_2325;
    for file in files {
        let bytes =
            fs::read(&file).unwrap_or_else(|error| panic!("reading {}: {error}", file.display()));
        let name = file
            .file_name()
            .unwrap_or_default()
            .to_string_lossy()
            .into_owned();
        for byte in name.bytes().chain(bytes) {
            hash = (hash ^ u64::from(byte)).wrapping_mul(0x0100_0000_01b3);
        }
    }
    hash
}

/// Every `.cpp` of `dirs`, sorted so builds are repeatable. Headers are
/// only watched: a change to one recompiles everything.
fn core_files(src: &Path, dirs: &[&str]) -> Vec<PathBuf> {
    let mut sources = Vec::new();
    for dir in dirs {
        let dir = src.join(dir);
        println!("cargo:rerun-if-changed={}", dir.display());
        let entries =
            fs::read_dir(&dir).unwrap_or_else(|error| panic!("reading {}: {error}", dir.display()));
        for entry in entries {
            let path = entry.expect("directory entry").path();
            match path.extension().and_then(|extension| extension.to_str()) {
                Some("cpp") => {
                    println!("cargo:rerun-if-changed={}", path.display());
                    sources.push(path);
                }
                Some("h") => println!("cargo:rerun-if-changed={}", path.display()),
                _ => {}
            }
        }
    }
    sources.sort();
    sources
}

/// Writes the unity file of `dirs` to `unit`, one `#include` of each source
/// by absolute path; `None` if the directories hold no source.
fn write_unit(src: &Path, dirs: &[&str], unit: &Path) -> Option<PathBuf> {
    let sources = core_files(src, dirs);
    if sources.is_empty() {
        return None;
    }
    let mut text = String::new();
    for source in &sources {
        let path = source.to_str().filter(|path| !path.contains(['"', '\n']));
        let Some(path) = path else {
            panic!("{} cannot be named in an #include", source.display());
        };
        text.push_str(&format!("#include \"{path}\"\n"));
    }
    fs::write(unit, text).unwrap_or_else(|error| panic!("writing {}: {error}", unit.display()));
    Some(unit.to_owned())
}

/// Compiles the units in parallel, one compiler each, and returns their
/// objects. Any failure prints the compiler's output.
fn compile_all(settings: &Settings, src: &Path, units: &[PathBuf]) -> Vec<PathBuf> {
    let objects: Vec<PathBuf> = units.iter().map(|unit| unit.with_extension("o")).collect();
    let compilers: Vec<_> = units
        .iter()
        .zip(&objects)
        .map(|(unit, object)| (unit, spawn_compiler(settings, src, unit, object)))
        .collect();
    let failures: Vec<String> = compilers
        .into_iter()
        .filter_map(|(unit, compiler)| {
            finish(compiler)
                .err()
                .map(|output| format!("error compiling {}:\n{output}", unit.display()))
        })
        .collect();
    if !failures.is_empty() {
        for report in &failures {
            eprintln!("{report}");
        }
        panic!(
            "compiling the C++ core failed for {} of {} units (output above)",
            failures.len(),
            units.len()
        );
    }
    objects
}

fn spawn_compiler(
    settings: &Settings,
    src: &Path,
    unit: &Path,
    object: &Path,
) -> Result<(Child, String), String> {
    let mut command = Command::new(&settings.compiler[0]);
    command
        .args(&settings.compiler[1..])
        .args(["-std=c++20", "-fPIC", OPT_LEVEL, "-DNDEBUG"])
        .arg("-I")
        .arg(src)
        .args(&settings.flags)
        .arg("-c")
        .arg(unit)
        .arg("-o")
        .arg(object)
        .stdout(Stdio::piped())
        .stderr(Stdio::piped());
    let line = format!("{command:?}");
    match command.spawn() {
        Ok(child) => Ok((child, line)),
        Err(error) => Err(format!("{line} could not be started: {error}")),
    }
}

fn archive(settings: &Settings, objects: &[PathBuf], library: &Path) {
    // `ar` adds to an existing archive; start afresh so removed sources leave.
    let _ = fs::remove_file(library);
    let mut command = Command::new(&settings.archiver[0]);
    command
        .args(&settings.archiver[1..])
        .arg("crs")
        .arg(library)
        .args(objects);
    if let Err(output) = run(&mut command) {
        panic!("archiving the C++ core failed:\n{output}");
    }
}

/// Runs `command`; on failure returns the command line and its output.
fn run(command: &mut Command) -> Result<(), String> {
    let line = format!("{command:?}");
    match command.output() {
        Ok(output) => check(&line, output),
        Err(error) => Err(format!("{line} could not be started: {error}")),
    }
}

/// Waits for a spawned command; on failure returns its command line and
/// output.
fn finish(spawned: Result<(Child, String), String>) -> Result<(), String> {
    let (child, line) = spawned?;
    match child.wait_with_output() {
        Ok(output) => check(&line, output),
        Err(error) => Err(format!("{line} could not be waited for: {error}")),
    }
}

fn check(line: &str, output: Output) -> Result<(), String> {
    if output.status.success() {
        return Ok(());
    }
    Err(format!(
        "{line} exited with {}\n{}{}",
        output.status,
        String::from_utf8_lossy(&output.stdout),
        String::from_utf8_lossy(&output.stderr)
    ))
}
