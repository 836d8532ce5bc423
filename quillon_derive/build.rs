//! Compiles the C++ core of the derive into a static library and links it.
//!
//! The derive runs inside the compiler on the host, so every setting is
//! looked up for the host triple: `CXX`, `CXXFLAGS`, `CXXSTDLIB` and `AR`,
//! each first as `<VAR>_<host>`, then `<VAR>_<host with underscores>`, then
//! `HOST_<VAR>`, then `<VAR>`.
//!
//! Every user of the derive compiles this script before anything else of the
//! crate, so it is kept to plain loops over std: generic helpers and
//! closures would cost more to compile than they save here.

use std::env;
use std::fs::{self, File};
use std::io::{Read, Write};
use std::path::{Path, PathBuf};
use std::process::{Child, Command, Stdio};

/// Optimisation of the units whose work grows with the output (the token
/// builder, the generators and the C interface) and of the entry in `lib/`.
/// -O0 runs expansions 6 to 13 times slower, a cost every expansion pays
/// again. -Og runs the core 5-10% slower than -O1, which is within the noise
/// of an expansion through rustc (the core does 5-13% of its work), and
/// compiles the output's units in 0.28 s of CPU against 0.37 s at -O1; `lib/`
/// compiles as fast at -Og as at -O0.
const OPT_LEVEL: &str = "-Og";

/// The parser's work grows with the input only: at -O0 it makes no
/// measurable difference to an expansion through rustc, and its unit
/// compiles in three quarters of its time at -Og.
const INPUT_OPT_LEVEL: &str = "-O0";

/// The core's directories under `src/`, grouped into the translation units
/// the core is compiled as, each with its optimisation. Each group becomes
/// one generated file that `#include`s every `.cpp` of its directories, and
/// the groups compile in parallel as far as cargo's jobs allow, the longest
/// first. The critical path of a cold build is this script, the longest unit
/// and the bridge crate, so the units take 0.07-0.21 s each; every further unit costs about 0.03 s of CPU for
/// the headers it parses again.
const UNITS: &[(&[&str], &str)] = &[
    (&["lib"], OPT_LEVEL),
    (&["parse"], INPUT_OPT_LEVEL),
    (&["base", "tokens", "abi"], OPT_LEVEL),
    (&["layout"], OPT_LEVEL),
    (&["derive_enum"], OPT_LEVEL),
    (&["derive_struct"], OPT_LEVEL),
];

const LIBRARY: &str = "quillon_core";

fn main() {
    let host = env::var("HOST").expect("HOST");
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    let src = Path::new(env!("CARGO_MANIFEST_DIR")).join("src");

    let compiler = words(&host_var(&host, "CXX").unwrap_or_else(|| "c++".to_owned()));
    let archiver = words(&host_var(&host, "AR").unwrap_or_else(|| "ar".to_owned()));
    let mut flags = words(&host_var(&host, "CXXFLAGS").unwrap_or_default());
    if compiler.is_empty() || archiver.is_empty() {
        panic!("CXX and AR must name a program when they are set");
    }
    let stdlib = cxx_runtime(&host, &compiler, &flags);
    if let Some(check) = runtime_check(&stdlib) {
        flags.push(check.to_owned());
    }

    let mut digest = Digest::new();
    let mut units = Vec::new();
    for (index, (dirs, opt_level)) in UNITS.iter().enumerate() {
        let unit = out_dir.join(format!("core_{index}.cpp"));
        if write_unit(&src, dirs, &unit, &mut digest) {
            units.push((unit, *opt_level));
        }
    }
    let objects = compile(&compiler, &flags, &src, &units);

    // The bridge's crate hash follows the core's sources through this
    // digest, so that rustc never pairs a dependent with a stale build of
    // the derive that differs only in its C++.
    println!("cargo:rustc-env=QUILLON_CORE_DIGEST={:016x}", digest.0);
    let library = out_dir.join(format!("lib{LIBRARY}.a"));
    // `ar` adds to an existing archive; start afresh so removed sources leave.
    let _ = fs::remove_file(&library);
    let mut command = Command::new(&archiver[0]);
    command
        .args(&archiver[1..])
        .arg("crs")
        .arg(&library)
        .args(&objects);
    let archived = command.status();
    if !matches!(archived, Ok(status) if status.success()) {
        panic!("archiving the C++ core failed: {command:?} gave {archived:?}");
    }
    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static={LIBRARY}");
    if !stdlib.is_empty() {
        println!("cargo:rustc-link-lib={stdlib}");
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
    let mut found = None;
    for candidate in &candidates {
        println!("cargo:rerun-if-env-changed={candidate}");
        if found.is_none() {
            found = env::var(candidate).ok();
        }
    }
    found
}

fn words(text: &str) -> Vec<String> {
    text.split_whitespace().map(str::to_owned).collect()
}

/// The C++ runtime to link: `CXXSTDLIB` when set (empty for none), else the
/// one a `-stdlib=` flag in `CXX` or `CXXFLAGS` selects, else the platform's
/// default. A runtime this script cannot name stops the build with what to
/// set, because linking the wrong one leaves the derive with undefined
/// symbols that rustc reports only as a crate it cannot load.
fn cxx_runtime(host: &str, compiler: &[String], flags: &[String]) -> String {
    if let Some(stdlib) = host_var(host, "CXXSTDLIB") {
        return stdlib.trim().to_owned();
    }
    let mut chosen = None;
    for word in compiler.iter().chain(flags) {
        if let Some(runtime) = word.strip_prefix("-stdlib=") {
            chosen = Some(runtime);
        }
    }
    match chosen {
        Some("libc++") => "c++".to_owned(),
        Some("libstdc++") => "stdc++".to_owned(),
        Some(other) => panic!(
            "CXXFLAGS selects the C++ runtime `-stdlib={other}`, which this build cannot name: \
             set CXXSTDLIB to the library to link for it (for example CXXSTDLIB=c++ for \
             libc++), or to an empty value to link none"
        ),
        None => default_runtime(host).to_owned(),
    }
}

/// The C++ runtime the platform's compiler links by default.
fn default_runtime(host: &str) -> &'static str {
    for os in ["apple", "freebsd", "openbsd", "netbsd", "dragonfly"] {
        if host.contains(os) {
            return "c++";
        }
    }
    "stdc++"
}

/// A define that makes the core refuse to compile against another C++
/// runtime than the one linked (see `abi/runtime_check.h`).
fn runtime_check(stdlib: &str) -> Option<&'static str> {
    match stdlib {
        "c++" => Some("-DQUILLON_LINKS_LIBCXX"),
        "stdc++" => Some("-DQUILLON_LINKS_LIBSTDCXX"),
        _ => None,
    }
}

/// An FNV-1a hash of the core's files, fed in a fixed order.
struct Digest(u64);

impl Digest {
    fn new() -> Digest {
        Digest(0xcbf2_9ce4_8422_2325)
    }

    fn add(&mut self, bytes: &[u8]) {
        for byte in bytes {
            self.0 = (self.0 ^ u64::from(*byte)).wrapping_mul(0x0100_0000_01b3);
        }
    }
}

/// Writes the unity file of `dirs` to `unit`, one `#include` of each source
/// by absolute path, and adds every source and header to `digest`; false if
/// the directories hold no source. Headers are only watched: a change to
/// one recompiles everything.
fn write_unit(src: &Path, dirs: &[&str], unit: &Path, digest: &mut Digest) -> bool {
    let mut text = String::new();
    for dir in dirs {
        let dir = src.join(dir);
        println!("cargo:rerun-if-changed={}", dir.display());
        let mut files = Vec::new();
        let entries = fs::read_dir(&dir);
        for entry in entries.unwrap_or_else(|error| panic!("reading {dir:?}: {error}")) {
            files.push(entry.expect("a directory entry").path());
        }
        // Sorted, so that builds and the digest are repeatable.
        files.sort();
        for file in &files {
            let extension = file.extension().and_then(|extension| extension.to_str());
            if extension != Some("cpp") && extension != Some("h") {
                continue;
            }
            println!("cargo:rerun-if-changed={}", file.display());
            let bytes = fs::read(file).unwrap_or_else(|error| panic!("reading {file:?}: {error}"));
            digest.add(
                file.file_name()
                    .and_then(|name| name.to_str())
                    .unwrap_or("")
                    .as_bytes(),
            );
            digest.add(&bytes);
            if extension == Some("cpp") {
                match file.to_str() {
                    Some(path) if !path.contains(['"', '\n']) => {
                        text.push_str(&format!("#include \"{path}\"\n"));
                    }
                    _ => panic!("{file:?} cannot be named in an #include"),
                }
            }
        }
    }
    if text.is_empty() {
        return false;
    }
    fs::write(unit, text).unwrap_or_else(|error| panic!("writing {unit:?}: {error}"));
    true
}

/// Compiles the units, as many at once as cargo's jobs allow, and returns
/// their objects. The compilers' diagnostics go to this script's stderr,
/// which cargo shows when the build fails.
fn compile(
    compiler: &[String],
    flags: &[String],
    src: &Path,
    units: &[(PathBuf, &str)],
) -> Vec<PathBuf> {
    let mut jobs = Jobs::from_cargo();
    let mut objects = Vec::new();
    // Running compilers, each with the job token it holds; `None` is the
    // token this script itself runs on.
    let mut running: Vec<(Child, Option<u8>, &PathBuf)> = Vec::new();
    let mut failures = Vec::new();
    for (unit, opt_level) in units {
        let mut token = None;
        if !running.is_empty() {
            token = jobs.try_acquire();
            if token.is_none() {
                let (child, held, finished) = running.remove(0);
                wait(child, finished, &mut failures);
                token = held;
            }
        }
        let object = unit.with_extension("o");
        let mut command = Command::new(&compiler[0]);
        command
            .args(&compiler[1..])
            .args(["-std=c++20", "-fPIC", opt_level, "-DNDEBUG", "-I"])
            .arg(src)
            .args(flags)
            .arg("-c")
            .arg(unit)
            .arg("-o")
            .arg(&object)
            .stdout(Stdio::null());
        match command.spawn() {
            Ok(child) => running.push((child, token, unit)),
            Err(error) => panic!("{command:?} could not be started: {error}"),
        }
        objects.push(object);
    }
    for (child, token, unit) in running {
        wait(child, unit, &mut failures);
        if let Some(token) = token {
            jobs.release(token);
        }
    }
    if !failures.is_empty() {
        panic!("compiling the C++ core failed for {failures:?} (the compiler's output is above)");
    }
    objects
}

fn wait(mut child: Child, unit: &Path, failures: &mut Vec<PathBuf>) {
    if !matches!(child.wait(), Ok(status) if status.success()) {
        failures.push(unit.to_owned());
    }
}

/// The job tokens this script may take beyond its own: cargo's jobserver
/// when it can be polled without blocking, else `NUM_JOBS` less one.
struct Jobs {
    server: Option<(File, File)>,
    spare: usize,
}

impl Jobs {
    fn from_cargo() -> Jobs {
        let jobserver = env::var("CARGO_MAKEFLAGS")
            .ok()
            .and_then(|flags| open_jobserver(&flags));
        if let Some(server) = jobserver {
            return Jobs {
                server: Some(server),
                spare: 0,
            };
        }
        let jobs = env::var("NUM_JOBS")
            .ok()
            .and_then(|jobs| jobs.parse::<usize>().ok());
        Jobs {
            server: None,
            spare: jobs.unwrap_or(1).saturating_sub(1),
        }
    }

    fn try_acquire(&mut self) -> Option<u8> {
        let mut byte = [0u8];
        match &mut self.server {
            Some((read, _)) => match read.read(&mut byte) {
                Ok(1) => Some(byte[0]),
                _ => None,
            },
            None if self.spare > 0 => {
                self.spare -= 1;
                Some(b'+')
            }
            None => None,
        }
    }

    fn release(&mut self, token: u8) {
        match &mut self.server {
            Some((_, write)) => {
                let _ = write.write_all(&[token]);
            }
            None => self.spare += 1,
        }
    }
}

/// Both ends of the jobserver named by `--jobserver-auth=` (or the older
/// `--jobserver-fds=`) in `flags`, the read end non-blocking: a fifo by
/// path, or on Linux inherited pipe descriptors reopened through
/// `/proc/self/fd`, which gives this script its own non-blocking read end.
/// None where neither works: the script then compiles one unit at a time.
fn open_jobserver(flags: &str) -> Option<(File, File)> {
    let mut auth = None;
    for flag in flags.split_whitespace() {
        if let Some(value) = flag.strip_prefix("--jobserver-auth=") {
            auth = Some(value);
        } else if let Some(value) = flag.strip_prefix("--jobserver-fds=") {
            auth = auth.or(Some(value));
        }
    }
    let auth = auth?;
    let (read_path, write_path) = match auth.strip_prefix("fifo:") {
        Some(path) => (path.to_owned(), path.to_owned()),
        None if cfg!(target_os = "linux") => {
            let (read, write) = auth.split_once(',')?;
            (
                format!("/proc/self/fd/{read}"),
                format!("/proc/self/fd/{write}"),
            )
        }
        None => return None,
    };
    let read = open_nonblocking(&read_path)?;
    let write = fs::OpenOptions::new().write(true).open(write_path).ok()?;
    Some((read, write))
}

#[cfg(unix)]
fn open_nonblocking(path: &str) -> Option<File> {
    use std::os::unix::fs::OpenOptionsExt;
    // O_NONBLOCK, which differs between the kernels.
    let nonblocking = if cfg!(any(target_os = "linux", target_os = "android")) {
        0o4000
    } else {
        0x0004
    };
    fs::OpenOptions::new()
        .read(true)
        .custom_flags(nonblocking)
        .open(path)
        .ok()
}

#[cfg(not(unix))]
fn open_nonblocking(_path: &str) -> Option<File> {
    None
}
