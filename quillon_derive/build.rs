//! Compiles the C++ core of the derive into a static library and links it.
//!
//! The derive runs inside the compiler on the host, so every setting is
//! looked up for the host triple: `CXX`, `CXXFLAGS`, `CXXSTDLIB` and `AR`,
//! each first as `<VAR>_<host>`, then `<VAR>_<host with underscores>`, then
//! `HOST_<VAR>`, then `<VAR>`. `build/commands.rs` turns them into the
//! command lines of the host's compiler family.
//!
//! Every user of the derive compiles this script before anything else of the
//! crate, and compiling it costs more than running it. So it is plain loops
//! over a few std types: every generic helper, closure or iterator adapter
//! would be instantiated and compiled again in each of those builds.

use std::env;
use std::fs::{self, File};
use std::io::{Read, Write};
use std::process::{Child, Command};

#[path = "build/commands.rs"]
mod commands;
use commands::{compiler_advice, program_words, units, words, Level, Settings, Toolchain, Unit};

const SOURCE: &str = concat!(env!("CARGO_MANIFEST_DIR"), "/src");

fn main() {
    // A proc-macro crate is built for the host, and its build script runs
    // there, so `TARGET` and `HOST` are the same triple.
    let host = env::var("HOST").expect("HOST");
    let out_dir = env::var("OUT_DIR").expect("OUT_DIR is UTF-8");
    println!("cargo:rerun-if-changed={SOURCE}");

    let mut crt_static = false;
    let features = env::var("CARGO_CFG_TARGET_FEATURE").ok();
    for feature in features.unwrap_or_default().split(',') {
        crt_static |= feature == "crt-static";
    }
    let settings = Settings {
        compiler: program_words(&host_var(&host, "CXX").unwrap_or_default()),
        flags: words(&host_var(&host, "CXXFLAGS").unwrap_or_default()),
        archiver: program_words(&host_var(&host, "AR").unwrap_or_default()),
        triple: host.clone(),
        crt_static,
    };
    let stdlib = host_var(&host, "CXXSTDLIB");
    let toolchain = match Toolchain::new(settings, stdlib.as_deref()) {
        Ok(toolchain) => toolchain,
        Err(message) => panic!("{message}"),
    };
    if toolchain.needs_visual_studio(env::var_os("VCINSTALLDIR").is_some()) {
        enter_visual_studio(&host, &out_dir);
    }

    let units = units();
    let objects = compile(&toolchain, &units, &host, &out_dir);
    // The bridge's crate hash follows the compiled core through this digest,
    // so that rustc never pairs a dependent with a stale build of the derive
    // that differs only in its C++.
    println!(
        "cargo:rustc-env=QUILLON_CORE_DIGEST={:016x}",
        digest(&objects)
    );
    let library = format!("{out_dir}/{}", toolchain.library);
    // `ar` adds to an existing archive; start afresh.
    let _ = fs::remove_file(&library);
    let mut archive = command(&toolchain.archive(&library, &objects));
    match archive.status() {
        Ok(status) if status.success() => {}
        other => panic!("archiving the C++ core failed: {archive:?} gave {other:?}"),
    }
    println!("cargo:rustc-link-search=native={out_dir}");
    println!("cargo:rustc-link-lib=static=quillon_core");
    if !toolchain.runtime.is_empty() {
        println!("cargo:rustc-link-lib={}", toolchain.runtime);
    }
}

fn command(line: &[String]) -> Command {
    let mut command = Command::new(&line[0]);
    command.args(&line[1..]);
    command
}

/// Compiles the units, as many at once as cargo's jobs allow, and returns
/// their objects. The compilers' diagnostics go to this script's stderr,
/// which cargo shows when the build fails.
fn compile(toolchain: &Toolchain, units: &[Unit], host: &str, out_dir: &str) -> Vec<String> {
    let mut jobs = Jobs::from_cargo();
    let mut running: Vec<Compiling> = Vec::new();
    let mut objects = Vec::new();
    let mut failed = false;
    for unit in units {
        let mut token = Token::Own;
        if !running.is_empty() {
            token = jobs.try_acquire();
            if let Token::None = token {
                let mut oldest = running.remove(0);
                failed |= !oldest.succeeded();
                token = oldest.token;
            }
        }
        let object = format!("{out_dir}/{}{}", unit.name, toolchain.object_suffix);
        let source = format!("{SOURCE}/units/{}.cpp", unit.name);
        let mut command = command(&toolchain.compile(SOURCE, &source, &unit.level, &object));
        match command.spawn() {
            Ok(child) => running.push(Compiling { child, token }),
            Err(error) => panic!(
                "the C++ compiler `{}` could not be started ({error}); {}",
                toolchain.compiler[0],
                compiler_advice(host)
            ),
        }
        objects.push(object);
    }
    for mut compiling in running {
        failed |= !compiling.succeeded();
        jobs.release(compiling.token);
    }
    if failed {
        assert!(
            compiles_cxx20(toolchain, &units[0].level, out_dir),
            "the C++ compiler `{}` does not compile C++20 (its output is above); {}",
            toolchain.compiler[0],
            compiler_advice(host)
        );
        panic!("compiling the C++ core failed (the compiler's output is above)");
    }
    objects
}

/// Whether the compiler, with the flags the core is compiled with, takes a
/// source that needs C++20. Run only once a unit has failed, to tell an old
/// or misconfigured compiler from a fault in the core.
fn compiles_cxx20(toolchain: &Toolchain, level: &Level, out_dir: &str) -> bool {
    let source = format!("{out_dir}/cxx20_probe.cpp");
    let probe = "#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 202002L\n\
                 #error the compiler is older than C++20\n\
                 #endif\n\
                 consteval int probe() { return 0; }\n";
    if fs::write(&source, probe).is_err() {
        return true;
    }
    let object = format!("{out_dir}/cxx20_probe{}", toolchain.object_suffix);
    let line = toolchain.compile(SOURCE, &source, level, &object);
    matches!(command(&line).output(), Ok(output) if output.status.success())
}

/// An FNV-1a hash of the objects, in the order of the units.
fn digest(objects: &[String]) -> u64 {
    let mut digest: u64 = 0xcbf2_9ce4_8422_2325;
    for object in objects {
        for byte in fs::read(object).expect("reading a compiled unit") {
            digest = (digest ^ u64::from(byte)).wrapping_mul(0x0100_0000_01b3);
        }
    }
    digest
}

/// Takes on the environment that the newest Visual Studio with the C++
/// tools sets up in its Developer Command Prompt (`PATH` to `cl.exe` and
/// `lib.exe`, `INCLUDE`, `LIB`), for cargo run from a plain terminal. The
/// installation is found by `vswhere.exe`, which every installer since 2017
/// puts in one place. Without one, the build stops at the missing compiler
/// with what to install. Compiled on Windows only: every other host's build
/// would pay for it.
#[cfg(windows)]
fn enter_visual_studio(host: &str, out_dir: &str) {
    let arch = match host.split('-').next() {
        Some("x86_64") => "x64",
        Some("aarch64") => "arm64",
        Some("i586" | "i686") => "x86",
        _ => return,
    };
    let program_files = match env::var("ProgramFiles(x86)") {
        Ok(path) => path,
        Err(_) => return,
    };
    let vswhere = format!(r"{program_files}\Microsoft Visual Studio\Installer\vswhere.exe");
    let mut query = Command::new(vswhere);
    for word in &[
        "-latest",
        "-products",
        "*",
        "-requires",
        "Microsoft.VisualStudio.Component.VC.Tools.x86.x64",
        "-property",
        "installationPath",
    ] {
        query.arg(word);
    }
    let installation = match query.output() {
        Ok(output) => String::from_utf8_lossy(&output.stdout).trim().to_owned(),
        Err(_) => return,
    };
    if installation.is_empty() {
        return;
    }
    // A batch file spares quoting a path with spaces through `cmd /c`.
    let script = format!("{out_dir}\\visual_studio.bat");
    let text = format!(
        "@call \"{installation}\\VC\\Auxiliary\\Build\\vcvarsall.bat\" {arch} >nul\r\n@set\r\n"
    );
    if fs::write(&script, text).is_err() {
        return;
    }
    let output = match Command::new("cmd")
        .arg("/d")
        .arg("/c")
        .arg(&script)
        .output()
    {
        Ok(output) if output.status.success() => output,
        _ => return,
    };
    for line in String::from_utf8_lossy(&output.stdout).split('\n') {
        if let Some((name, value)) = line.trim_end().split_once('=') {
            if !name.is_empty() {
                env::set_var(name, value);
            }
        }
    }
}

#[cfg(not(windows))]
fn enter_visual_studio(_host: &str, _out_dir: &str) {}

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
/// None where neither works (other Unix systems' inherited descriptors,
/// Windows' named semaphore): the script then keeps within `NUM_JOBS`.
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
    fs::OpenOptions::new()
        .read(true)
        .custom_flags(o_nonblock()?)
        .open(path)
        .ok()
}

#[cfg(not(unix))]
fn open_nonblocking(_path: &str) -> Option<File> {
    None
}

/// `O_NONBLOCK` where this script runs, which differs between kernels and,
/// on Linux, between architectures; none where it is not known here.
#[cfg(unix)]
fn o_nonblock() -> Option<i32> {
    if cfg!(any(target_os = "linux", target_os = "android")) {
        if cfg!(any(
            target_arch = "mips",
            target_arch = "mips64",
            target_arch = "mips32r6",
            target_arch = "mips64r6"
        )) {
            Some(0o200)
        } else if cfg!(any(target_arch = "sparc", target_arch = "sparc64")) {
            Some(0o40000)
        } else if cfg!(any(
            target_arch = "x86",
            target_arch = "x86_64",
            target_arch = "arm",
            target_arch = "aarch64",
            target_arch = "riscv32",
            target_arch = "riscv64",
            target_arch = "powerpc",
            target_arch = "powerpc64",
            target_arch = "s390x",
            target_arch = "loongarch64"
        )) {
            Some(0o4000)
        } else {
            None
        }
    } else if cfg!(any(
        target_vendor = "apple",
        target_os = "freebsd",
        target_os = "openbsd",
        target_os = "netbsd",
        target_os = "dragonfly"
    )) {
        Some(0x0004)
    } else if cfg!(any(target_os = "solaris", target_os = "illumos")) {
        Some(0x0080)
    } else {
        None
    }
}
