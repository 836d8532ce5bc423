#!/usr/bin/env python3
"""Cold build of quillon_derive against the usual syn stack and the registry's derives.

Builds, from an empty target directory and in the dev profile:

  quillon     `cargo build -p quillon_derive` in this repository;
  syn stack   a scratch proc-macro crate with a one-line derive, depending on
              syn 1 (features derive, parsing, printing, proc-macro), quote
              and proc-macro2, taken offline from Debian's packaged sources
              under /usr/share/cargo/registry through a `directory` source;
  peers       the derive crates users pick for the neighbouring jobs,
              serde_derive, strum_macros, num_enum_derive and enumset_derive,
              each with what it pulls in (syn, quote, proc-macro2, ...), at the
              versions bench/peers/Cargo.lock pins: `cargo build -p
              cold_<derive>` of that workspace, whose package for each holds
              an empty library and gives the derive its default features;
  floor       a scratch proc-macro crate with a trivial derive and a one-line
              build script: what any derive with a build script costs.

Each is built in two configurations: `registry`, without incremental
compilation anywhere (CARGO_INCREMENTAL=0), as a user gets a crate from a
registry; and `workspace`, with cargo's defaults, as a developer builds it
inside its workspace. The peers come from the registry, so they are built in
the first only. The runs alternate; each reports wall time and the CPU
time (user + sys) of all processes the build waited for. Prints medians with
min-max and the ratios of quillon_derive to the syn stack and to each peer.
The peers are fetched from the registry first (`cargo fetch --locked`), and
built offline. Then, with --breakdown-runs, it
builds quillon_derive and the floor again with every rustc, C++ compiler
and archiver behind step_timer.py, and prints the median time of each step. The Debian packages are installed if missing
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
import tomllib
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
REGISTRY = Path("/usr/share/cargo/registry")
PEERS_WORKSPACE = REPO / "bench" / "peers"
PEERS = ("serde_derive", "strum_macros", "num_enum_derive", "enumset_derive")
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


FLOOR_MANIFEST = """\
[package]
name = "floor_derive"
version = "0.0.0"
edition = "2021"
publish = false
build = "build.rs"

[lib]
proc-macro = true

[workspace]
"""

FLOOR_LIB = """\
use proc_macro::TokenStream;

#[proc_macro_derive(Named)]
pub fn derive_named(_input: TokenStream) -> TokenStream {
    TokenStream::new()
}
"""

FLOOR_BUILD = """\
fn main() {
    println!("cargo:rerun-if-changed=build.rs");
}
"""

CONFIGS = {"registry": {"CARGO_INCREMENTAL": "0"}, "workspace": {}}
STEP_TIMER = Path(__file__).resolve().parent / "step_timer.py"


def ensure_packages():
    present = [p for p in ("syn-1", "quote-1", "proc-macro2-1") if any(REGISTRY.glob(p + "*"))]
    if len(present) == 3:
        return
    if os.geteuid() != 0:
        sys.exit(f"install {' '.join(PACKAGES)} (as root) first")
    subprocess.run(["apt-get", "install", "-y", *PACKAGES], check=True,
                   env={**os.environ, "DEBIAN_FRONTEND": "noninteractive"},
                   stdout=subprocess.DEVNULL)


def peer_versions():
    """derive crate -> the version bench/peers/Cargo.lock pins."""
    lock = tomllib.loads((PEERS_WORKSPACE / "Cargo.lock").read_text())
    return {package["name"]: package["version"] for package in lock["package"]
            if package["name"] in PEERS}


def fetch_peers():
    run = subprocess.run(["cargo", "fetch", "--locked", "-q"], cwd=PEERS_WORKSPACE,
                         capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"cargo fetch of the peers failed (it needs the registry):\n{run.stderr[-2000:]}")


def write_syn_stack(root):
    crate = root / "syn_stack_derive"
    (crate / "src").mkdir(parents=True, exist_ok=True)
    (crate / ".cargo").mkdir(exist_ok=True)
    (crate / "Cargo.toml").write_text(SYN_STACK_MANIFEST)
    (crate / "src" / "lib.rs").write_text(SYN_STACK_LIB)
    (crate / ".cargo" / "config.toml").write_text(CARGO_CONFIG)
    return crate


def write_floor(root):
    crate = root / "floor_derive"
    (crate / "src").mkdir(parents=True, exist_ok=True)
    (crate / "Cargo.toml").write_text(FLOOR_MANIFEST)
    (crate / "build.rs").write_text(FLOOR_BUILD)
    (crate / "src" / "lib.rs").write_text(FLOOR_LIB)
    return crate


def timed_build(command, cwd, target_dir, config, extra_env=None):
    """Wall and CPU seconds of one build from an empty target directory."""
    shutil.rmtree(target_dir, ignore_errors=True)
    env = {**os.environ, "CARGO_TARGET_DIR": str(target_dir)}
    for name in ("RUSTFLAGS", "CARGO_BUILD_RUSTFLAGS", "CARGO_INCREMENTAL", "RUSTC_WRAPPER",
                 "CXX", "CXXFLAGS"):
        env.pop(name, None)
    env.update(CONFIGS[config])
    env.update(extra_env or {})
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


def breakdown(build, config, runs, log, prefix=""):
    """Median wall and CPU seconds of each compiler step of `build`, each
    step's name after `prefix`."""
    steps = {}
    for _ in range(runs):
        log.unlink(missing_ok=True)
        timed_build(*build, config, {
            "QUILLON_STEP_LOG": str(log),
            "RUSTC_WRAPPER": str(STEP_TIMER),
            "CXX": f"{STEP_TIMER} {os.environ.get('CXX', 'c++')}",
            "AR": f"{STEP_TIMER} {os.environ.get('AR', 'ar')}",
        })
        for line in log.read_text().splitlines():
            wall, cpu, name = line.split(" ", 2)
            steps.setdefault(prefix + name, []).append((float(wall), float(cpu)))
    return {name: (statistics.median(w for w, _ in values),
                   statistics.median(c for _, c in values))
            for name, values in steps.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--breakdown-runs", type=int, default=3)
    parser.add_argument("--configs", default="registry,workspace")
    parser.add_argument("--peers", default=",".join(PEERS),
                        help="the registry's derives to build (comma-separated; empty for none)")
    parser.add_argument("--build-dir", type=Path, default=REPO / "build" / "bench-cold")
    parser.add_argument("--repo", type=Path, default=REPO,
                        help="the checkout whose quillon_derive is built (default: this one)")
    args = parser.parse_args()
    args.build_dir = args.build_dir.resolve()
    configs = args.configs.split(",")
    peers = [p for p in args.peers.split(",") if p]
    if unknown := set(peers) - set(PEERS):
        sys.exit(f"unknown peers: {', '.join(sorted(unknown))} (known: {', '.join(PEERS)})")

    ensure_packages()
    if peers:
        fetch_peers()
    args.build_dir.mkdir(parents=True, exist_ok=True)
    syn_crate = write_syn_stack(args.build_dir)
    floor_crate = write_floor(args.build_dir)
    builds = {
        "quillon_derive": (["cargo", "build", "--offline", "-p", "quillon_derive"], args.repo.resolve(),
                           args.build_dir / "target-quillon"),
        "syn stack": (["cargo", "build", "--offline"], syn_crate, args.build_dir / "target-syn"),
        **{peer: (["cargo", "build", "--offline", "--locked", "-p", f"cold_{peer}"], PEERS_WORKSPACE,
                  args.build_dir / f"target-{peer}") for peer in peers},
        "floor": (["cargo", "build", "--offline"], floor_crate, args.build_dir / "target-floor"),
    }
    # A registry crate is never built incrementally: the peers in `registry` only.
    names_of = {config: [n for n in builds if config == "registry" or n not in peers]
                for config in configs}
    samples = {(config, name): [] for config in configs for name in names_of[config]}
    for run in range(args.runs):
        for config in configs:
            names = names_of[config] if run % 2 == 0 else list(reversed(names_of[config]))
            for name in names:
                samples[config, name].append(timed_build(*builds[name], config))
        print(f"  run {run + 1}/{args.runs} done", file=sys.stderr)

    print(f"\ncold dev build, median (min-max) of {args.runs} runs, {os.cpu_count()} CPUs, "
          f"load {os.getloadavg()[0]:.1f}\n")
    if peers:
        versions = peer_versions()
        print("peers: " + ", ".join(f"{p} {versions[p]}" for p in peers) + "\n")
    print("| configuration | crate | wall s | CPU s (user+sys) |")
    print("|---|---|---|---|")
    medians = {}
    for (config, name), values in samples.items():
        walls = [w for w, _ in values]
        cpus = [c for _, c in values]
        medians[config, name] = (statistics.median(walls), statistics.median(cpus))
        print(f"| {config} | {name} | {cell(walls)} | {cell(cpus)} |")
    print()
    for config in configs:
        ours = medians[config, "quillon_derive"]
        for name in names_of[config]:
            if name in ("quillon_derive", "floor"):
                continue
            theirs = medians[config, name]
            print(f"{config}: quillon_derive / {name}: wall {ours[0] / theirs[0]:.2f}, "
                  f"CPU {ours[1] / theirs[1]:.2f}")

    if args.breakdown_runs <= 0:
        return
    steps = {}
    for config in configs:
        steps[config] = breakdown(builds["quillon_derive"], config, args.breakdown_runs,
                                  args.build_dir / "steps.log")
        steps[config].update(breakdown(builds["floor"], config, args.breakdown_runs,
                                       args.build_dir / "steps.log", "floor: "))
    print(f"\nsteps of quillon_derive and of the floor, median of {args.breakdown_runs} runs "
          "(each compiler process timed alone)\n")
    print("| step | " + " | ".join(f"{c} wall s | {c} CPU s" for c in configs) + " |")
    print("|---|" + "---|---|" * len(configs))
    names = sorted({name for config in configs for name in steps[config]})
    for name in names:
        if name.endswith("rustc ___"):  # cargo's probe of the compiler
            continue
        cells = [f"{steps[c][name][0]:.2f} | {steps[c][name][1]:.2f}" if name in steps[c]
                 else "- | -" for c in configs]
        print(f"| {name} | " + " | ".join(cells) + " |")
    # The total CPU less this sum is what no step holds: cargo itself, its
    # probe of rustc and the build script's own run. The steps overlap in
    # time, so their wall times do not add up.
    cells = []
    for config in configs:
        cpu = sum(c for name, (_, c) in steps[config].items()
                  if not name.startswith("floor: ") and not name.endswith("rustc ___"))
        cells.append(f"- | {cpu:.2f}")
    print("| quillon_derive's steps, summed | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
