//! The derive's build script, run by cargo as a user's build runs it: the C++
//! runtime it links must be the one the core is compiled against, or the
//! build stops and says what to set. Each case builds the derive in its own
//! target directory under the test's temporary one.

use std::env;
use std::path::Path;
use std::process::{Command, Output};

fn cargo(target: &str, args: &[&str], vars: &[(&str, &str)]) -> Output {
    let workspace = Path::new(env!("CARGO_MANIFEST_DIR")).join("../..");
    let mut command = Command::new(env::var_os("CARGO").unwrap_or_else(|| "cargo".into()));
    command
        .current_dir(workspace)
        .args(args)
        .args(["--offline", "--quiet", "--target-dir"])
        .arg(Path::new(env!("CARGO_TARGET_TMPDIR")).join(target));
    for name in [
        "CXX",
        "CXXFLAGS",
        "CXXSTDLIB",
        "HOST_CXX",
        "HOST_CXXFLAGS",
        "HOST_CXXSTDLIB",
    ] {
        command.env_remove(name);
    }
    command.envs(vars.iter().copied());
    command.output().expect("cargo runs")
}

#[test]
fn a_runtime_the_compiler_does_not_use_stops_the_build_with_what_to_set() {
    // (settings, a part of the message that must be shown)
    let cases: &[(&[(&str, &str)], &str)] = &[
        (
            &[("CXX", "g++"), ("CXXSTDLIB", "c++")],
            "does not use libc++, but the derive would link it",
        ),
        (
            &[("CXXFLAGS", "-stdlib=libnone")],
            "set CXXSTDLIB to the library to link for it",
        ),
    ];
    for (vars, message) in cases {
        let output = cargo(
            "build-script-refused",
            &["build", "-p", "quillon_derive"],
            vars,
        );
        let stderr = String::from_utf8_lossy(&output.stderr);
        assert!(!output.status.success(), "{vars:?} built:\n{stderr}");
        assert!(
            stderr.contains(message),
            "{vars:?} did not say `{message}`:\n{stderr}"
        );
    }
}

#[cfg(unix)]
#[test]
fn a_compiler_missing_or_without_cxx20_stops_the_build_with_what_to_install() {
    use std::os::unix::fs::PermissionsExt;
    // Fails as a compiler from before C++20 fails on `-std=c++20`.
    let old = Path::new(env!("CARGO_TARGET_TMPDIR")).join("old-c++");
    let script =
        "#!/bin/sh\necho \"error: unrecognized command-line option '-std=c++20'\" >&2\nexit 1\n";
    std::fs::write(&old, script).expect("writing the old compiler");
    std::fs::set_permissions(&old, std::fs::Permissions::from_mode(0o755)).expect("chmod");
    let old = old.to_str().expect("a UTF-8 path");
    let cases: &[(&str, &str)] = &[
        (
            "/nonexistent/quillon-c++",
            "`/nonexistent/quillon-c++` could not be started",
        ),
        (old, "does not compile C++20"),
    ];
    for (cxx, message) in cases {
        let output = cargo(
            "build-script-compiler",
            &["build", "-p", "quillon_derive"],
            &[("CXX", cxx)],
        );
        let stderr = String::from_utf8_lossy(&output.stderr);
        assert!(!output.status.success(), "CXX={cxx} built:\n{stderr}");
        for expected in [message, &"install g++ 10 or newer", &"or set CXX"] {
            assert!(
                stderr.contains(expected),
                "CXX={cxx} did not say `{expected}`:\n{stderr}"
            );
        }
    }
}

#[cfg(target_os = "linux")]
#[test]
fn an_ar_that_is_not_binutils_archives_the_core_all_the_same() {
    use std::os::unix::fs::PermissionsExt;
    // An `ar` first on PATH that refuses binutils' own options, as another
    // project's archiver would, and archives otherwise.
    let bin = Path::new(env!("CARGO_TARGET_TMPDIR")).join("other-ar");
    std::fs::create_dir_all(&bin).expect("a directory for the archiver");
    let script =
        "#!/bin/sh\ncase \"$1\" in --*) echo \"ar: unknown option $1\" >&2; exit 1;; esac\n\
                  exec /usr/bin/ar \"$@\"\n";
    let ar = bin.join("ar");
    std::fs::write(&ar, script).expect("writing the archiver");
    std::fs::set_permissions(&ar, std::fs::Permissions::from_mode(0o755)).expect("chmod");
    let path = format!("{}:{}", bin.display(), env::var("PATH").unwrap_or_default());
    let output = cargo(
        "build-script-other-ar",
        &["build", "-p", "quillon_derive"],
        &[("PATH", &path)],
    );
    assert!(
        output.status.success(),
        "the build failed with that archiver:\n{}",
        String::from_utf8_lossy(&output.stderr)
    );
}

#[test]
fn stdlib_libcxx_in_cxxflags_links_libcxx() {
    let probe = "echo '#include <cstddef>' | clang++ -stdlib=libc++ -x c++ -E - >/dev/null 2>&1";
    let libcxx_present = Command::new("sh")
        .args(["-c", probe])
        .status()
        .is_ok_and(|status| status.success());
    if !libcxx_present {
        println!("skipped: clang++ with libc++ headers is not installed");
        return;
    }
    let vars = [("CXX", "clang++"), ("CXXFLAGS", "-stdlib=libc++")];
    let output = cargo(
        "build-script-libcxx",
        &["run", "-p", "quillon", "--example", "numbering"],
        &vars,
    );
    assert!(
        output.status.success(),
        "the derive built against libc++ does not load:\n{}",
        String::from_utf8_lossy(&output.stderr)
    );
}
