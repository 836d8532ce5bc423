//! Compiles the C++ core of the derive into a static library and links it.
//!
//! The derive runs inside the compiler on the host, so every setting is
//! looked up for the host triple: `CXX`, `CXXFLAGS`, `CXXSTDLIB` and `AR`,
//! each first as `<VAR>_<host>`, then `<VAR>_<host with underscores>`, then
//! `HOST_<VAR>`, then `<VAR>`.
//!
//! Every user of the derive compiles this script before anything else of the
//! crate, and compiling it costs more than running it. So it is plain loops
//! over a few std types: every generic helper, closure or iterator adapter
//! would be instantiated and compiled again in each of those builds.

use std::env;
use std::fs::{self, File};
use std::io::{Read, Write};
use std::path::{Path, PathBuf};
use std::process::{Child, Command};

/// The translation units of the core, `src/units/<name>.cpp`, longest
/// first, each with its optimisation. An expansion spends its time in the
/// code that runs per output token (`output`), compiled optimised: -O0
/// there runs expansions 1.5 times slower. The parser and the generators
/// run once or a few times per definition or field: at -O0 they make no
/// measurable difference to an expansion and compile in three quarters of
/// the time of -Og, which compiles faster than -O1. Each unit compiles again
/// the inline code and the model's moves and destructors that it shares with
/// the others, so every further unit costs CPU (the parser and the entry
/// took 0.07 s less as one unit than as two); every unit less lengthens the
/// build's critical path, which runs through the longest unit.
const UNITS: [(&str, &str); 3] = [("input", "-O0"), ("generate", "-O0"), ("output", "-Og")];

const SOURCE: &str = concat!(env!("CARGO_MANIFEST_DIR"), "/src");

fn main() {
    let host = env::var("HOST").expect("HOST");
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    println!("cargo:rerun-if-changed={SOURCE}");

    let compiler = words(host_var(&host, "CXX"), "c++");
    let archiver = words(host_var(&host, "AR"), "ar");
    let mut flags = words(host_var(&host, "CXXFLAGS"), "");
    let runtime = cxx_runtime(&host, &compiler, &flags);
    match runtime.as_str() {
        // Makes the core refuse to compile against another C++ runtime than
        // the one linked (see `abi/runtime_check.h`).
        "c++" => flags.push("-DQUILLON_LINKS_LIBCXX".to_owned()),
        "stdc++" => flags.push("-DQUILLON_LINKS_LIBSTDCXX".to_owned()),
        _ => {}
    }

    let objects = compile(&compiler, &flags, &out_dir);
    // The bridge's crate hash follows the compiled core through this digest,
    // so that rustc never pairs a dependent with a stale build of the derive
    // that differs only in its C++.
    println!(
        "cargo:rustc-env=QUILLON_CORE_DIGEST={:016x}",
        digest(&objects)
    );
    archive(&archiver, &out_dir.join("libquillon_core.a"), &objects);
    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static=quillon_core");
    if !runtime.is_empty() {
        println!("cargo:rustc-link-lib={runtime}");
    }
}

/// Compiles the units, as many at once as cargo's jobs allow, and returns
/// their objects. The compilers' diagnostics go to this script's stderr,
/// which cargo shows when the build fails.
fn compile(compiler: &[String], flags: &[String], out_dir: &Path) -> Vec<PathBuf> {
    let mut jobs = Jobs::from_cargo();
    let mut running: Vec<Compiling> = Vec::new();
    let mut objects = Vec::new();
    let mut failed = false;
    for (unit, opt_level) in UNITS {
        let mut token = Token::Own;
        if !running.is_empty() {
            token = jobs.try_acquire();
            if let Token::None = token {
                let mut oldest = running.remove(0);
                failed |= !oldest.succeeded();
                token = oldest.token;
            }
        }
        let object = out_dir.join(format!("{unit}.o"));
        let mut command = Command::new(&compiler[0]);
        command.args(&compiler[1..]);
        command
            .arg("-std=c++20")
            .arg("-fPIC")
            .arg("-fvisibility=hidden");
        command.arg(opt_level).arg("-DNDEBUG").arg("-I").arg(SOURCE);
        command.args(flags);
        command.arg("-c").arg(format!("{SOURCE}/units/{unit}.cpp"));
        command.arg("-o").arg(&object);
        match command.spawn() {
            Ok(child) => running.push(Compiling { child, token }),
            Err(error) => panic!("{command:?} could not be started: {error}"),
        }
        objects.push(object);
    }
    for mut compiling in running {
        failed |= !compiling.succeeded();
        jobs.release(compiling.token);
    }
    if failed {
        panic!("compiling the C++ core failed (the compiler's output is above)");
    }
    objects
}

/// An FNV-1a hash of the objects, in the order of `UNITS`.
fn digest(objects: &[PathBuf]) -> u64 {
    let mut digest: u64 = 0xcbf2_9ce4_8422_2325;
    for object in objects {
        for byte in fs::read(object).expect("reading a compiled unit") {
            digest = (digest ^ u64::from(byte)).wrapping_mul(0x0100_0000_01b3);
        }
    }
    digest
}

fn archive(archiver: &[String], library: &Path, objects: &[PathBuf]) {
    // `ar` adds to an existing archive; start afresh.
    let _ = fs::remove_file(library);
    let mut command = Command::new(&archiver[0]);
    command
        .args(&archiver[1..])
        .arg("crs")
        .arg(library)
        .args(objects);
    match command.status() {
        Ok(status) if status.success() => {}
        other => panic!("archiving the C++ core failed: {command:?} gave {other:?}"),
    }
}

/// The first of the host-specific spellings of `name` that is set.
fn host_var(host: &str, name: &str) -> Option<String> {
    let mut underscored = String::new();
    for ch in host.chars() {
        underscored.push(if ch == '-' { '_' } else { ch });
    }
    let candidates = [
        format!("{name}_{host}"),
        format!("{name}_{underscored}"),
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

/// The words of a setting, or of `default` when it is unset. A setting that
/// must name a program (`default` is not empty) may not be blank.
fn words(setting: Option<String>, default: &str) -> Vec<String> {
    let text = setting.unwrap_or_else(|| default.to_owned());
    let mut words = Vec::new();
    for word in text.split_whitespace() {
        words.push(word.to_owned());
    }
    if words.is_empty() && !default.is_empty() {
        panic!("CXX and AR must name a program when they are set");
    }
    words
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
    let mut chosen = "";
    for words in &[compiler, flags] {
        for word in words.iter() {
            if let Some(runtime) = word.strip_prefix("-stdlib=") {
                chosen = runtime;
            }
        }
    }
    // This script runs on the host, so its own target is the host's.
    let libcxx_by_default = cfg!(any(
        target_vendor = "apple",
        target_os = "freebsd",
        target_os = "openbsd",
        target_os = "netbsd",
        target_os = "dragonfly"
    ));
    let runtime = match chosen {
        "libc++" => "c++",
        "libstdc++" => "stdc++",
        "" if libcxx_by_default => "c++",
        "" => "stdc++",
        other => panic!(
            "CXXFLAGS selects the C++ runtime `-stdlib={other}`, which this build cannot name: \
             set CXXSTDLIB to the library to link for it (for example CXXSTDLIB=c++ for \
             libc++), or to an empty value to link none"
        ),
    };
    runtime.to_owned()
}

/// A unit being compiled, with the job token its compiler runs on.
struct Compiling {
    child: Child,
    token: Token,
}

impl Compiling {
    fn succeeded(&mut self) -> bool {
        matches!(self.child.wait(), Ok(status) if status.success())
    }
}

/// A job token: this script's own, one read from cargo's jobserver (to be
/// written back), one of `NUM_JOBS`, or none to be had.
enum Token {
    Own,
    Server(u8),
    Counted,
    None,
}

/// The job tokens this script may take beyond its own: cargo's jobserver
/// when it can be polled without blocking, else `NUM_JOBS` less one.
struct Jobs {
    server: Option<(File, File)>,
    spare: usize,
}

impl Jobs {
    fn from_cargo() -> Jobs {
        if let Ok(flags) = env::var("CARGO_MAKEFLAGS") {
            if let Some(server) = open_jobserver(&flags) {
                return Jobs {
                    server: Some(server),
                    spare: 0,
                };
            }
        }
        let jobs = env::var("NUM_JOBS").ok().and_then(|jobs| jobs.parse().ok());
        Jobs {
            server: None,
            spare: jobs.unwrap_or(1usize).saturating_sub(1),
        }
    }

    fn try_acquire(&mut self) -> Token {
        let mut byte = [0u8];
        match &mut self.server {
            Some((read, _)) => match read.read(&mut byte) {
                Ok(1) => Token::Server(byte[0]),
                _ => Token::None,
            },
            None if self.spare > 0 => {
                self.spare -= 1;
                Token::Counted
            }
            None => Token::None,
        }
    }

    fn release(&mut self, token: Token) {
        match (token, &mut self.server) {
            (Token::Server(byte), Some((_, write))) => {
                let _ = write.write_all(&[byte]);
            }
            (Token::Counted, _) => self.spare += 1,
            _ => {}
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
