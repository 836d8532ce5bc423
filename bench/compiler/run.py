#!/usr/bin/env python3
"""Cost of #[derive(Enum)] inside rustc, against a derive that does no work.

For each shape of user crate it builds three variants that differ only in how
the impls arrive:

  derive  #[derive(quillon::Enum)] on every definition;
  floor   #[derive(floor_derive::Enum)]: the same output tokens, recorded
          beforehand with `quillon-expand --raw` and handed back from a string;
  none    the bare definitions, without the derive and without the uses.

Each run touches the crate's source and rebuilds it alone with
`cargo rustc --profile check -- -Z time-passes` (RUSTC_BOOTSTRAP=1), reading
rustc's `expand_crate` time, the command's wall time, and its peak RSS
(`/usr/bin/time -f %M`, the largest process: rustc). Runs alternate between
the variants. The table gives medians with min-max, and the ratio of the
expansion cost over `none`: (derive - none) / (floor - none).

With --core-bench, the core benchmark runs on the very same definitions, to
show the core's share (decode, parse, generate, encode) of the derive's cost.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

from crates import write, write_floor_crate, write_workspace_manifest
from shapes import unit_enum

REPO = Path(__file__).resolve().parents[2]
VARIANTS = ("derive", "floor", "none")
FIELD_TYPES = ("bool", "Option<bool>")


# ---------------------------------------------------------------- shapes


def field_list(count, named):
    types = [FIELD_TYPES[k % len(FIELD_TYPES)] for k in range(count)]
    if named:
        return "{ " + ", ".join(f"f{k}: {t}" for k, t in enumerate(types)) + " }"
    return "(" + ", ".join(types) + ")"


def mixed_enum(name, index, variants=6):
    """Variants with 0 to 3 fields, tuple and braced forms alternating."""
    parts = []
    for v in range(variants):
        fields = (v + index) % 4
        if fields == 0:
            parts.append(f"V{v}")
        elif v % 2 == 0:
            parts.append(f"V{v}" + field_list(fields, named=False))
        else:
            parts.append(f"V{v} " + field_list(fields, named=True))
    return f"pub enum {name} {{ {', '.join(parts)} }}"


def wide_struct(name, fields):
    return f"pub struct {name} {field_list(fields, True)}"


SHAPES = {
    "enums_500x8_unit": lambda: [(f"E{i}", unit_enum(f"E{i}", 8)) for i in range(500)],
    "enums_5x2000_unit": lambda: [(f"U{i}", unit_enum(f"U{i}", 2000)) for i in range(5)],
    "enums_200x6_fields0to3": lambda: [(f"M{i}", mixed_enum(f"M{i}", i)) for i in range(200)],
    "structs_50x24": lambda: [(f"S{i}", wide_struct(f"S{i}", 24)) for i in range(50)],
    # Past the budget of the small form: the linear form.
    "enum_1x2000_fields0to3": lambda: [("L", mixed_enum("L", 0, 2000))],
    "struct_1x1024_unit": lambda: [("W", f"pub struct W {{ {', '.join(f'f{k}: ()' for k in range(1024))} }}")],
}


def crate_source(definitions, variant):
    lines = ["#![allow(dead_code)]"]
    if variant == "none":
        lines.append("use quillon as _;")
    else:
        lines.append("use quillon::Enum;")
    derive = {"derive": "quillon::Enum", "floor": "floor_derive::Enum"}.get(variant)
    for name, text in definitions:
        if derive:
            lines.append(f"#[derive({derive})]")
        lines.append(text)
        if derive:
            lines.append(
                f"pub fn use_{name.lower()}() -> usize {{ "
                f"<{name} as Enum>::LENGTH + <{name} as Enum>::from_usize(0).into_usize() }}"
            )
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------- workspace


def package_name(shape, variant):
    return f"{shape}_{variant}"


def recorded_expansions(expand, sources):
    """name -> raw expansion text, from quillon-expand on the derive crates."""
    with tempfile.TemporaryDirectory() as scratch:
        paths = []
        for index, text in enumerate(sources):
            path = Path(scratch) / f"crate{index}.rs"
            path.write_text(text)
            paths.append(str(path))
        run = subprocess.run([str(expand), "--raw", *paths], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"quillon-expand failed:\n{run.stderr}")
    expansions = {}
    lines = run.stdout.splitlines()
    for header, body in zip(lines[0::2], lines[1::2]):
        # `// enum Name (file:line:column)`
        words = header.split()
        if len(words) < 3 or words[0] != "//":
            sys.exit(f"unexpected quillon-expand output: {header[:80]}")
        expansions[words[2]] = body
    return expansions


def write_workspace(root, expand, quillon, derive_opt_level=None):
    shapes = {shape: make() for shape, make in SHAPES.items()}
    members = ["floor_derive"]
    derive_sources = []
    for shape, definitions in shapes.items():
        write(root / "definitions" / f"{shape}.rs", "\n".join(t for _, t in definitions) + "\n")
        for variant in VARIANTS:
            package = package_name(shape, variant)
            members.append(package)
            floor_dep = 'floor_derive = { path = "../floor_derive" }\n' if variant == "floor" else ""
            write(
                root / package / "Cargo.toml",
                f'[package]\nname = "{package}"\nversion = "0.0.0"\nedition = "2021"\n'
                f'publish = false\n\n[dependencies]\nquillon = {{ path = "{quillon}" }}\n'
                + floor_dep,
            )
            source = crate_source(definitions, variant)
            write(root / package / "src" / "lib.rs", source)
            if variant == "derive":
                derive_sources.append(source)
    write_floor_crate(root, "floor_derive", recorded_expansions(expand, derive_sources))
    write_workspace_manifest(
        root, members,
        f"\n[profile.dev.package.quillon_derive]\nopt-level = {derive_opt_level}\n"
        if derive_opt_level is not None else "")
    return shapes


# ---------------------------------------------------------------- measuring


@dataclass
class Sample:
    expand_s: float
    wall_s: float
    rss_mb: float


@dataclass
class Series:
    samples: list = field(default_factory=list)

    def values(self, attribute):
        return [getattr(s, attribute) for s in self.samples]


def cargo_env(target_dir):
    env = dict(os.environ)
    env["RUSTC_BOOTSTRAP"] = "1"
    env["CARGO_TARGET_DIR"] = str(target_dir)
    env.pop("RUSTFLAGS", None)
    return env


def build_once(root, package, env):
    """One rebuild of `package` alone; returns its Sample."""
    lib = root / package / "src" / "lib.rs"
    os.utime(lib)
    with tempfile.NamedTemporaryFile("r", suffix=".time") as timing:
        command = [
            "/usr/bin/time", "-o", timing.name, "-f", "%M",
            "cargo", "rustc", "--offline", "-q", "-p", package, "--profile", "check",
            "--", "-Z", "time-passes",
        ]
        start = time.perf_counter()
        run = subprocess.run(command, cwd=root, env=env, capture_output=True, text=True)
        wall = time.perf_counter() - start
        if run.returncode != 0:
            sys.exit(f"building {package} failed:\n{run.stderr[-4000:]}")
        rss_kb = timing.read().split()[-1]
    expand = None
    for line in run.stderr.splitlines():
        if line.rstrip().endswith("\texpand_crate") or line.rstrip().endswith(" expand_crate"):
            expand = float(line.split(";")[0].split(":")[1])
    if expand is None:
        sys.exit(f"no expand_crate line from rustc for {package}")
    return Sample(expand, float(wall), float(rss_kb) / 1024)


def measure(root, shapes, runs, env):
    results = {(s, v): Series() for s in shapes for v in VARIANTS}
    for shape in shapes:  # builds the dependencies and checks every crate once
        for variant in VARIANTS:
            build_once(root, package_name(shape, variant), env)
    for run in range(runs):
        for shape in shapes:
            # Rotate the order so no variant always follows the same one.
            order = VARIANTS[run % 3:] + VARIANTS[: run % 3]
            for variant in order:
                sample = build_once(root, package_name(shape, variant), env)
                results[(shape, variant)].samples.append(sample)
        print(f"  run {run + 1}/{runs} done", file=sys.stderr)
    return results


def core_times(core_bench, root, shapes):
    """Seconds the exported C call takes over all definitions of each shape."""
    files = [f"--definitions={root / 'definitions' / f'{shape}.rs'}" for shape in shapes]
    run = subprocess.run(
        [str(core_bench), *files, "--benchmark_filter=^exported/crate:",
         "--benchmark_format=json", "--benchmark_repetitions=5",
         "--benchmark_report_aggregates_only=true"],
        capture_output=True, text=True,
    )
    if run.returncode != 0:
        sys.exit(f"core benchmark failed:\n{run.stderr}")
    times = {}
    for bench in json.loads(run.stdout)["benchmarks"]:
        if bench.get("aggregate_name") != "median":
            continue
        shape = bench["run_name"].split("crate:")[1]
        unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[bench["time_unit"]]
        times[shape] = bench["real_time"] * unit
    return times


# ---------------------------------------------------------------- report


def median_range(values, scale=1.0, digits=1):
    med = statistics.median(values) * scale
    return f"{med:.{digits}f} ({min(values) * scale:.{digits}f}-{max(values) * scale:.{digits}f})"


def ratio(derive, floor, none):
    extra = floor - none
    return (derive - none) / extra if extra > 0 else float("nan")


def report(results, shapes, core, runs):
    print(f"\nrustc {subprocess.run(['rustc', '--version'], capture_output=True, text=True).stdout.strip()}; "
          f"median (min-max) of {runs} runs\n")
    header = ("| shape | variant | expand_crate ms | cargo check s | peak RSS MB |")
    print(header)
    print("|---|---|---|---|---|")
    summary = []
    for shape in shapes:
        med = {}
        for variant in VARIANTS:
            series = results[(shape, variant)]
            med[variant] = {a: statistics.median(series.values(a)) for a in ("expand_s", "wall_s", "rss_mb")}
            print(f"| {shape} | {variant} | {median_range(series.values('expand_s'), 1e3)} | "
                  f"{median_range(series.values('wall_s'), 1, 2)} | "
                  f"{median_range(series.values('rss_mb'), 1, 0)} |")
        summary.append((shape, med))
    print("\n| shape | expansion derive/floor over none | check wall derive/floor over none | "
          "peak RSS derive/floor | core ms | core share of derive-none |")
    print("|---|---|---|---|---|---|")
    for shape, med in summary:
        expand = ratio(*(med[v]["expand_s"] for v in VARIANTS))
        wall = ratio(*(med[v]["wall_s"] for v in VARIANTS))
        rss = med["derive"]["rss_mb"] / med["floor"]["rss_mb"]
        extra = med["derive"]["expand_s"] - med["none"]["expand_s"]
        if shape in core and extra > 0:
            core_cell = f"{core[shape] * 1e3:.2f}"
            share = f"{100 * core[shape] / extra:.1f}%"
        else:
            core_cell, share = "-", "-"
        print(f"| {shape} | {expand:.2f} | {wall:.2f} | {rss:.3f} | {core_cell} | {share} |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--build-dir", type=Path, default=REPO / "build" / "bench-compiler")
    parser.add_argument("--expand", type=Path,
                        default=REPO / "build" / "bench" / "tools" / "expand" / "quillon-expand")
    parser.add_argument("--core-bench", type=Path,
                        help="quillon_bench_core, to measure the core on the same definitions")
    parser.add_argument("--quillon", type=Path, default=REPO / "quillon",
                        help="the runtime crate to build against (to try a change in a copy)")
    parser.add_argument("--derive-opt-level", choices=["0", "1", "2", "3"],
                        help="build quillon_derive's Rust at this level (what a user's "
                             "profile override would do); default: the dev profile's")
    parser.add_argument("--shape", action="append", choices=sorted(SHAPES),
                        help="measure only these shapes (default: all)")
    args = parser.parse_args()

    if not args.expand.exists():
        sys.exit(f"{args.expand} is missing: build the tools first (bench/run does)")
    root = args.build_dir / "crates"
    shapes = write_workspace(root, args.expand, args.quillon.resolve(), args.derive_opt_level)
    chosen = args.shape or list(SHAPES)
    env = cargo_env(args.build_dir / "target")
    print(f"measuring {len(chosen)} shapes x {len(VARIANTS)} variants x {args.runs} runs",
          file=sys.stderr)
    results = measure(root, chosen, args.runs, env)
    core = core_times(args.core_bench, root, chosen) if args.core_bench else {}
    report(results, chosen, core, args.runs)


if __name__ == "__main__":
    main()
