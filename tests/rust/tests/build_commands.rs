//! The derive's build script's command lines, from the module it builds
//! them with: each host and compiler's lines as a table, then the core
//! compiled and archived by those lines for Windows (MSVC and GNU) and macOS
//! with the cross compilers Debian has. `scripts/test` installs those and
//! sets `QUILLON_REQUIRE_CROSS_COMPILERS`, so a missing one fails there; a
//! plain `cargo test` without them skips each with a note.

// The messages are checked through a real build in build_script.rs.
#[allow(dead_code)]
#[path = "../../../quillon_derive/build/commands.rs"]
mod commands;

use commands::{Level, Settings, Toolchain};
use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;

/// Every unit of `units.txt`, in its order.
fn all_units() -> Vec<commands::Unit> {
    let mut units = commands::units();
    let mut all = Vec::new();
    while let Some(unit) = units.next_unit() {
        all.push(unit);
    }
    all
}

fn words(text: &str) -> Vec<String> {
    text.split_whitespace().map(str::to_owned).collect()
}

fn toolchain(triple: &str, cxx: &str, cxxflags: &str, ar: &str, crt_static: bool) -> Toolchain {
    let settings = Settings {
        triple: triple.to_owned(),
        compiler: commands::program_words(cxx),
        flags: commands::words(cxxflags),
        archiver: commands::program_words(ar),
        crt_static,
    };
    Toolchain::new(settings, None).expect("a toolchain")
}

/// One host and compiler, and the lines for one unit.
struct Case {
    triple: &'static str,
    cxx: &'static str,
    cxxflags: &'static str,
    ar: &'static str,
    crt_static: bool,
    level: Level,
    compile: &'static str,
    archive: &'static str,
    runtime: &'static str,
    /// Whether the build script takes on Visual Studio's environment
    /// outside a Developer Command Prompt.
    visual_studio: bool,
}

// Levels of the test's own, in each family's spelling: the cases check where
// the level goes, whatever units.txt sets.
const UNOPTIMISED: Level = Level {
    gnu: "-O0",
    msvc: "/Od",
};
const OPTIMISED: Level = Level {
    gnu: "-Og",
    msvc: "/O2",
};

const CASES: &[Case] = &[
    Case {
        triple: "x86_64-unknown-linux-gnu",
        cxx: "",
        cxxflags: "",
        ar: "",
        crt_static: false,
        level: UNOPTIMISED,
        compile: "c++ -O0 -DNDEBUG -I SRC -DQUILLON_LINKS_LIBSTDCXX -std=c++20 -fPIC \
                  -fvisibility=hidden -c SRC/units/u.cpp -o OUT/u.o",
        archive: "ar --target=default crs OUT/libquillon_core.a OUT/u.o",
        runtime: "stdc++",
        visual_studio: false,
    },
    // libc++ chosen in CXXFLAGS, which come after the core's own flags.
    Case {
        triple: "aarch64-unknown-linux-gnu",
        cxx: "ccache clang++",
        cxxflags: "-stdlib=libc++ -std=c++23",
        ar: "llvm-ar",
        crt_static: false,
        level: OPTIMISED,
        compile: "ccache clang++ -Og -DNDEBUG -I SRC -DQUILLON_LINKS_LIBCXX -std=c++20 -fPIC \
                  -fvisibility=hidden -stdlib=libc++ -std=c++23 -c SRC/units/u.cpp -o OUT/u.o",
        archive: "llvm-ar crs OUT/libquillon_core.a OUT/u.o",
        runtime: "c++",
        visual_studio: false,
    },
    Case {
        triple: "aarch64-apple-darwin",
        cxx: "",
        cxxflags: "",
        ar: "",
        crt_static: false,
        level: UNOPTIMISED,
        compile: "c++ -O0 -DNDEBUG -I SRC -DQUILLON_LINKS_LIBCXX -std=c++20 -fPIC \
                  -fvisibility=hidden -c SRC/units/u.cpp -o OUT/u.o",
        archive: "ar crs OUT/libquillon_core.a OUT/u.o",
        runtime: "c++",
        visual_studio: false,
    },
    Case {
        triple: "x86_64-unknown-freebsd",
        cxx: "",
        cxxflags: "",
        ar: "",
        crt_static: false,
        level: UNOPTIMISED,
        compile: "c++ -O0 -DNDEBUG -I SRC -DQUILLON_LINKS_LIBCXX -std=c++20 -fPIC \
                  -fvisibility=hidden -c SRC/units/u.cpp -o OUT/u.o",
        archive: "ar crs OUT/libquillon_core.a OUT/u.o",
        runtime: "c++",
        visual_studio: false,
    },
    Case {
        triple: "x86_64-pc-windows-gnu",
        cxx: "",
        cxxflags: "",
        ar: "",
        crt_static: false,
        level: OPTIMISED,
        compile: "c++ -Og -DNDEBUG -I SRC -DQUILLON_LINKS_LIBSTDCXX -std=c++20 \
                  -fvisibility=hidden -c SRC/units/u.cpp -o OUT/u.o",
        archive: "ar crs OUT/libquillon_core.a OUT/u.o",
        runtime: "stdc++",
        visual_studio: false,
    },
    Case {
        triple: "aarch64-pc-windows-gnullvm",
        cxx: "",
        cxxflags: "",
        ar: "",
        crt_static: false,
        level: UNOPTIMISED,
        compile: "c++ -O0 -DNDEBUG -I SRC -DQUILLON_LINKS_LIBCXX -std=c++20 \
                  -fvisibility=hidden -c SRC/units/u.cpp -o OUT/u.o",
        archive: "ar crs OUT/libquillon_core.a OUT/u.o",
        runtime: "c++",
        visual_studio: false,
    },
    Case {
        triple: "x86_64-pc-windows-msvc",
        cxx: "",
        cxxflags: "",
        ar: "",
        crt_static: false,
        level: UNOPTIMISED,
        compile: "cl /Od /DNDEBUG /ISRC /nologo /std:c++20 /EHsc /MD \
                  /c /TpSRC/units/u.cpp /FoOUT/u.obj",
        archive: "lib /NOLOGO /OUT:OUT/quillon_core.lib OUT/u.obj",
        runtime: "",
        visual_studio: true,
    },
    // A wrapper, a Windows path, a static C runtime and MSVC's archiver
    // named for clang-cl.
    Case {
        triple: "aarch64-pc-windows-msvc",
        cxx: r"sccache C:\LLVM\bin\CLANG-CL.EXE",
        cxxflags: "/W4",
        ar: r"C:\VS\lib.exe",
        crt_static: true,
        level: OPTIMISED,
        compile: r"sccache C:\LLVM\bin\CLANG-CL.EXE /O2 /DNDEBUG /ISRC /nologo /std:c++20 /EHsc /MT /W4 /c /TpSRC/units/u.cpp /FoOUT/u.obj",
        archive: r"C:\VS\lib.exe /NOLOGO /OUT:OUT/quillon_core.lib OUT/u.obj",
        runtime: "",
        visual_studio: false,
    },
    // MSVC's compiler by another spelling, behind a wrapper.
    Case {
        triple: "x86_64-pc-windows-msvc",
        cxx: "sccache cl.exe",
        cxxflags: "",
        ar: "",
        crt_static: false,
        level: UNOPTIMISED,
        compile: "sccache cl.exe /Od /DNDEBUG /ISRC /nologo /std:c++20 /EHsc /MD \
                  /c /TpSRC/units/u.cpp /FoOUT/u.obj",
        archive: "lib /NOLOGO /OUT:OUT/quillon_core.lib OUT/u.obj",
        runtime: "",
        visual_studio: true,
    },
    // MSVC's archiver in capitals, as Windows' file names may be.
    Case {
        triple: "x86_64-pc-windows-msvc",
        cxx: "clang-cl",
        cxxflags: "",
        ar: r"C:\VS\LIB.EXE",
        crt_static: false,
        level: UNOPTIMISED,
        compile: "clang-cl /Od /DNDEBUG /ISRC /nologo /std:c++20 /EHsc /MD \
                  /c /TpSRC/units/u.cpp /FoOUT/u.obj",
        archive: r"C:\VS\LIB.EXE /NOLOGO /OUT:OUT/quillon_core.lib OUT/u.obj",
        runtime: "",
        visual_studio: false,
    },
    // clang's GCC-style driver for MSVC: GCC's flags, MSVC's file names.
    Case {
        triple: "x86_64-pc-windows-msvc",
        cxx: "clang++",
        cxxflags: "",
        ar: "",
        crt_static: false,
        level: UNOPTIMISED,
        compile: "clang++ -O0 -DNDEBUG -I SRC -std=c++20 -fvisibility=hidden \
                  -c SRC/units/u.cpp -o OUT/u.obj",
        archive: "llvm-ar crs OUT/quillon_core.lib OUT/u.obj",
        runtime: "",
        visual_studio: false,
    },
    Case {
        triple: "i686-pc-windows-msvc",
        cxx: "clang-cl",
        cxxflags: "",
        ar: "",
        crt_static: false,
        level: UNOPTIMISED,
        compile: "clang-cl /Od /DNDEBUG /ISRC /nologo /std:c++20 /EHsc /MD \
                  /c /TpSRC/units/u.cpp /FoOUT/u.obj",
        archive: "llvm-lib /NOLOGO /OUT:OUT/quillon_core.lib OUT/u.obj",
        runtime: "",
        visual_studio: false,
    },
];

#[test]
fn each_host_and_compiler_has_its_own_command_lines() {
    for case in CASES {
        let toolchain = toolchain(
            case.triple,
            case.cxx,
            case.cxxflags,
            case.ar,
            case.crt_static,
        );
        let object = format!("OUT/u{}", toolchain.object_suffix);
        let compile = toolchain.compile("SRC", "SRC/units/u.cpp", &case.level, &object);
        let library = format!("OUT/{}", toolchain.library);
        let archive = toolchain.archive(&library, &[object]);
        let found = (
            compile.join(" "),
            archive.join(" "),
            toolchain.runtime.as_str(),
            toolchain.needs_visual_studio(false),
        );
        let expected = (
            words(case.compile).join(" "),
            case.archive.to_owned(),
            case.runtime,
            case.visual_studio,
        );
        assert_eq!(found, expected, "{} with CXX={:?}", case.triple, case.cxx);
    }
}

#[test]
fn units_txt_lists_every_unit_once_with_a_level_of_each_family() {
    let directory = Path::new(env!("CARGO_MANIFEST_DIR")).join("../../quillon_derive/src/units");
    let mut on_disk: Vec<String> = fs::read_dir(&directory)
        .expect("the units' directory")
        .map(|entry| entry.expect("an entry").path())
        .filter(|path| path.extension().is_some_and(|extension| extension == "cpp"))
        .map(|path| path.file_stem().unwrap().to_string_lossy().into_owned())
        .collect();
    on_disk.sort();
    let units = all_units();
    let mut listed: Vec<String> = units.iter().map(|unit| unit.name.to_owned()).collect();
    listed.sort();
    assert_eq!(listed, on_disk, "build/units.txt against src/units/*.cpp");
    for unit in &units {
        let gnu = ["-O0", "-O1", "-O2", "-O3", "-Og", "-Os"];
        let msvc = ["/Od", "/O1", "/O2"];
        assert!(
            gnu.contains(&unit.level.gnu),
            "{}: {}",
            unit.name,
            unit.level.gnu
        );
        assert!(
            msvc.contains(&unit.level.msvc),
            "{}: {}",
            unit.name,
            unit.level.msvc
        );
    }
}

#[test]
fn a_program_path_with_spaces_is_one_word_where_it_names_a_file() {
    let directory = Path::new(env!("CARGO_TARGET_TMPDIR")).join("Program Files/LLVM/bin");
    fs::create_dir_all(&directory).expect("a directory");
    let path = directory.join("clang-cl.exe");
    fs::write(&path, "").expect("a stand-in compiler");
    let path = path.to_str().expect("a UTF-8 path");
    let toolchain = toolchain("x86_64-pc-windows-msvc", path, "", "", false);
    assert_eq!(toolchain.compiler, [path]);
    assert_eq!(toolchain.archiver, ["llvm-lib"]);
    // A wrapper and its compiler name no file together.
    assert_eq!(commands::program_words(" sccache  cl "), ["sccache", "cl"]);
}

#[test]
fn cxxstdlib_overrides_the_runtime_and_an_unknown_one_is_refused() {
    let settings = |flags: &str| Settings {
        triple: "x86_64-unknown-linux-gnu".to_owned(),
        compiler: words("clang++"),
        flags: words(flags),
        archiver: Vec::new(),
        crt_static: false,
    };
    let none = Toolchain::new(settings("-stdlib=libc++"), Some(" ")).expect("a toolchain");
    assert_eq!(none.runtime, "");
    assert!(!none.flags.iter().any(|flag| flag.contains("QUILLON_LINKS")));
    let stdcxx = Toolchain::new(settings(""), Some("stdc++")).expect("a toolchain");
    assert!(stdcxx
        .flags
        .contains(&"-DQUILLON_LINKS_LIBSTDCXX".to_owned()));
    let refused = Toolchain::new(settings("-stdlib=libnone"), None);
    assert!(refused.is_err());
}

/// A program on PATH or in one of Debian's LLVM directories.
fn find_tool(name: &str) -> Option<PathBuf> {
    let mut dirs: Vec<PathBuf> =
        env::split_paths(&env::var_os("PATH").unwrap_or_default()).collect();
    if let Ok(entries) = fs::read_dir("/usr/lib") {
        let mut llvm: Vec<PathBuf> = entries
            .flatten()
            .filter(|entry| entry.file_name().to_string_lossy().starts_with("llvm-"))
            .map(|entry| entry.path().join("bin"))
            .collect();
        llvm.sort();
        dirs.extend(llvm.into_iter().rev());
    }
    dirs.into_iter()
        .map(|dir| dir.join(name))
        .find(|path| path.is_file())
}

/// What stands in for the platform SDK's C library: libc++'s `<new>` names
/// these from `<stdlib.h>`, and the core needs nothing else of it.
const STDLIB_STAND_IN: &str = "\
typedef __SIZE_TYPE__ size_t;
extern \"C\" void free(void *);
extern \"C\" int posix_memalign(void **, size_t, size_t);
extern \"C\" void *_aligned_malloc(size_t, size_t);
extern \"C\" void _aligned_free(void *);
";

/// Compiles every unit of the core and archives them with `toolchain`'s
/// own command lines, in a fresh directory; checks each object's format by
/// its first bytes.
fn build_core(name: &str, toolchain: &Toolchain, magic: &[u8]) {
    let out = Path::new(env!("CARGO_TARGET_TMPDIR"))
        .join("cross")
        .join(name);
    let _ = fs::remove_dir_all(&out);
    fs::create_dir_all(&out).expect("a build directory");
    let out = out.to_str().expect("a UTF-8 path").to_owned();
    let source = Path::new(env!("CARGO_MANIFEST_DIR")).join("../../quillon_derive/src");
    let source = source.canonicalize().expect("the core's sources");
    let source = source.to_str().expect("a UTF-8 path");
    let mut objects = Vec::new();
    for unit in all_units() {
        let object = format!("{out}/{}{}", unit.name, toolchain.object_suffix);
        let unit_source = format!("{source}/units/{}.cpp", unit.name);
        run(&toolchain.compile(source, &unit_source, &unit.level, &object));
        let bytes = fs::read(&object).expect("an object");
        assert!(
            bytes.starts_with(magic),
            "{name}: {object} is not the target's format"
        );
        objects.push(object);
    }
    let library = format!("{out}/{}", toolchain.library);
    run(&toolchain.archive(&library, &objects));
    assert!(Path::new(&library).is_file(), "{name}: no {library}");
}

fn run(line: &[String]) {
    let output = Command::new(&line[0])
        .args(&line[1..])
        .output()
        .expect("the tool runs");
    assert!(
        output.status.success() && output.stderr.is_empty(),
        "{line:?} failed or warned:\n{}{}",
        String::from_utf8_lossy(&output.stdout),
        String::from_utf8_lossy(&output.stderr)
    );
}

/// The tools, or None (and a note) when one is missing and the test command
/// has not asked for them.
fn tools(target: &str, names: &[&str]) -> Option<Vec<PathBuf>> {
    let mut found = Vec::new();
    for name in names {
        match find_tool(name) {
            Some(path) => found.push(path),
            None if env::var_os("QUILLON_REQUIRE_CROSS_COMPILERS").is_some() => {
                panic!("{name} is needed to compile the core for {target} (scripts/ensure-tools installs it)")
            }
            None => {
                println!("skipped {target}: {name} is not installed");
                return None;
            }
        }
    }
    Some(found)
}

fn text(path: &Path) -> String {
    path.to_str().expect("a UTF-8 path").to_owned()
}

fn stand_in_headers(name: &str) -> String {
    let dir = Path::new(env!("CARGO_TARGET_TMPDIR"))
        .join("stand-in")
        .join(name);
    fs::create_dir_all(&dir).expect("a header directory");
    fs::write(dir.join("stdlib.h"), STDLIB_STAND_IN).expect("the stand-in header");
    text(&dir)
}

/// COFF for x86-64 begins with its machine number, 0x8664.
const COFF_X86_64: &[u8] = &[0x64, 0x86];

#[test]
fn the_core_compiles_for_windows_msvc_with_clang_cl() {
    let Some(found) = tools("x86_64-pc-windows-msvc", &["clang-cl", "llvm-lib"]) else {
        return;
    };
    // No MSVC headers here: libc++'s, without MSVC's own runtime headers.
    let clang = found[0].canonicalize().expect("clang-cl");
    let libcxx = clang
        .parent()
        .expect("a directory")
        .join("../include/c++/v1");
    let flags = format!(
        "--target=x86_64-pc-windows-msvc /W4 /WX /D_LIBCPP_NO_VCRUNTIME /I{} /I{}",
        text(&libcxx),
        stand_in_headers("msvc")
    );
    let toolchain = toolchain(
        "x86_64-pc-windows-msvc",
        &text(&found[0]),
        &flags,
        &text(&found[1]),
        false,
    );
    build_core("x86_64-pc-windows-msvc", &toolchain, COFF_X86_64);
}

#[test]
fn the_core_compiles_for_windows_gnu_with_mingw_gxx() {
    let names = ["x86_64-w64-mingw32-g++", "x86_64-w64-mingw32-ar"];
    let Some(found) = tools("x86_64-pc-windows-gnu", &names) else {
        return;
    };
    let flags = "-Wall -Wextra -Werror";
    let toolchain = toolchain(
        "x86_64-pc-windows-gnu",
        &text(&found[0]),
        flags,
        &text(&found[1]),
        false,
    );
    build_core("x86_64-pc-windows-gnu", &toolchain, COFF_X86_64);
}

#[test]
fn the_core_compiles_for_macos_with_clang_and_libcxx() {
    let Some(found) = tools("aarch64-apple-darwin", &["clang++", "llvm-ar"]) else {
        return;
    };
    // No macOS SDK here: libc++'s headers and an empty system root.
    let sdk = Path::new(env!("CARGO_TARGET_TMPDIR")).join("stand-in/empty-sdk");
    fs::create_dir_all(&sdk).expect("an empty SDK");
    let flags = format!(
        "--target=arm64-apple-macos11 -stdlib=libc++ -isysroot {} -isystem {} -Wall -Wextra -Werror",
        text(&sdk),
        stand_in_headers("apple")
    );
    let toolchain = toolchain(
        "aarch64-apple-darwin",
        &text(&found[0]),
        &flags,
        &text(&found[1]),
        false,
    );
    // The platform's default runtime, as on a Mac.
    assert_eq!(toolchain.runtime, "c++");
    // A 64-bit Mach-O object begins with 0xfeedfacf, little-endian.
    build_core(
        "aarch64-apple-darwin",
        &toolchain,
        &[0xcf, 0xfa, 0xed, 0xfe],
    );
}
