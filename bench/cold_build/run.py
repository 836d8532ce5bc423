#!/usr/bin/env python3
"""Cold build of quillon_derive against the usual syn stack.

Builds, from an empty target directory and in the dev profile:

  quillon     `cargo build -p quillon_derive` in this repository;
  syn stack   a scratch proc-macro crate with a one-line derive, depending on
              syn 1 (features derive, parsing, printing, proc-macro), quote
              and proc-macro2, taken offline from Debian's packaged sources
              under /usr/share/cargo/registry through a `directory` source.

The runs alternate; each reports wall time and the CPU time (user + sys) of
all processes the build waited for. Prints medians with min-max and the
ratios quillon / syn stack. The Debian packages are installed if missing
(needs root); they serve this benchmark only.
"""

import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
REGISTRY = Path("/usr/share/cargo/registry")
PACKAGES = ("librust-syn-dev", "librust-quote-dev", "librust-proc-macro2-dev")

SYN_STACK_MANIFEST = """\
[package]
name = "syn_stack_derive"
version = "0.0.0"
edition = "2021"
publish = false

[lib]
proc-macro = true

[dependencies]
proc-macro2 = "1"
quote = "1"
syn = { version = "1", default-features = false, features = ["derive", "parsing", "printing", "proc-macro"] }

[workspace]
"""

# What a derive minimally does with the stack: parse the input, quote an impl.
SYN_STACK_LIB = """\
use proc_macro::TokenStream;

#[proc_macro_derive(Named)]
pub fn derive_named(input: TokenStream) -> TokenStream {
    let input = syn::parse_macro_input!(input as syn::DeriveInput);
    let name = &input.ident;
    let text = name.to_string();
    quote::quote!(impl #name { pub const NAME: &'static str = #text; }).into()
}
"""

CARGO_CONFIG = f"""\
[source.crates-io]
replace-with = "debian-packages"

[source.debian-packages]
directory = "{REGISTRY}"

[net]
offline = true
"""


def ensure_packages():
    present = [p for p in ("syn-1", "quote-1", "proc-macro2-1") if any(REGISTRY.glob(p + "*"))]
    if len(present) == 3:
        return
    if os.geteuid() != 0:
        sys.exit(f"install {' '.join(PACKAGES)} (as root) first")
    subprocess.run(["apt-get", "install", "-y", *PACKAGES], check=True,
                   env={**os.environ, "DEBIAN_FRONTEND": "noninteractive"},
                   stdout=subprocess.DEVNULL)


def write_syn_stack(root):
    crate = root / "syn_stack_derive"
    (crate / "src").mkdir(parents=True, exist_ok=True)
    (crate / ".cargo").mkdir(exist_ok=True)
    (crate / "Cargo.toml").write_text(SYN_STACK_MANIFEST)
    (crate / "src" / "lib.rs").write_text(SYN_STACK_LIB)
    (crate / ".cargo" / "config.toml").write_text(CARGO_CONFIG)
    return crate


def timed_build(command, cwd, target_dir):
    """Wall and CPU seconds of one build from an empty target directory."""
    shutil.rmtree(target_dir, ignore_errors=True)
    env = {**os.environ, "CARGO_TARGET_DIR": str(target_dir)}
    for name in ("RUSTFLAGS", "CARGO_BUILD_RUSTFLAGS", "CARGO_INCREMENTAL"):
        env.pop(name, None)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    run = subprocess.run(command, cwd=cwd, env=env, capture_output=True, text=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if run.returncode != 0:
        sys.exit(f"{' '.join(command)} failed in {cwd}:\n{run.stderr[-4000:]}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def cell(values, digits=2):
    return (f"{statistics.median(values):.{digits}f} "
            f"({min(values):.{digits}f}-{max(values):.{digits}f})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--build-dir", type=Path, default=REPO / "build" / "bench-cold")
    args = parser.parse_args()
    args.build_dir = args.build_dir.resolve()

    ensure_packages()
    args.build_dir.mkdir(parents=True, exist_ok=True)
    syn_crate = write_syn_stack(args.build_dir)
    builds = {
        "quillon_derive": (["cargo", "build", "--offline", "-p", "quillon_derive"], REPO,
                           args.build_dir / "target-quillon"),
        "syn stack": (["cargo", "build", "--offline"], syn_crate, args.build_dir / "target-syn"),
    }
    samples = {name: [] for name in builds}
    for run in range(args.runs):
        names = list(builds) if run % 2 == 0 else list(reversed(builds))
        for name in names:
            samples[name].append(timed_build(*builds[name]))
        print(f"  run {run + 1}/{args.runs} done", file=sys.stderr)

    print(f"\ncold dev build, median (min-max) of {args.runs} runs, {os.cpu_count()} CPUs\n")
    print("| crate | wall s | CPU s (user+sys) |")
    print("|---|---|---|")
    medians = {}
    for name, values in samples.items():
        walls = [w for w, _ in values]
        cpus = [c for _, c in values]
        medians[name] = (statistics.median(walls), statistics.median(cpus))
        print(f"| {name} | {cell(walls)} | {cell(cpus)} |")
    ours, theirs = medians["quillon_derive"], medians["syn stack"]
    print(f"\nquillon_derive / syn stack: wall {ours[0] / theirs[0]:.2f}, "
          f"CPU {ours[1] / theirs[1]:.2f}")


if __name__ == "__main__":
    main()
