//! Compiles the C++ core of the derive into a static library and links it.
//!
//! The derive runs inside the compiler on the host, so every setting is
//! looked up for the host triple: `CXX`, `CXXFLAGS`, `CXXSTDLIB` and `AR`,
//! each first as `<VAR>_<host>`, then `<VAR>_<host with underscores>`, then
//! `HOST_<VAR>`, then `<VAR>`.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::Mutex;
use std::thread;

/// The core's directories under `src/`; every `.cpp` in them is compiled.
const CORE_DIRS: &[&str] = &[
    "tokens",
    "parse",
    "lib",
    "derive_enum",
    "derive_struct",
    "abi",
];

/// Optimisation of the core. Measured on this crate: compiling the core
/// costs about the same CPU at every level (headers dominate; -O0 saves
/// about a tenth), while -O0 runs the core 3 to 8 times slower than -O1 on
/// large enums. -O2 ran no faster than -O1 and compiled no faster.
const OPT_LEVEL: &str = "-O1";

const LIBRARY: &str = "quillon_core";

fn main() {
    let manifest_dir =
        PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    let host = env::var("HOST").expect("HOST");
    let settings = Settings::read(&host);

    let src = manifest_dir.join("src");
    let sources = core_files(&src);
    let objects = compile_all(&settings, &src, &sources, &out_dir);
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

/// Every `.cpp` of the core's directories, sorted so builds are repeatable.
/// Headers are only watched: a change to one recompiles everything.
fn core_files(src: &Path) -> Vec<PathBuf> {
    let mut sources = Vec::new();
    for dir in CORE_DIRS {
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

/// Compiles the sources on as many threads as the machine offers and returns
/// the objects in source order. Any failure prints the compiler's output.
fn compile_all(
    settings: &Settings,
    src: &Path,
    sources: &[PathBuf],
    out_dir: &Path,
) -> Vec<PathBuf> {
    let objects: Vec<PathBuf> = sources
        .iter()
        .map(|source| object_path(src, source, out_dir))
        .collect();
    let threads = thread::available_parallelism()
        .map_or(1, |n| n.get())
        .min(sources.len())
        .max(1);
    let next = AtomicUsize::new(0);
    let failures = Mutex::new(Vec::new());
    thread::scope(|scope| {
        for _ in 0..threads {
            scope.spawn(|| loop {
                let index = next.fetch_add(1, Ordering::Relaxed);
                let Some(source) = sources.get(index) else {
                    break;
                };
                if let Err(report) = compile(settings, src, source, &objects[index]) {
                    failures
                        .lock()
                        .unwrap_or_else(|poison| poison.into_inner())
                        .push(report);
                }
            });
        }
    });
    let failures = failures
        .into_inner()
        .unwrap_or_else(|poison| poison.into_inner());
    if !failures.is_empty() {
        for report in &failures {
            eprintln!("{report}");
        }
        panic!(
            "compiling the C++ core failed for {} of {} files (output above)",
            failures.len(),
            sources.len()
        );
    }
    objects
}

/// `abi/abi.cpp` becomes `abi_abi.o`: names stay unique across directories.
fn object_path(src: &Path, source: &Path, out_dir: &Path) -> PathBuf {
    let relative = source
        .strip_prefix(src)
        .unwrap_or(source)
        .with_extension("o");
    let name: Vec<_> = relative.iter().map(|part| part.to_string_lossy()).collect();
    out_dir.join(name.join("_"))
}

fn compile(settings: &Settings, src: &Path, source: &Path, object: &Path) -> Result<(), String> {
    let mut command = Command::new(&settings.compiler[0]);
    command
        .args(&settings.compiler[1..])
        .args(["-std=c++20", "-fPIC", OPT_LEVEL, "-DNDEBUG"])
        .arg("-I")
        .arg(src)
        .args(&settings.flags)
        .arg("-c")
        .arg(source)
        .arg("-o")
        .arg(object);
    run(&mut command).map_err(|output| format!("error compiling {}:\n{output}", source.display()))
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
    match command.output() {
        Ok(output) if output.status.success() => Ok(()),
        Ok(output) => Err(format!(
            "{command:?} exited with {}\n{}{}",
            output.status,
            String::from_utf8_lossy(&output.stdout),
            String::from_utf8_lossy(&output.stderr)
        )),
        Err(error) => Err(format!("{command:?} could not be started: {error}")),
    }
}
