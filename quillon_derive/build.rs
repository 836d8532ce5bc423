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
//! would be instantiated and compiled again in each of those builds. For
//! the same reason the script drops no command, child process or I/O error
//! of std (see `kept`).

use std::env;
use std::fs;
use std::io;
use std::mem::ManuallyDrop;
use std::process::{Child, Command};

#[path = "build/commands.rs"]
mod commands;
use commands::{
    compiler_advice, has_part, program_words, units, words, Settings, Toolchain, Units,
    NATIVE_OBJECTS,
};

const SOURCE: &str = concat!(env!("CARGO_MANIFEST_DIR"), "/src");

fn main() {
    // A proc-macro crate is built for the host, and its build script runs
    // there, so `TARGET` and `HOST` are the same triple.
    let host = env::var("HOST").expect("HOST");
    let out_dir = env::var("OUT_DIR").expect("OUT_DIR is UTF-8");
    // The instructions to cargo, printed once the library is built (cargo
    // runs a failed script again in any case).
    let mut cargo = String::new();
    instruct(&mut cargo, "rerun-if-changed=", SOURCE);

    let features = env::var("CARGO_CFG_TARGET_FEATURE").unwrap_or_default();
    let settings = Settings {
        compiler: program_words(&host_var(&host, "CXX", &mut cargo).unwrap_or_default()),
        flags: words(&host_var(&host, "CXXFLAGS", &mut cargo).unwrap_or_default()),
        archiver: program_words(&host_var(&host, "AR", &mut cargo).unwrap_or_default()),
        triple: host.clone(),
        crt_static: has_part(&features, b',', "crt-static"),
    };
    let stdlib = host_var(&host, "CXXSTDLIB", &mut cargo);
    let toolchain = match Toolchain::new(settings, stdlib.as_deref()) {
        Ok(toolchain) => toolchain,
        Err(message) => panic!("{message}"),
    };
    if toolchain.needs_visual_studio(env::var_os("VCINSTALLDIR").is_some()) {
        enter_visual_studio(&host, &out_dir);
    }

    let objects = compile(&toolchain, units(), &host, &out_dir);
    // The bridge's crate hash follows the compiled core through this digest,
    // so that rustc never pairs a dependent with a stale build of the derive
    // that differs only in its C++.
    let digest = format!("{:016x}", digest(&objects));
    instruct(&mut cargo, "rustc-env=QUILLON_CORE_DIGEST=", &digest);
    let library = format!("{out_dir}/{}", toolchain.library);
    // `ar` adds to an existing archive; start afresh.
    kept(fs::remove_file(&library));
    let mut archive = toolchain.archive(&library, &objects);
    let mut archived = succeeded(&mut kept(command(&archive).spawn()));
    if !archived && archive[1] == NATIVE_OBJECTS {
        // Not binutils' `ar` after all.
        archive.remove(1);
        kept(fs::remove_file(&library));
        archived = succeeded(&mut kept(command(&archive).spawn()));
    }
    assert!(archived, "archiving the C++ core failed: {archive:?}");
    instruct(&mut cargo, "rustc-link-search=native=", &out_dir);
    instruct(&mut cargo, "rustc-link-lib=static=", "quillon_core");
    if !toolchain.runtime.is_empty() {
        instruct(&mut cargo, "rustc-link-lib=", &toolchain.runtime);
    }
    print!("{cargo}");
}

/// Adds the line `cargo:<key><value>` to `cargo`.
fn instruct(cargo: &mut String, key: &str, value: &str) {
    cargo.push_str("cargo:");
    cargo.push_str(key);
    cargo.push_str(value);
    cargo.push('\n');
}

fn command(line: &[String]) -> ManuallyDrop<Command> {
    let mut command = kept(Command::new(&line[0]));
    for word in &line[1..] {
        command.arg(word);
    }
    command
}

/// `value`, never dropped. Dropping a `Command`, a `Child` or an
/// `io::Error` would compile their drop glue (the command's environment
/// map, argument arrays and pipes, the error's representations) into every
/// user's build of this script, about a tenth of its compile; the process
/// exits soon after, and what they hold is released with it.
fn kept<T>(value: T) -> ManuallyDrop<T> {
    ManuallyDrop::new(value)
}

/// Compiles the units and returns their objects. Cargo's `-j1` gets one
/// compiler at a time; otherwise the units compile at once, two compilers
/// beyond the job cargo gave this script, for the length of the shorter
/// units: taking tokens from cargo's jobserver would cost every build more
/// to compile than those processes cost it. The compilers'
/// diagnostics go to this script's stderr, which cargo shows when the build
/// fails.
fn compile(toolchain: &Toolchain, mut units: Units, host: &str, out_dir: &str) -> Vec<String> {
    let one_at_a_time = match env::var("NUM_JOBS") {
        Ok(jobs) => jobs == "1",
        Err(_) => false,
    };
    let mut running: Vec<ManuallyDrop<io::Result<Child>>> = Vec::new();
    let mut objects = Vec::new();
    let mut failed = false;
    while let Some(unit) = units.next_unit() {
        let object = format!("{out_dir}/{}{}", unit.name, toolchain.object_suffix);
        let source = format!("{SOURCE}/units/{}.cpp", unit.name);
        let mut command = command(&toolchain.compile(SOURCE, &source, &unit.level, &object));
        let spawned = kept(command.spawn());
        if let Err(error) = &*spawned {
            panic!(
                "the C++ compiler `{}` could not be started ({error}); {}",
                toolchain.compiler[0],
                compiler_advice(host)
            );
        }
        running.push(spawned);
        if one_at_a_time {
            failed |= !succeeded(&mut running[0]);
            running.clear();
        }
        objects.push(object);
    }
    for spawned in &mut running {
        failed |= !succeeded(spawned);
    }
    // A compiler from before C++20 fails on the flag that selects it, or on
    // the core's first use of it: either way its output is above.
    assert!(
        !failed,
        "compiling the C++ core with `{}` failed (its output is above); if it does not compile \
         C++20: {}",
        toolchain.compiler[0],
        compiler_advice(host)
    );
    objects
}

/// Whether `spawned` started and exited successfully.
fn succeeded(spawned: &mut io::Result<Child>) -> bool {
    match spawned {
        Ok(child) => match &*kept(child.wait()) {
            Ok(status) => status.success(),
            Err(_) => false,
        },
        Err(_) => false,
    }
}

/// An FNV-1a hash of the objects, in the order of the units.
fn digest(objects: &[String]) -> u64 {
    let mut digest: u64 = 0xcbf2_9ce4_8422_2325;
    for object in objects {
        let bytes = match fs::read(object) {
            Ok(bytes) => bytes,
            // As `expect` would say it, but without dropping the error.
            Err(error) => panic!("reading a compiled unit: {:?}", *kept(error)),
        };
        for &byte in &bytes {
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

/// The first of the host-specific spellings of `name` that is set; cargo
/// is told to run this script again when any of them changes.
fn host_var(host: &str, name: &str, cargo: &mut String) -> Option<String> {
    let mut found = None;
    let mut candidate = String::new();
    for form in 0..4_usize {
        candidate.clear();
        if form == 2 {
            candidate.push_str("HOST_");
        }
        candidate.push_str(name);
        if form < 2 {
            candidate.push('_');
            // The second form spells the triple (which is ASCII) with
            // underscores.
            for &byte in host.as_bytes() {
                let underscored = form == 1 && byte == b'-';
                candidate.push(char::from(if underscored { b'_' } else { byte }));
            }
        }
        instruct(cargo, "rerun-if-env-changed=", &candidate);
        if found.is_none() {
            found = env::var(candidate.as_str()).ok();
        }
    }
    found
}
