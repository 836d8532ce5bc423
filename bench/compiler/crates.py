"""Scratch workspaces of user crates for the compiler benchmarks: files
written only when they change (so cargo rebuilds only what a run touches),
member packages, the workspace manifest, the do-nothing derive that hands
back recorded expansions, and one timed cargo command under a memory limit.
"""

import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_text() != text:
        path.write_text(text)


def write_package(root, package, dependencies, source):
    """A library crate `package` with `dependencies` (manifest lines) and `source`."""
    write(root / package / "Cargo.toml",
          f'[package]\nname = "{package}"\nversion = "0.0.0"\nedition = "2021"\n'
          f'publish = false\n\n[dependencies]\n{dependencies}')
    write(root / package / "src" / "lib.rs", source)


def write_workspace_manifest(root, members, extra=""):
    write(root / "Cargo.toml", "[workspace]\nresolver = \"2\"\nmembers = [\n"
          + "".join(f'    "{m}",\n' for m in members) + "]\n" + extra)


def write_floor_crate(root, package, expansions):
    """A proc-macro crate `package` whose derive hands back `expansions`, by type name."""
    crate = root / package
    write(crate / "lib.rs", (Path(__file__).parent / "floor_derive" / "lib.rs").read_text())
    write(crate / "Cargo.toml",
          f'[package]\nname = "{package}"\nversion = "0.0.0"\nedition = "2021"\n'
          'publish = false\n\n[lib]\nproc-macro = true\npath = "lib.rs"\n')
    arms = []
    for name, text in sorted(expansions.items()):
        write(crate / "expansions" / f"{name}.txt", text)
        arms.append(f'        "{name}" => include_str!("expansions/{name}.txt"),')
    write(crate / "expansions.rs",
          "fn expansion(name: &str) -> Option<&'static str> {\n    Some(match name {\n"
          + "\n".join(arms) + "\n        _ => return None,\n    })\n}\n")


def timed_cargo(root, package, mode, env, limit_bytes):
    """`cargo «mode» -p «package»` after touching its source: (wall seconds,
    peak RSS MB), or None when the command fails."""
    os.utime(root / package / "src" / "lib.rs")
    with tempfile.NamedTemporaryFile("r", suffix=".time") as timing:
        command = ["/usr/bin/time", "-o", timing.name, "-f", "%M",
                   "prlimit", f"--as={limit_bytes}", "--",
                   "cargo", mode, "--offline", "-q", "-p", package]
        start = time.perf_counter()
        run = subprocess.run(command, cwd=root, env=env, capture_output=True, text=True)
        wall = time.perf_counter() - start
        rss_kb = timing.read().split()[-1]
    if run.returncode != 0:
        print(f"  {package} {mode} failed: {run.stderr.strip().splitlines()[-1:]}",
              file=sys.stderr)
        return None
    return wall, float(rss_kb) / 1024
