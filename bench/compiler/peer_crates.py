#!/usr/bin/env python3
"""Build and check cost of user crates of unit enums, against the registry's derives.

Each shape is a user crate of the same unit enums (`#[repr(u8)]`), in
variants that differ only in the derive and a function per enum that
converts an index into a value and back:

  derive    #[derive(quillon::Enum)]: `into_usize(from_usize(index))`;
  strum     strum's `EnumCount, EnumIter, FromRepr`: `from_repr(index)`,
            `COUNT` when it is past the end;
  num_enum  num_enum's `TryFromPrimitive, IntoPrimitive`: `try_from(index)`
            and `u8::from` of the value.

strum and num_enum are at the versions bench/peers/Cargo.lock pins: the
scratch workspace starts from that lock, and they are fetched from the
registry first (`cargo fetch --locked` in bench/peers), then built offline.
Each sample touches the crate's source and runs `cargo build` (the dev
profile, CARGO_INCREMENTAL=0) or `cargo check` of that crate alone, its
dependencies built beforehand: wall time and peak RSS, under an
address-space limit. The variants alternate in a rotating order; the tables
give medians with min-max and the ratios of derive to each peer. Fielded
enums and structs are measured against the std derives by medium_crates.py.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tomllib
from pathlib import Path

from crates import write, write_package, write_workspace_manifest
from medium_crates import MODES, cell, measure, ratio, stats

REPO = Path(__file__).resolve().parents[2]
PEERS_WORKSPACE = REPO / "bench" / "peers"
SHAPES = {"enums_50x10_unit": (50, 10), "enums_50x200_unit": (50, 200),
          "enums_2000x5_unit": (2000, 5)}
VARIANTS = ("derive", "strum", "num_enum")
DERIVES = {"derive": "quillon::Enum",
           "strum": "strum::EnumCount, strum::EnumIter, strum::FromRepr",
           "num_enum": "num_enum::TryFromPrimitive, num_enum::IntoPrimitive"}


def round_trip(variant, name):
    """The per-enum use: an index into a value and back."""
    function = f"pub fn round_trip_{name.lower()}"
    if variant == "derive":
        return (f"{function}(index: usize) -> usize {{ "
                f"quillon::Enum::into_usize(<{name} as quillon::Enum>::from_usize(index)) }}")
    if variant == "strum":
        return (f"{function}(index: u8) -> usize {{ {name}::from_repr(index)"
                f".map_or(<{name} as strum::EnumCount>::COUNT, |value| value as usize) }}")
    return (f"{function}(index: u8) -> usize {{ {name}::try_from(index)"
            f".map_or(0, |value| usize::from(u8::from(value))) }}")


def source(variant, enums, variants):
    lines = []
    for e in range(enums):
        body = ", ".join(f"V{v}" for v in range(variants))
        lines += [f"#[derive({DERIVES[variant]})]", "#[repr(u8)]", f"pub enum U{e} {{ {body} }}",
                  round_trip(variant, f"U{e}")]
    return "\n".join(lines) + "\n"


def locked_version(name):
    lock = tomllib.loads((PEERS_WORKSPACE / "Cargo.lock").read_text())
    return next(p["version"] for p in lock["package"] if p["name"] == name)


def write_workspace(root, shapes):
    dependencies = {
        "derive": f'quillon = {{ path = "{REPO / "quillon"}" }}\n',
        "strum": f'strum = {{ version = "={locked_version("strum")}", features = ["derive"] }}\n',
        "num_enum": f'num_enum = "={locked_version("num_enum")}"\n',
    }
    members = []
    for shape in shapes:
        enums, variants = SHAPES[shape]
        for variant in VARIANTS:
            package = f"{shape}_{variant}"
            members.append(package)
            write_package(root, package, dependencies[variant], source(variant, enums, variants))
    write_workspace_manifest(root, members)
    # The peers' versions as bench/peers pins them; cargo adds the members.
    write(root / "Cargo.lock", (PEERS_WORKSPACE / "Cargo.lock").read_text())


def report(results, shapes, runs):
    version = subprocess.run(["rustc", "--version"], capture_output=True, text=True).stdout
    print(f"\n{version.strip()}; dev profile, CARGO_INCREMENTAL=0; median (min-max) of {runs} "
          f"runs; strum {locked_version('strum')}, num_enum {locked_version('num_enum')}\n")
    for mode in MODES:
        print(f"cargo {mode}, #[derive(quillon::Enum)] against strum's and num_enum's derives:\n")
        print("| crate | derive s | strum s | num_enum s | derive/strum | derive/num_enum | "
              "derive MB | strum MB | num_enum MB |")
        print("|---|---|---|---|---|---|---|---|---|")
        for shape in shapes:
            t = {v: stats(results, (shape, v, mode), 0) for v in VARIANTS}
            m = {v: stats(results, (shape, v, mode), 1) for v in VARIANTS}
            print(f"| {shape} | {cell(t['derive'], 2)} | {cell(t['strum'], 2)} | "
                  f"{cell(t['num_enum'], 2)} | **{ratio(t['derive'], t['strum'])}** | "
                  f"**{ratio(t['derive'], t['num_enum'])}** | {cell(m['derive'], 0)} | "
                  f"{cell(m['strum'], 0)} | {cell(m['num_enum'], 0)} |")
        print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--shape", action="append", choices=list(SHAPES),
                        help="measure only these shapes (default: all)")
    parser.add_argument("--build-dir", type=Path, default=REPO / "build" / "bench-peer-crates")
    parser.add_argument("--limit-gb", type=float, default=12.0,
                        help="address-space limit of every build")
    args = parser.parse_args()
    shapes = args.shape or list(SHAPES)
    build_dir = args.build_dir.resolve()

    fetch = subprocess.run(["cargo", "fetch", "--locked", "-q"], cwd=PEERS_WORKSPACE,
                           capture_output=True, text=True)
    if fetch.returncode != 0:
        sys.exit(f"cargo fetch of the peers failed (it needs the registry):\n{fetch.stderr[-2000:]}")
    root = build_dir / "crates"
    write_workspace(root, shapes)
    env = dict(os.environ, CARGO_TARGET_DIR=str(build_dir / "target"), CARGO_INCREMENTAL="0")
    env.pop("RUSTFLAGS", None)
    # The dependencies, built once outside the measurement.
    for mode in MODES:
        for dependency in ("quillon", "strum", "num_enum"):
            subprocess.run(["cargo", mode, "--offline", "-q", "-p", dependency], cwd=root,
                           env=env, check=True)
    print(f"measuring {len(shapes)} shapes x {len(VARIANTS)} variants x {len(MODES)} commands "
          f"x {args.runs} runs", file=sys.stderr)
    results = measure(root, shapes, list(VARIANTS), args.runs, env, int(args.limit_gb * 2**30))
    print("commit " + subprocess.run(["git", "-C", str(REPO), "rev-parse", "--short", "HEAD"],
                                     capture_output=True, text=True).stdout.strip())
    report(results, shapes, args.runs)


if __name__ == "__main__":
    main()
