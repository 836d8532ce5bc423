#!/usr/bin/env python3
"""Build cost of large definitions under #[derive(Enum)], against the std derives.

Each shape is one definition in a user crate of its own, built in two
variants that differ only in the derive:

  enum    #[derive(quillon::Enum)] and a function that calls both methods;
  std     #[derive(Clone, Copy, PartialEq, Eq, Hash, Debug)] and a function
          that compares two values.

Each run touches the crate's source and rebuilds it alone with `cargo build`
(the dev profile: code generation included, no optimisation; incremental
compilation off, so that every run builds from scratch), reading the
command's wall time and its peak RSS (`/usr/bin/time -f %M`, the largest
process: rustc). Every build runs under an address-space limit (--limit-gb);
a build that fails is reported as such. The table gives medians and the
ratios enum/std, whose targets are 3 for time and 2 for memory.
"""

import argparse
import os
import statistics
import subprocess
import sys
from pathlib import Path

from crates import timed_cargo, write_package, write_workspace_manifest
from shapes import alternating_enum, mostly_unit_struct, unit_enum

REPO = Path(__file__).resolve().parents[2]
VARIANTS = ("enum", "std")


SHAPES = {
    "fields3_100": lambda: alternating_enum("Large", 100, "Small"),
    "fields3_1000": lambda: alternating_enum("Large", 1_000, "Small"),
    "fields3_10000": lambda: alternating_enum("Large", 10_000, "Small"),
    "unit_100": lambda: unit_enum("Large", 100),
    "unit_1000": lambda: unit_enum("Large", 1_000),
    "unit_10000": lambda: unit_enum("Large", 10_000),
    "unit_50000": lambda: unit_enum("Large", 50_000),
    "struct_256": lambda: mostly_unit_struct("Large", 256),
    "struct_4096": lambda: mostly_unit_struct("Large", 4_096),
}

SMALL = "#[derive({derive})] pub enum Small {{ A, B, C }}\n"


def crate_source(definition, variant):
    if variant == "enum":
        derive = "quillon::Enum"
        use = ("pub fn round_trip(index: usize) -> usize { "
               "quillon::Enum::into_usize(<Large as quillon::Enum>::from_usize(index)) }\n")
    else:
        derive = "Clone, Copy, PartialEq, Eq, Hash, Debug"
        use = "pub fn same(a: &Large, b: &Large) -> bool { a == b }\n"
    return (SMALL.format(derive=derive) + f"#[derive({derive})]\n{definition}\n" + use)


def write_workspace(root, quillon, shapes):
    members = []
    for shape in shapes:
        definition = SHAPES[shape]()
        for variant in VARIANTS:
            package = f"{shape}_{variant}"
            members.append(package)
            write_package(root, package, f'quillon = {{ path = "{quillon}" }}\n',
                          crate_source(definition, variant))
    write_workspace_manifest(root, members)


def median(values):
    return statistics.median(values) if values else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--build-dir", type=Path,
                        default=REPO / "build" / "bench-large-shapes")
    parser.add_argument("--quillon", type=Path, default=REPO / "quillon")
    parser.add_argument("--limit-gb", type=float, default=12.0,
                        help="address-space limit of every build")
    parser.add_argument("--shape", action="append", choices=list(SHAPES),
                        help="measure only these shapes (default: all)")
    args = parser.parse_args()

    build_dir = args.build_dir.resolve()
    root = build_dir / "crates"
    shapes = args.shape or list(SHAPES)
    write_workspace(root, args.quillon.resolve(), shapes)
    env = dict(os.environ, CARGO_TARGET_DIR=str(build_dir / "target"), CARGO_INCREMENTAL="0")
    env.pop("RUSTFLAGS", None)
    limit = int(args.limit_gb * 2**30)
    # Builds the dependencies once, outside the measurement.
    subprocess.run(["cargo", "build", "--offline", "-q", "-p", "quillon"], cwd=root, env=env,
                   check=True)

    results = {}
    for shape in shapes:
        for variant in VARIANTS:
            samples = [timed_cargo(root, f"{shape}_{variant}", "build", env, limit)
                       for _ in range(args.runs)]
            ok = [s for s in samples if s is not None]
            results[(shape, variant)] = (median([s[0] for s in ok]), median([s[1] for s in ok]))
            print(f"  {shape} {variant} done", file=sys.stderr)

    version = subprocess.run(["rustc", "--version"], capture_output=True, text=True).stdout
    print(f"\n{version.strip()}; dev profile; median of {args.runs} runs; "
          f"limit {args.limit_gb:g} GB\n")
    print("| shape | enum build s | std build s | time enum/std | enum peak MB | "
          "std peak MB | memory enum/std |")
    print("|---|---|---|---|---|---|---|")
    for shape in shapes:
        (et, em), (st, sm) = results[(shape, "enum")], results[(shape, "std")]
        cell = lambda v, fmt: fmt.format(v) if v is not None else "failed"
        ratio = lambda a, b: f"{a / b:.2f}" if a is not None and b is not None else "-"
        print(f"| {shape} | {cell(et, '{:.2f}')} | {cell(st, '{:.2f}')} | {ratio(et, st)} | "
              f"{cell(em, '{:.0f}')} | {cell(sm, '{:.0f}')} | {ratio(em, sm)} |")


if __name__ == "__main__":
    main()
