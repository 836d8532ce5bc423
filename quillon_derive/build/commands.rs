//! The command lines that build the C++ core on a host: which compiler
//! family a `CXX` names, how that family spells each flag, which archiver
//! goes with it and which C++ runtime the derive links. Settings in, command
//! lines out, with no environment or process of its own (it only asks
//! whether a setting names a file), so that a test can check every host's
//! lines without running a compiler.
//!
//! Like the rest of the build script this is plain loops over `String`s:
//! every user of the derive compiles it before anything else.

/// An optimisation level as GCC-style (`gnu`) and MSVC-style drivers
/// spell it.
pub struct Level {
    pub gnu: &'static str,
    pub msvc: &'static str,
}

/// A translation unit of the core, `src/units/<name>.cpp`, and its level.
pub struct Unit {
    pub name: &'static str,
    pub level: Level,
}

/// The units of `units.txt`, in its order, which also says why each is
/// compiled at its level: read one by one, as the text's parts are (a
/// `Vec<Unit>` would be compiled into the script too).
pub struct Units {
    lines: Parts<'static, 'static>,
}

pub fn units() -> Units {
    Units {
        lines: Parts::new(include_str!("units.txt"), b"\n"),
    }
}

impl Units {
    /// The next unit. A line that is not a comment names a unit and its two
    /// levels.
    pub fn next_unit(&mut self) -> Option<Unit> {
        while let Some(line) = self.lines.next_part() {
            let mut words = Parts::new(line, SPACE);
            let name = match words.next_part() {
                Some(name) if name.as_bytes()[0] != b'#' => name,
                _ => continue,
            };
            let (gnu, msvc) = match (words.next_part(), words.next_part(), words.next_part()) {
                (Some(gnu), Some(msvc), None) => (gnu, msvc),
                _ => panic!("build/units.txt: `{line}` is not a unit and its GCC and MSVC levels"),
            };
            return Some(Unit {
                name,
                level: Level { gnu, msvc },
            });
        }
        None
    }
}

/// The compiler families: the GCC-style drivers (g++, clang++, Apple clang,
/// MinGW-w64 g++) and the two MSVC-style ones, which differ only in the
/// archiver that comes with them.
pub enum Family {
    Gnu,
    Msvc,
    ClangCl,
}

/// What the build knows of the host and its settings: the triple, the words
/// of `CXX`, `CXXFLAGS` and `AR` (empty when unset) and whether the C
/// runtime is linked statically (the `crt-static` target feature).
pub struct Settings {
    pub triple: String,
    pub compiler: Vec<String>,
    pub flags: Vec<String>,
    pub archiver: Vec<String>,
    pub crt_static: bool,
}

/// The option of binutils' `ar` that names the objects' format as its
/// own, which the default archiver of a Linux host is given.
pub const NATIVE_OBJECTS: &str = "--target=default";

/// The commands for one host, with the family and the runtime settled.
pub struct Toolchain {
    pub family: Family,
    pub compiler: Vec<String>,
    pub flags: Vec<String>,
    pub archiver: Vec<String>,
    /// The C++ runtime to link (`stdc++`, `c++`), empty for none.
    pub runtime: String,
    pub library: &'static str,
    pub object_suffix: &'static str,
}

impl Toolchain {
    /// Settles the compiler, archiver and runtime of `settings`: `stdlib`
    /// is `CXXSTDLIB` when set. The error says what to set.
    pub fn new(settings: Settings, stdlib: Option<&str>) -> Result<Toolchain, String> {
        let msvc_abi = ends_with(&settings.triple, "-msvc");
        let mut compiler = settings.compiler;
        if compiler.is_empty() {
            compiler.push(if msvc_abi { "cl" } else { "c++" }.to_owned());
        }
        let family = family(&compiler);
        let mut archiver = settings.archiver;
        if archiver.is_empty() {
            // A GCC-style clang for an MSVC host comes with LLVM's tools.
            let default = match family {
                Family::Gnu if msvc_abi => "llvm-ar",
                Family::Gnu => "ar",
                Family::Msvc => "lib",
                Family::ClangCl => "llvm-lib",
            };
            archiver.push(default.to_owned());
            // Binutils' `ar`, which a Linux host has, indexes the archive
            // through every linker plugin installed (LLVM's gold plugin
            // takes 0.015 s to load) unless told the objects' format: its
            // own. The build script retries without this where it fails.
            if matches!(family, Family::Gnu) && has_part(&settings.triple, b'-', "linux") {
                archiver.push(NATIVE_OBJECTS.to_owned());
            }
        }
        let runtime = match stdlib {
            Some(stdlib) => trimmed(stdlib).to_owned(),
            None => default_runtime(&settings.triple, &compiler, &settings.flags)?,
        };
        let gnu = matches!(family, Family::Gnu);
        // Makes the core refuse to compile against another C++ runtime than
        // the one linked (see `abi/runtime_check.h`).
        let define = match (runtime.as_str(), gnu) {
            ("c++", true) => "-DQUILLON_LINKS_LIBCXX",
            ("c++", false) => "/DQUILLON_LINKS_LIBCXX",
            ("stdc++", true) => "-DQUILLON_LINKS_LIBSTDCXX",
            ("stdc++", false) => "/DQUILLON_LINKS_LIBSTDCXX",
            _ => "",
        };
        let mut flags = Vec::new();
        if !define.is_empty() {
            flags.push(define.to_owned());
        }
        if gnu {
            flags.push("-std=c++20".to_owned());
            // All code is position-independent on Windows.
            if !has_part(&settings.triple, b'-', "windows") {
                flags.push("-fPIC".to_owned());
            }
            flags.push("-fvisibility=hidden".to_owned());
        } else {
            // The C runtime rustc links: static with `crt-static`.
            let crt = if settings.crt_static { "/MT" } else { "/MD" };
            push(&mut flags, &["/nologo", "/std:c++20", "/EHsc", crt]);
        }
        append(&mut flags, &settings.flags);
        let (library, object_suffix) = if msvc_abi {
            ("quillon_core.lib", ".obj")
        } else {
            ("libquillon_core.a", ".o")
        };
        Ok(Toolchain {
            family,
            compiler,
            flags,
            archiver,
            runtime,
            library,
            object_suffix,
        })
    }

    /// Compiles `source` to `object` at `level`, with the core's sources
    /// (`include`) on the include path.
    pub fn compile(&self, include: &str, source: &str, level: &Level, object: &str) -> Vec<String> {
        let gnu = matches!(self.family, Family::Gnu);
        let level = if gnu { level.gnu } else { level.msvc };
        let mut line = Vec::new();
        append(&mut line, &self.compiler);
        if gnu {
            push(&mut line, &[level, "-DNDEBUG", "-I", include]);
        } else {
            push(&mut line, &[level, "/DNDEBUG", &format!("/I{include}")]);
        }
        append(&mut line, &self.flags);
        if gnu {
            push(&mut line, &["-c", source, "-o", object]);
        } else {
            // Paths joined to their options, the source named C++ by `/Tp`:
            // a path that begins with `/` would otherwise read as an option.
            let source = format!("/Tp{source}");
            push(&mut line, &["/c", &source, &format!("/Fo{object}")]);
        }
        line
    }

    /// Whether MSVC's compiler runs without the environment of a Developer
    /// Command Prompt (which sets `VCINSTALLDIR`), so that the build script
    /// must take it on to find `cl.exe`, `lib.exe` and their headers.
    pub fn needs_visual_studio(&self, vcinstalldir_set: bool) -> bool {
        matches!(self.family, Family::Msvc) && !vcinstalldir_set
    }

    /// Archives `objects` into `library`, in the style of the archiver's
    /// name in any case: `lib.exe` and `llvm-lib` take `/OUT:`, the others
    /// are `ar`.
    pub fn archive(&self, library: &str, objects: &[String]) -> Vec<String> {
        let mut line = Vec::new();
        append(&mut line, &self.archiver);
        let name = program_name(&self.archiver[0]).as_bytes();
        if name.len() >= 3 && lower_case_is(&name[name.len() - 3..], b"lib") {
            line.push("/NOLOGO".to_owned());
            line.push(format!("/OUT:{library}"));
        } else {
            line.push("crs".to_owned());
            line.push(library.to_owned());
        }
        append(&mut line, objects);
        line
    }
}

/// The words of a setting (`CXXFLAGS`), split at ASCII white space; none
/// when it is blank.
pub fn words(setting: &str) -> Vec<String> {
    let mut words = Vec::new();
    let mut parts = Parts::new(setting, SPACE);
    while let Some(word) = parts.next_part() {
        words.push(word.to_owned());
    }
    words
}

/// The words of a program's setting (`CXX`, `AR`): the whole setting when
/// it names a file, whose path may hold spaces (`C:\Program Files\...`),
/// else its words, as for a wrapper and its program (`sccache cl`).
// A push rather than `vec![]`, which would compile a boxed array and its
// conversion into the script (8 M of rustc's instructions).
#[allow(clippy::vec_init_then_push)]
pub fn program_words(setting: &str) -> Vec<String> {
    let whole = trimmed(setting);
    if !whole.is_empty() && std::path::Path::new(whole).is_file() {
        let mut words = Vec::new();
        words.push(whole.to_owned());
        return words;
    }
    words(setting)
}

fn push(line: &mut Vec<String>, words: &[&str]) {
    for word in words {
        line.push((*word).to_owned());
    }
}

fn append(line: &mut Vec<String>, words: &[String]) {
    for word in words {
        line.push(word.clone());
    }
}

/// ASCII white space, where settings split into words.
const SPACE: &[u8] = b" \t\n\r\x0c";

/// The non-empty parts of `text` between any of the ASCII bytes
/// `separators`, in order. This and the other helpers on text are loops
/// over bytes: the standard library's patterns, `char` iterators and
/// Unicode tables would be compiled into every user's build of this script,
/// and so would a `Vec` of the parts or an `Iterator` impl's adapters.
struct Parts<'a, 'b> {
    text: &'a str,
    separators: &'b [u8],
    start: usize,
}

impl<'a, 'b> Parts<'a, 'b> {
    fn new(text: &'a str, separators: &'b [u8]) -> Self {
        Parts {
            text,
            separators,
            start: 0,
        }
    }

    fn next_part(&mut self) -> Option<&'a str> {
        let bytes = self.text.as_bytes();
        while self.start < bytes.len() {
            let start = self.start;
            let mut end = start;
            while end < bytes.len() && !is_one_of(bytes[end], self.separators) {
                end += 1;
            }
            self.start = end + 1;
            // A separator is ASCII, so both ends are character boundaries.
            if end > start {
                return Some(&self.text[start..end]);
            }
        }
        None
    }
}

/// `text` without ASCII white space at either end.
fn trimmed(text: &str) -> &str {
    let bytes = text.as_bytes();
    let (mut start, mut end) = (0, bytes.len());
    while start < end && is_one_of(bytes[start], SPACE) {
        start += 1;
    }
    while end > start && is_one_of(bytes[end - 1], SPACE) {
        end -= 1;
    }
    &text[start..end]
}

fn is_one_of(byte: u8, set: &[u8]) -> bool {
    for member in set {
        if byte == *member {
            return true;
        }
    }
    false
}

/// The family of the first word of `CXX` that names a known MSVC-style
/// compiler (so that a wrapper such as `sccache cl` counts), else GNU.
pub fn family(compiler: &[String]) -> Family {
    for word in compiler {
        let name = program_name(word).as_bytes();
        if lower_case_is(name, b"cl") {
            return Family::Msvc;
        }
        if name.len() >= 8 && lower_case_is(&name[..8], b"clang-cl") {
            return Family::ClangCl;
        }
    }
    Family::Gnu
}

/// The file name of a program, without its directory or `.exe`.
// An index loop compiles faster than `iter().enumerate()`.
#[allow(clippy::needless_range_loop)]
fn program_name(word: &str) -> &str {
    let bytes = word.as_bytes();
    let mut start = 0;
    for index in 0..bytes.len() {
        if bytes[index] == b'/' || bytes[index] == b'\\' {
            start = index + 1;
        }
    }
    let end = bytes.len().saturating_sub(4).max(start);
    if lower_case_is(&bytes[end..], b".exe") {
        &word[start..end]
    } else {
        &word[start..]
    }
}

/// Whether `text` ends with `suffix`.
fn ends_with(text: &str, suffix: &str) -> bool {
    let (text, suffix) = (text.as_bytes(), suffix.as_bytes());
    text.len() >= suffix.len() && same_bytes(&text[text.len() - suffix.len()..], suffix)
}

/// Whether `text` is `other`: a plain loop, which compiles faster than the
/// standard library's vectorised comparison.
fn same_bytes(text: &[u8], other: &[u8]) -> bool {
    if text.len() != other.len() {
        return false;
    }
    for index in 0..text.len() {
        if text[index] != other[index] {
            return false;
        }
    }
    true
}

/// Whether `text` in lower case is `lower`: a plain loop, which compiles
/// faster than the standard library's vectorised comparison.
fn lower_case_is(text: &[u8], lower: &[u8]) -> bool {
    if text.len() != lower.len() {
        return false;
    }
    for index in 0..text.len() {
        if text[index].to_ascii_lowercase() != lower[index] {
            return false;
        }
    }
    true
}

/// Whether one of the parts of `text` between `separator`s is `part`: a
/// part of a target triple (`-`) or of a list (`,`).
pub fn has_part(text: &str, separator: u8, part: &str) -> bool {
    let separators = [separator];
    let mut parts = Parts::new(text, &separators);
    while let Some(found) = parts.next_part() {
        if found == part {
            return true;
        }
    }
    false
}

/// The runtime the host's compiler uses: none under MSVC (its objects name
/// their own), else the one a `-stdlib=` flag in `CXX` or `CXXFLAGS`
/// selects, else the platform's default. A runtime this cannot name is an
/// error, because linking the wrong one leaves the derive with undefined
/// symbols that rustc reports only as a crate it cannot load.
fn default_runtime(triple: &str, compiler: &[String], flags: &[String]) -> Result<String, String> {
    if ends_with(triple, "-msvc") {
        return Ok(String::new());
    }
    let mut chosen = "";
    for words in &[compiler, flags] {
        for word in *words {
            if word.len() > 8 && same_bytes(&word.as_bytes()[..8], b"-stdlib=") {
                chosen = &word[8..];
            }
        }
    }
    let mut libcxx_by_default = false;
    // `gnullvm`: MinGW-w64 built with LLVM's tools and libc++.
    for system in &[
        "apple",
        "freebsd",
        "openbsd",
        "netbsd",
        "dragonfly",
        "gnullvm",
    ] {
        libcxx_by_default |= has_part(triple, b'-', system);
    }
    match chosen {
        "libc++" => Ok("c++".to_owned()),
        "" if libcxx_by_default => Ok("c++".to_owned()),
        "libstdc++" | "" => Ok("stdc++".to_owned()),
        other => Err(format!(
            "CXXFLAGS selects the C++ runtime `-stdlib={other}`, which this build cannot name: \
             set CXXSTDLIB to the library to link for it (for example CXXSTDLIB=c++ for \
             libc++), or to an empty value to link none"
        )),
    }
}

/// What a user on `triple` installs or sets when the compiler cannot be
/// started or compiles no C++20.
pub fn compiler_advice(triple: &str) -> String {
    let install = if ends_with(triple, "-msvc") {
        "Visual Studio 2019 16.11 or newer with its C++ build tools (found through vswhere.exe, \
         or from a Developer Command Prompt), or LLVM's clang-cl with CXX=clang-cl"
    } else if has_part(triple, b'-', "apple") {
        "Xcode 14 or newer, or its command line tools (`xcode-select --install`)"
    } else if has_part(triple, b'-', "windows") {
        "MinGW-w64's g++ 10 or newer (for example MSYS2's mingw-w64-x86_64-gcc) with its bin \
         directory on PATH"
    } else {
        "g++ 10 or newer, or clang 14 or newer (on Debian or Ubuntu: `apt install g++`)"
    };
    format!(
        "the derive needs a C++20 compiler for {triple}: install {install}, or set CXX (or \
         CXX_{triple}) to one"
    )
}
