#!/usr/bin/env python3
"""Build and check cost of crates of many medium definitions, against the std derives.

Each shape is a user crate of 50 definitions of one size (and the 3-valued
enum `Small` their fields use), in variants that differ only in how the
impls arrive:

  derive  #[derive(quillon::Enum)] on every definition, and a function per
          definition that calls both methods;
  std     #[derive(Clone, Copy, PartialEq, Eq, Hash, Debug)] on every
          definition, and a function per definition that compares two values;
  small   (--forms) the same as derive through a derive that does no work
          (floor_derive/lib.rs): it hands back, for each type, the impls that
          `quillon-expand --raw --form small` wrote for it beforehand;
  linear  (--forms) the same with `--form linear`.

The two forced forms show what rustc pays to compile each form of the same
definitions, which is what sets the budget between them
(quillon_derive/src/entry/output_budget.h); derive against std is what a
user pays. Each sample touches the crate's source and runs `cargo build`
(the dev profile, CARGO_INCREMENTAL=0, so every run builds the crate from
scratch) or `cargo check` of that crate alone, reading the command's wall
time and its peak RSS (`/usr/bin/time -f %M`, the largest process: rustc),
under an address-space limit (--limit-gb). Runs interleave the variants in
a rotating order. The tables give medians with min-max and the ratios to std.

It also counts, for each shape and for the shared corpus, how many
definitions take the linear form: those whose expansion differs from the
forced small form's.

--repo measures another checkout (its runtime crate, its derive and its
quillon-expand, built in the build directory), for a before/after
comparison.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

from crates import timed_cargo, write_floor_crate, write_package, write_workspace_manifest
from shapes import unit_enum

REPO = Path(__file__).resolve().parents[2]
STD = "Clone, Copy, PartialEq, Eq, Hash, Debug"
FIELD_TYPES = ("bool", "Small", "Option<bool>")
# `()` keeps the length of the widest structs within a `usize`.
STRUCT_FIELD_TYPES = FIELD_TYPES + ("()", "()", "()")
DEFINITIONS = 50
MODES = ("build", "check")


# ---------------------------------------------------------------- shapes


def fielded_enum(name, index, variants):
    """Variants of 0 to 3 fields of `bool`, `Small` and `Option<bool>`, tuple
    and braced forms alternating."""
    parts = []
    for v in range(variants):
        types = [FIELD_TYPES[(v + k + index) % len(FIELD_TYPES)] for k in range((v + index) % 4)]
        if not types:
            parts.append(f"V{v}")
        elif v % 2 == 0:
            parts.append(f"V{v}({', '.join(types)})")
        else:
            parts.append(f"V{v} {{ {', '.join(f'f{k}: {t}' for k, t in enumerate(types))} }}")
    return f"pub enum {name} {{ {', '.join(parts)} }}"


def wide_struct(name, index, fields):
    types = [STRUCT_FIELD_TYPES[(k + index) % len(STRUCT_FIELD_TYPES)] for k in range(fields)]
    return f"pub struct {name} {{ {', '.join(f'f{k}: {t}' for k, t in enumerate(types))} }}"


def shape_table():
    shapes = {}
    for size in (3, 5, 7, 10, 15, 20, 30, 40):
        shapes[f"enums_50x{size}_fields0to3"] = (
            lambda size=size: [(f"E{i}", fielded_enum(f"E{i}", i, size)) for i in range(DEFINITIONS)])
    for size in (4, 8, 12, 16, 24, 40, 64):
        shapes[f"structs_50x{size}"] = (
            lambda size=size: [(f"S{i}", wide_struct(f"S{i}", i, size)) for i in range(DEFINITIONS)])
    for size in (8, 16, 24, 40, 200):
        shapes[f"enums_50x{size}_unit"] = (
            lambda size=size: [(f"U{i}", unit_enum(f"U{i}", size)) for i in range(DEFINITIONS)])
    return shapes


SHAPES = shape_table()
QUICK = ["enums_50x10_fields0to3", "enums_50x20_fields0to3", "enums_50x40_fields0to3",
         "structs_50x24", "structs_50x64", "enums_50x40_unit"]


def derived_source(definitions, derive):
    lines = [f"#[derive({derive})]", "pub enum Small { A, B, C }"]
    for _, text in definitions:
        lines += [f"#[derive({derive})]", text]
    return "\n".join(lines) + "\n"


def uses(definitions, variant):
    if variant == "std":
        return "".join(f"pub fn same_{n.lower()}(a: &{n}, b: &{n}) -> bool {{ a == b }}\n"
                       for n, _ in definitions)
    return "".join(f"pub fn round_trip_{n.lower()}(index: usize) -> usize {{ "
                   f"quillon::Enum::into_usize(<{n} as quillon::Enum>::from_usize(index)) }}\n"
                   for n, _ in definitions)



# ---------------------------------------------------------------- quillon-expand


def build_expand(repo, build_dir):
    """quillon-expand of `repo`, built in `build_dir`."""
    cmake_dir = build_dir / "expand-build"
    subprocess.run(["cmake", "-S", str(repo), "-B", str(cmake_dir), "-DCMAKE_BUILD_TYPE=Release",
                    "-DQUILLON_BUILD_TESTS=OFF", "-DQUILLON_BUILD_BENCHMARKS=OFF"],
                   check=True, capture_output=True)
    subprocess.run(["cmake", "--build", str(cmake_dir), "-j4", "--target", "quillon-expand"],
                   check=True, capture_output=True)
    return cmake_dir / "tools" / "expand" / "quillon-expand"


def expansions_of(expand, source, form, extra=()):
    """header -> raw expansion, for every derived definition of `source`."""
    with tempfile.NamedTemporaryFile("w", suffix=".rs") as file:
        file.write(source)
        file.flush()
        run = subprocess.run([str(expand), "--raw", "--form", form, *extra, file.name],
                             capture_output=True, text=True)
    lines = run.stdout.splitlines()
    # `// enum path::Name (file:line:column)`: the file is a temporary one.
    headers = [header.rsplit(" (", 1)[0] for header in lines[0::2]]
    return dict(zip(headers, lines[1::2])), run.stderr


def linear_count(expand, source):
    """How many definitions of `source` the derive writes in the linear form."""
    chosen, _ = expansions_of(expand, source, "budget")
    small, _ = expansions_of(expand, source, "small")
    if not small:
        return "?"  # a quillon-expand without --form
    return sum(1 for header, body in chosen.items() if small.get(header) != body)


def corpus_forms(expand, corpus):
    """(enums and structs, linear ones by kind) over the corpus, every
    definition expanded (`--all`); names its cfgs need are declared unset."""
    source = corpus.read_text()
    names = set()
    for _ in range(4):
        extra = ["--all"] + [f"--check-cfg=cfg({n})" for n in sorted(names)]
        chosen, errors = expansions_of(expand, source, "budget", extra)
        found = set(re.findall(r"nothing sets `([^`]+)`", errors)) - names
        if not found:
            break
        names |= found
    small, _ = expansions_of(expand, source, "small", extra)
    if not small:
        return None
    chosen = {h: b for h, b in chosen.items() if h.split()[1] != "union"}  # an error in both
    linear = {}
    for header, body in chosen.items():
        if small.get(header) != body:
            kind = header.split()[1]
            linear[kind] = linear.get(kind, 0) + 1
    return len(chosen), linear


# ---------------------------------------------------------------- workspace


def write_workspace(root, quillon, expand, shapes, variants):
    members, forms = [], {}
    dependency = f'quillon = {{ path = "{quillon}" }}\n'
    for shape in shapes:
        definitions = SHAPES[shape]()
        derived = derived_source(definitions, "quillon::Enum")
        sources = {"derive": derived + uses(definitions, "derive"),
                   "std": derived_source(definitions, STD) + uses(definitions, "std")}
        dependencies = {"derive": dependency, "std": dependency}
        for form in ("small", "linear"):
            if form not in variants:
                continue
            expansions, errors = expansions_of(expand, derived, form)
            if len(expansions) != DEFINITIONS + 1:
                sys.exit(f"quillon-expand --form {form} failed on {shape}:\n{errors}")
            floor = f"floor_{shape}_{form}"
            write_floor_crate(root, floor, {h.split()[-1]: t for h, t in expansions.items()})
            members.append(floor)
            sources[form] = derived_source(definitions, f"{floor}::Enum") + uses(definitions, form)
            dependencies[form] = dependency + f'{floor} = {{ path = "../{floor}" }}\n'
        forms[shape] = linear_count(expand, derived)
        for variant in variants:
            package = f"{shape}_{variant}"
            members.append(package)
            write_package(root, package, dependencies[variant], sources[variant])
    write_workspace_manifest(root, members)
    return forms


# ---------------------------------------------------------------- measuring


def measure(root, shapes, variants, runs, env, limit):
    results = {}
    for run in range(runs):
        for shape in shapes:
            for mode in MODES:
                # Rotate the order so no variant always follows the same one.
                shift = run % len(variants)
                for variant in variants[shift:] + variants[:shift]:
                    sample = timed_cargo(root, f"{shape}_{variant}", mode, env, limit)
                    if sample is not None:
                        results.setdefault((shape, variant, mode), []).append(sample)
            print(f"  run {run + 1}/{runs}: {shape} done", file=sys.stderr)
    return results


# ---------------------------------------------------------------- report


def stats(results, key, index):
    samples = results.get(key)
    if not samples:
        return None
    values = [s[index] for s in samples]
    return statistics.median(values), min(values), max(values)


def cell(stat, digits):
    if stat is None:
        return "failed"
    med, low, high = stat
    if low == high:
        return f"{med:.{digits}f}"
    return f"{med:.{digits}f} ({low:.{digits}f}-{high:.{digits}f})"


def ratio(a, b):
    return f"{a[0] / b[0]:.2f}" if a is not None and b is not None else "-"


def report(results, shapes, variants, forms, runs, corpus):
    version = subprocess.run(["rustc", "--version"], capture_output=True, text=True).stdout
    print(f"\n{version.strip()}; dev profile, CARGO_INCREMENTAL=0; median (min-max) of "
          f"{runs} runs; crates of {DEFINITIONS} definitions\n")
    for mode in MODES:
        print(f"cargo {mode}, #[derive(quillon::Enum)] against the std derives:\n")
        print("| crate | linear form | derive s | std s | time derive/std | derive MB | "
              "std MB | memory derive/std |")
        print("|---|---|---|---|---|---|---|---|")
        for shape in shapes:
            dt, st = (stats(results, (shape, v, mode), 0) for v in ("derive", "std"))
            dm, sm = (stats(results, (shape, v, mode), 1) for v in ("derive", "std"))
            print(f"| {shape} | {forms[shape]} of {DEFINITIONS} | {cell(dt, 2)} | {cell(st, 2)} | "
                  f"**{ratio(dt, st)}** | {cell(dm, 0)} | {cell(sm, 0)} | **{ratio(dm, sm)}** |")
        print()
    if "small" in variants:
        for mode in MODES:
            print(f"cargo {mode}, each form forced (through a derive that does no work), against the std derives:\n")
            print("| crate | small s | linear s | small/std | linear/std | small MB | linear MB | "
                  "small/std | linear/std |")
            print("|---|---|---|---|---|---|---|---|---|")
            for shape in shapes:
                t = {v: stats(results, (shape, v, mode), 0) for v in ("small", "linear", "std")}
                m = {v: stats(results, (shape, v, mode), 1) for v in ("small", "linear", "std")}
                print(f"| {shape} | {cell(t['small'], 2)} | {cell(t['linear'], 2)} | "
                      f"{ratio(t['small'], t['std'])} | {ratio(t['linear'], t['std'])} | "
                      f"{cell(m['small'], 0)} | {cell(m['linear'], 0)} | "
                      f"{ratio(m['small'], m['std'])} | {ratio(m['linear'], m['std'])} |")
            print()
    if corpus:
        total, linear = corpus
        count = sum(linear.values())
        kinds = ", ".join(f"{n} {kind}s" for kind, n in sorted(linear.items())) or "none"
        print(f"Shared corpus: {count} of {total} definitions ({100 * count / total:.1f}%) take "
              f"the linear form ({kinds}); {total - count} the small form.")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--repo", type=Path, default=REPO,
                        help="the checkout to measure (default: this one)")
    parser.add_argument("--build-dir", type=Path,
                        help="default: build/bench-medium[-<checkout name>] in this repository")
    parser.add_argument("--forms", action="store_true",
                        help="also build each form forced on every definition (quillon-expand --form)")
    parser.add_argument("--quick", action="store_true",
                        help=f"only {', '.join(QUICK)}")
    parser.add_argument("--shape", action="append", choices=list(SHAPES),
                        help="measure only these shapes (default: all)")
    parser.add_argument("--limit-gb", type=float, default=12.0,
                        help="address-space limit of every build")
    parser.add_argument("--corpus", type=Path,
                        default=REPO.parent / "shared" / "corpus" / "real-world.rs")
    args = parser.parse_args()

    repo = args.repo.resolve()
    suffix = "" if repo == REPO else f"-{repo.name}"
    build_dir = (args.build_dir or REPO / "build" / f"bench-medium{suffix}").resolve()
    shapes = args.shape or (QUICK if args.quick else list(SHAPES))
    variants = ["derive", "std"] + (["small", "linear"] if args.forms else [])
    print(f"building quillon-expand of {repo}", file=sys.stderr)
    expand = build_expand(repo, build_dir)
    root = build_dir / "crates"
    forms = write_workspace(root, repo / "quillon", expand, shapes, variants)
    env = dict(os.environ, CARGO_TARGET_DIR=str(build_dir / "target"), CARGO_INCREMENTAL="0")
    env.pop("RUSTFLAGS", None)
    # The dependencies, built once outside the measurement.
    floors = [f"floor_{shape}_{form}" for shape in shapes for form in variants[2:]]
    for mode in MODES:
        subprocess.run(["cargo", mode, "--offline", "-q", "-p", "quillon"], cwd=root, env=env,
                       check=True)
    if floors:  # cargo takes several -p only of the workspace's members
        subprocess.run(["cargo", "build", "--offline", "-q"]
                       + [a for floor in floors for a in ("-p", floor)],
                       cwd=root, env=env, check=True)
    print(f"measuring {len(shapes)} shapes x {len(variants)} variants x {len(MODES)} commands "
          f"x {args.runs} runs", file=sys.stderr)
    results = measure(root, shapes, variants, args.runs, env, int(args.limit_gb * 2**30))
    corpus = corpus_forms(expand, args.corpus) if args.corpus.exists() else None
    print(f"checkout {repo}, commit "
          + subprocess.run(["git", "-C", str(repo), "rev-parse", "--short", "HEAD"],
                           capture_output=True, text=True).stdout.strip())
    report(results, shapes, variants, forms, args.runs, corpus)


if __name__ == "__main__":
    main()
