#!/usr/bin/env python3
"""Run-time cost of the generated code, in release: `Table` and `HeapTable`
iteration, `from_usize` and `into_usize`, for the same types written in
each form the derive can take and by hand, side by side.

The script writes a scratch crate under `build/bench-runtime/`: every shape
is defined once per module, `small` and `linear` with the impls that
`quillon-expand --form small|linear --raw` prints for it, `hand` with a
hand-written impl (`into_usize` a `match`, `from_usize` a `match` with one
arm per value), and the same loops run over each module's type and over a
plain array of the same length. Measurements are interleaved (every round
runs each variant once, in a rotating order), and the figures are medians
of nanoseconds per element with the ratio to the reference of their row.
Nothing is asserted: `--smoke` runs the smallest shape once, to keep the
script working.
"""

import argparse
import itertools
import os
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

# Field types, with their number of values and a way to write value i.
FIELD_TYPES = {
    "bool": (2, lambda i: ["false", "true"][i]),
    "Tri": (3, lambda i: ["Tri::X", "Tri::Y", "Tri::Z"][i]),
    "Option<bool>": (3, lambda i: ["None", "Some(false)", "Some(true)"][i]),
}


class Shape:
    """An enum (a list of variants, each a list of field types) or a
    struct (one list of field types, `variants` None)."""

    def __init__(self, name, variants=None, fields=None):
        self.name, self.variants, self.fields = name, variants, fields

    def definition(self):
        if self.variants is None:
            body = ", ".join(f"f{k}: {t}" for k, t in enumerate(self.fields))
            return f"pub struct {self.name} {{ {body} }}"
        return f"pub enum {self.name} {{ " + ", ".join(
            f"V{i}" + (f"({', '.join(fs)})" if fs else "") for i, fs in enumerate(self.variants)) + " }"

    def length(self):
        if self.variants is None:
            return product(self.fields)
        return sum(product(fs) for fs in self.variants)

    def values(self):
        """Every value's source, in index order (mixed radix, first field least significant)."""
        def digits(fields):
            ranges = [range(FIELD_TYPES[t][0]) for t in fields]
            for combo in itertools.product(*reversed(ranges)):
                yield [FIELD_TYPES[t][1](d) for t, d in zip(fields, reversed(combo))]
        if self.variants is None:
            for vals in digits(self.fields):
                yield f"{self.name} {{ " + ", ".join(f"f{k}: {v}" for k, v in enumerate(vals)) + " }"
            return
        for i, fs in enumerate(self.variants):
            for vals in digits(fs):
                yield f"{self.name}::V{i}" + (f"({', '.join(vals)})" if fs else "")

    def hand_impl(self):
        n = self.length()
        froms = " ".join(f"{i} => {v}," for i, v in enumerate(self.values()))
        if self.variants is None:
            terms, weight = [], 1
            for k, t in enumerate(self.fields):
                terms.append(f"{weight} * self.f{k}.into_usize()")
                weight *= FIELD_TYPES[t][0]
            into = " + ".join(terms)
        else:
            arms, start = [], 0
            for i, fs in enumerate(self.variants):
                names = [f"x{k}" for k in range(len(fs))]
                terms, weight = [str(start)], 1
                for k, t in enumerate(fs):
                    terms.append(f"{weight} * x{k}.into_usize()")
                    weight *= FIELD_TYPES[t][0]
                pattern = f"{self.name}::V{i}" + (f"({', '.join(names)})" if fs else "")
                arms.append(f"{pattern} => {' + '.join(terms)},")
                start += product(fs)
            into = "match self { " + " ".join(arms) + " }"
        return (f"impl quillon::Enum for {self.name} {{ const LENGTH: usize = {n};\n"
                f"#[inline] fn from_usize(value: usize) -> Self {{ match value {{ {froms} _ => quillon::out_of_bounds() }} }}\n"
                f"#[inline] fn into_usize(self) -> usize {{ use quillon::Enum; {into} }} }}\n"
                f"impl<V> quillon::EnumArray<V> for {self.name} {{ type Array = [V; {n}]; }}\n")


def product(fields):
    p = 1
    for t in fields:
        p *= FIELD_TYPES[t][0]
    return p


def shapes(smoke):
    cycle = ["bool", "Tri", "Option<bool>"]
    e12 = [[cycle[(i + k) % 3] for k in range(i % 3)] for i in range(12)]
    f200 = [[["bool", "Tri"][(i + k) % 2] for k in range(1 + i % 2)] for i in range(200)]
    all_shapes = [
        Shape("U10", variants=[[] for _ in range(10)]),
        Shape("E2", variants=[["bool", "Tri"], ["Option<bool>"]]),
        Shape("S4", fields=["bool", "Tri", "Option<bool>", "bool"]),
        Shape("E12", variants=e12),
        Shape("S10", fields=[["bool", "Tri"][k % 2] for k in range(10)]),
        Shape("U200", variants=[[] for _ in range(200)]),
        Shape("F200", variants=f200),
    ]
    return all_shapes[:1] if smoke else all_shapes


def expand(tool, form, source):
    run = subprocess.run([tool, "--raw", "--form", form, "-"], input=source,
                         capture_output=True, text=True, check=True)
    return "\n".join(line for line in run.stdout.splitlines() if not line.startswith("//"))


# The small form of an enum of many variants with fields grows with the
# square of their number: F200's is 6 MB of tokens, a minute of rustc.
def has_small_form(shape, args):
    return shape.name != "F200" or args.large_small_form


PRELUDE = """#![allow(clippy::all, dead_code, unused_imports)]
use quillon::{Enum, EnumArray, HeapTable, Table};
use std::hint::black_box;
use std::time::Instant;
"""

LOOPS = r"""
// Nanoseconds per element of `f`, run `reps` times over `elements` elements.
fn time(reps: usize, elements: usize, mut f: impl FnMut() -> u64) -> f64 {
    let start = Instant::now();
    let mut sink = 0u64;
    for _ in 0..reps {
        sink = sink.wrapping_add(f());
    }
    black_box(sink);
    start.elapsed().as_nanos() as f64 / (reps * elements) as f64
}

fn order(length: usize) -> Vec<usize> {
    // A fixed permutation: a multiplicative walk, no two runs differ.
    let mut seed = 0x9e37_79b9_7f4a_7c15u64;
    let mut order: Vec<usize> = (0..length).collect();
    for i in (1..length).rev() {
        seed ^= seed << 13; seed ^= seed >> 7; seed ^= seed << 17;
        order.swap(i, (seed % (i as u64 + 1)) as usize);
    }
    order
}

// Each loop is a function of its own, kept out of line, so that the
// optimiser treats it as it would the same loop in a user's function.
#[inline(never)]
fn iter_unused<K: EnumArray<u32>>(t: &Table<K, u32>) -> u64 { t.iter().map(|(_, v)| u64::from(*v)).sum() }
#[inline(never)]
fn iter_used<K: EnumArray<u32>>(t: &Table<K, u32>) -> u64 { t.iter().map(|(k, v)| { black_box(k); u64::from(*v) }).sum() }
#[inline(never)]
fn iter_mut_unused<K: EnumArray<u32>>(t: &mut Table<K, u32>) { for (_, v) in t.iter_mut() { *v = v.wrapping_add(1); } }
#[inline(never)]
fn keys_unused<K: EnumArray<u32>>(t: &Table<K, u32>) -> u64 { t.keys().map(|_| 1u64).sum() }
#[inline(never)]
fn into_iter_unused<K: EnumArray<u32>>(t: Table<K, u32>) -> u64 { t.into_iter().map(|(_, v)| u64::from(v)).sum() }
#[inline(never)]
fn heap_iter_unused<K: Enum>(t: &HeapTable<K, u32>) -> u64 { t.iter().map(|(_, v)| u64::from(*v)).sum() }
#[inline(never)]
fn from_in_order<K: Enum>(n: usize) { for i in 0..n { black_box(K::from_usize(i)); } }
#[inline(never)]
fn from_shuffled<K: Enum>(indices: &[usize]) { for &i in indices { black_box(K::from_usize(i)); } }
#[inline(never)]
fn into_shuffled<K: Enum + Copy>(values: &[K]) -> u64 { values.iter().map(|&k| k.into_usize() as u64).sum() }

// One measurement of key type K for `bench`, over a table of `reps` rounds.
fn measure<K: EnumArray<u32> + Copy>(bench: &str, reps: usize) -> f64 {
    let n = K::LENGTH;
    let table: Table<K, u32> = Table::from_fn(|k: K| k.into_usize() as u32);
    let heap: HeapTable<K, u32> = HeapTable::from_fn(|k: K| k.into_usize() as u32);
    let indices = order(n);
    let values: Vec<K> = indices.iter().map(|&i| K::from_usize(i)).collect();
    match bench {
        "iter, key unused" => time(reps, n, || iter_unused(black_box(&table))),
        "iter, key used" => time(reps, n, || iter_used(black_box(&table))),
        "iter_mut, key unused" => { let mut t = table.clone(); time(reps, n, || { iter_mut_unused(black_box(&mut t)); 0 }) }
        "keys, key unused" => time(reps, n, || keys_unused(black_box(&table))),
        "into_iter, key unused" => time(reps, n, || into_iter_unused(black_box(table.clone()))),
        "HeapTable iter, key unused" => time(reps, n, || heap_iter_unused(black_box(&heap))),
        "from_usize, in order" => time(reps, n, || { from_in_order::<K>(black_box(n)); 0 }),
        "from_usize, shuffled" => time(reps, n, || { from_shuffled::<K>(black_box(&indices)); 0 }),
        "into_usize, shuffled" => time(reps, n, || into_shuffled(black_box(&values))),
        _ => unreachable!(),
    }
}

// The same loops over a plain array (or slice) of the same length, out of
// line as the table's are.
#[inline(never)]
fn array_iter<const N: usize>(a: &[u32; N]) -> u64 { a.iter().map(|v| u64::from(*v)).sum() }
#[inline(never)]
fn array_iter_mut<const N: usize>(a: &mut [u32; N]) { for v in a.iter_mut() { *v = v.wrapping_add(1); } }
#[inline(never)]
fn array_indices(n: usize) -> u64 { (0..n).map(|_| 1u64).sum() }
#[inline(never)]
fn array_into_iter<const N: usize>(a: [u32; N]) -> u64 { a.into_iter().map(u64::from).sum() }
#[inline(never)]
fn slice_iter(a: &[u32]) -> u64 { a.iter().map(|v| u64::from(*v)).sum() }

fn measure_array<const N: usize>(bench: &str, reps: usize) -> f64 {
    let array: [u32; N] = core::array::from_fn(|i| i as u32);
    let heap: Vec<u32> = array.to_vec();
    match bench {
        "iter, key unused" | "iter, key used" => time(reps, N, || array_iter(black_box(&array))),
        "iter_mut, key unused" => { let mut a = array; time(reps, N, || { array_iter_mut(black_box(&mut a)); 0 }) }
        "keys, key unused" => time(reps, N, || array_indices(black_box(N))),
        "into_iter, key unused" => time(reps, N, || array_into_iter(black_box(array))),
        "HeapTable iter, key unused" => time(reps, N, || slice_iter(black_box(&heap))),
        _ => f64::NAN,
    }
}

const BENCHES: [&str; 9] = ["iter, key unused", "iter, key used", "iter_mut, key unused", "keys, key unused",
    "into_iter, key unused", "HeapTable iter, key unused", "from_usize, in order", "from_usize, shuffled",
    "into_usize, shuffled"];

fn median(mut v: Vec<f64>) -> f64 {
    v.sort_by(f64::total_cmp);
    v[v.len() / 2]
}
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--expand", default=None, help="the quillon-expand to take the impls from")
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--elements", type=int, default=2_000_000, help="elements per measurement")
    parser.add_argument("--build-dir", default=str(ROOT / "build" / "bench-runtime"))
    parser.add_argument("--smoke", action="store_true", help="one shape, one round, few elements")
    parser.add_argument("--large-small-form", action="store_true",
                        help="also build F200 in the small form (a minute of rustc)")
    args = parser.parse_args()
    if args.smoke:
        args.rounds, args.elements = 1, 10_000
    tool = args.expand or build_expand(ROOT / "build" / "bench-runtime-tool")
    crate = Path(args.build_dir)
    write_crate(crate, tool, shapes(args.smoke), args)
    env = dict(os.environ, CARGO_TARGET_DIR=str(crate / "target"), RUSTFLAGS="-A warnings")
    subprocess.run(["cargo", "run", "--release", "-q", "--manifest-path", str(crate / "Cargo.toml")],
                   env=env, check=True)


def build_expand(build):
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                    "-DQUILLON_BUILD_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build), "-j", "--target", "quillon-expand"],
                   check=True, stdout=subprocess.DEVNULL)
    return str(build / "tools" / "expand" / "quillon-expand")


def write_crate(crate, tool, shape_list, args):
    (crate / "src").mkdir(parents=True, exist_ok=True)
    manifest = (f'[package]\nname = "runtime_bench"\nversion = "0.0.0"\nedition = "2021"\npublish = false\n\n'
                f'[dependencies]\nquillon = {{ path = "{ROOT / "quillon"}", features = ["alloc"] }}\n\n'
                '[profile.release]\ncodegen-units = 1\n\n[workspace]\n')
    tri = "#[derive(quillon::Enum, Clone, Copy)] pub enum Tri { X, Y, Z }\n"
    modules, rows = [], []
    for shape in shape_list:
        definition = f"#[derive(Clone, Copy)]\n{shape.definition()}\n"
        forms = {"linear": expand(tool, "linear", "#[derive(Enum)]\n" + definition)}
        if has_small_form(shape, args):
            forms["small"] = expand(tool, "small", "#[derive(Enum)]\n" + definition)
        forms["hand"] = shape.hand_impl()
        for form, impls in forms.items():
            modules.append(f"mod {shape.name.lower()}_{form} {{ use super::Tri; {definition}{impls} }}\n")
        rows.append((shape, list(forms)))
    main = ["fn main() {", f"    let rounds = {args.rounds};"]
    main.append('    println!("{:<12} {:<28} {:>9} {:>15} {:>15} {:>15}", "shape", "loop", "array", "small", "linear", "hand");')
    for shape, forms in rows:
        n = shape.length()
        reps = max(1, args.elements // n)
        main.append(f"    for bench in BENCHES {{")
        main.append(f"        let mut figures: Vec<Vec<f64>> = vec![Vec::new(); 4];")
        main.append(f"        for round in 0..rounds {{")
        main.append(f"            for slot in 0..4 {{ match (slot + round) % 4 {{")
        main.append(f"                0 => figures[0].push(measure_array::<{n}>(bench, {reps})),")
        for column, form in enumerate(["small", "linear", "hand"], start=1):
            if form in forms:
                main.append(f"                {column} => figures[{column}].push(measure::<{shape.name.lower()}_{form}::{shape.name}>(bench, {reps})),")
        main.append("                _ => {} } }")
        main.append("        }")
        main.append("        let m: Vec<f64> = figures.into_iter().map(|f| if f.is_empty() { f64::NAN } else { median(f) }).collect();")
        main.append("        let base = if m[0].is_nan() { if m[1].is_nan() { m[3] } else { m[1] } } else { m[0] };")
        main.append("        let cell = |x: f64| if x.is_nan() { \"-\".to_string() } else { format!(\"{:.2} ({:.2}x)\", x, x / base) };")
        main.append(f'        println!("{{:<12}} {{:<28}} {{:>9}} {{:>15}} {{:>15}} {{:>15}}", "{shape.name} ({n})", bench, if m[0].is_nan() {{ "-".to_string() }} else {{ format!("{{:.2}}", m[0]) }}, cell(m[1]), cell(m[2]), cell(m[3]));')
        main.append("    }")
    main.append("}")
    source = PRELUDE + tri + "".join(modules) + LOOPS + "\n".join(main) + "\n"
    for path, text in ((crate / "Cargo.toml", manifest), (crate / "src" / "main.rs", source)):
        if not path.exists() or path.read_text() != text:
            path.write_text(text)


if __name__ == "__main__":
    sys.exit(main())
