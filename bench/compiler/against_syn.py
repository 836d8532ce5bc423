#!/usr/bin/env python3
"""User crates built with #[derive(quillon::Enum)] against syn-based derives
that emit two impls.

The syn-based derives (crate `syn_two_impls`, on Debian's packaged syn 1,
quote and proc-macro2, as the cold build benchmark uses them) parse the
definition with `syn::DeriveInput` and quote, for a unit-only enum, `Enum` and
`EnumArray<V>`, but no `SetKey`, so the crates do not use sets:

  syn          the two impls token for token as quillon's small form writes
               them (`LENGTH` as `(5usize + 0)`, an `if` chain in
               `from_usize`, a `match` in `into_usize`): what quillon cost
               with two impls, through the syn stack;
  syn-minimal  the least a derive of the two traits writes: a `match` in
               `from_usize`, a cast in `into_usize`.

Each shape is built as those two, and as:

  derive:NAME  #[derive(quillon::Enum)] from the checkout NAME (`--quillon
               NAME=PATH`, the repository's own by default), in a workspace
               of its own;
  none         the bare definitions, without the derive and without the uses.

Derived crates get the same use per type as bench/compiler/run.py's:
`<T as Enum>::LENGTH + <T as Enum>::from_usize(0).into_usize()`. With
--with-sets, each checkout's crate is also built with `+
quillon::Set::<T>::full().len()` in each use (`sets:NAME`), which the syn
derives, without `SetKey`, cannot take: it shows what naming a set of every
type costs. Each sample
touches the crate's source and runs `cargo build` of it alone (dev profile,
CARGO_INCREMENTAL=0), recording the CPU time (user + sys of cargo and rustc)
and the wall time. The variants alternate in a rotating order. The table
gives medians with min-max and the ratios of CPU to `syn`.
"""

import argparse
import os
import resource
import statistics
import subprocess
import sys
import time
from pathlib import Path

from crates import write, write_package, write_workspace_manifest
from shapes import unit_enum

REPO = Path(__file__).resolve().parents[2]
REGISTRY = Path("/usr/share/cargo/registry")

SHAPES = {
    "enums_2000x5_unit": (2000, 5),
    "enums_500x8_unit": (500, 8),
}

SYN_MANIFEST = """\
[package]
name = "syn_two_impls"
version = "0.0.0"
edition = "2021"
publish = false

[lib]
proc-macro = true

[dependencies]
proc-macro2 = "1"
quote = "1"
syn = { version = "1", default-features = false, features = ["derive", "parsing", "printing", "proc-macro"] }
"""

# The two impls, for unit-only enums, as the small form writes them and at
# their least.
SYN_LIB = """\
use proc_macro::TokenStream;
use proc_macro2::Literal;
use quote::quote;

fn unit_variants(input: &syn::DeriveInput) -> Vec<&syn::Ident> {
    match &input.data {
        syn::Data::Enum(data) => data.variants.iter().map(|v| &v.ident).collect(),
        _ => panic!("unit-only enums only"),
    }
}

#[proc_macro_derive(Enum)]
pub fn derive_enum(input: TokenStream) -> TokenStream {
    let input = syn::parse_macro_input!(input as syn::DeriveInput);
    let name = &input.ident;
    let variants = unit_variants(&input);
    let length = Literal::usize_suffixed(variants.len());
    let indices: Vec<Literal> = (0..variants.len()).map(Literal::usize_suffixed).collect();
    let (first, rest) = variants.split_first().expect("a variant");
    let (first_index, rest_indices) = indices.split_first().unwrap();
    quote!(
        #[automatically_derived]
        impl ::quillon::Enum for #name {
            const LENGTH: ::quillon::usize = (#length + 0);
            #[inline]
            fn from_usize(value: ::quillon::usize) -> Self {
                if value == (#first_index + 0) { Self::#first }
                #(else if value == (#rest_indices + 0) { Self::#rest })*
                else { ::quillon::out_of_bounds() }
            }
            #[inline]
            fn into_usize(self) -> ::quillon::usize {
                match self {
                    #(Self::#variants => (#indices + 0),)*
                }
            }
        }
        #[automatically_derived]
        impl<V> ::quillon::EnumArray<V> for #name {
            type Array = [V; (#length + 0)];
        }
    )
    .into()
}

#[proc_macro_derive(Minimal)]
pub fn derive_minimal(input: TokenStream) -> TokenStream {
    let input = syn::parse_macro_input!(input as syn::DeriveInput);
    let name = &input.ident;
    let variants = unit_variants(&input);
    let length = variants.len();
    let indices = 0..length;
    quote!(
        #[automatically_derived]
        impl ::quillon::Enum for #name {
            const LENGTH: ::quillon::usize = #length;
            #[inline]
            fn from_usize(value: ::quillon::usize) -> Self {
                match value {
                    #(#indices => #name::#variants,)*
                    _ => ::quillon::out_of_bounds(),
                }
            }
            #[inline]
            fn into_usize(self) -> ::quillon::usize {
                self as ::quillon::usize
            }
        }
        #[automatically_derived]
        impl<V> ::quillon::EnumArray<V> for #name {
            type Array = [V; #length];
        }
    )
    .into()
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


def crate_source(shape, derive, with_sets=False):
    count, variants = SHAPES[shape]
    lines = ["#![allow(dead_code)]", "use quillon::Enum;" if derive else "use quillon as _;"]
    for i in range(count):
        name = f"E{i}"
        if derive:
            lines.append(f"#[derive({derive})]")
        lines.append(unit_enum(name, variants))
        if derive:
            use_set = f" + quillon::Set::<{name}>::full().len()" if with_sets else ""
            lines.append(f"pub fn use_{name.lower()}() -> usize {{ <{name} as Enum>::LENGTH"
                         f" + <{name} as Enum>::from_usize(0).into_usize(){use_set} }}")
    return "\n".join(lines) + "\n"


def write_workspace(root, quillon, with_syn):
    """One workspace per runtime checkout: cargo takes one `quillon` per lockfile."""
    members = []
    dependency = f'quillon = {{ path = "{quillon}" }}\n'
    for shape in SHAPES:
        write_package(root, f"{shape}_derive", dependency, crate_source(shape, "quillon::Enum"))
        write_package(root, f"{shape}_sets", dependency,
                      crate_source(shape, "quillon::Enum", with_sets=True))
        members += [f"{shape}_derive", f"{shape}_sets"]
        if with_syn:
            write_package(root, f"{shape}_syn",
                          dependency + 'syn_two_impls = { path = "../syn_two_impls" }\n',
                          crate_source(shape, "syn_two_impls::Enum"))
            write_package(root, f"{shape}_syn-minimal",
                          dependency + 'syn_two_impls = { path = "../syn_two_impls" }\n',
                          crate_source(shape, "syn_two_impls::Minimal"))
            write_package(root, f"{shape}_none", dependency, crate_source(shape, None))
            members += [f"{shape}_syn", f"{shape}_syn-minimal", f"{shape}_none"]
    if with_syn:
        write(root / "syn_two_impls" / "Cargo.toml", SYN_MANIFEST)
        write(root / "syn_two_impls" / "src" / "lib.rs", SYN_LIB)
        members.append("syn_two_impls")
    write(root / ".cargo" / "config.toml", CARGO_CONFIG)
    write_workspace_manifest(root, members)


def cpu_of_children():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def build_once(root, package):
    """(CPU s, wall s) of one `cargo build` of `package` after touching it."""
    os.utime(root / package / "src" / "lib.rs")
    env = dict(os.environ, CARGO_INCREMENTAL="0", CARGO_TARGET_DIR=str(root / "target"))
    env.pop("RUSTFLAGS", None)
    cpu = cpu_of_children()
    start = time.perf_counter()
    run = subprocess.run(["cargo", "build", "--offline", "-q", "-p", package],
                         cwd=root, env=env, capture_output=True, text=True)
    wall = time.perf_counter() - start
    if run.returncode != 0:
        sys.exit(f"building {package} failed:\n{run.stderr[-3000:]}")
    return cpu_of_children() - cpu, wall


def summary(values):
    return f"{statistics.median(values):.2f} ({min(values):.2f}-{max(values):.2f})"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--quillon", action="append", default=[],
                        help="NAME=PATH of a checkout's runtime crate (repeatable)")
    parser.add_argument("--shape", action="append", choices=sorted(SHAPES))
    parser.add_argument("--build-dir", type=Path, default=REPO / "build" / "bench-against-syn")
    parser.add_argument("--smoke", action="store_true", help="one run of the smallest shape")
    parser.add_argument("--with-sets", action="store_true",
                        help="also each checkout's crate with a `Set` of every type in its use")
    args = parser.parse_args()
    if not all(REGISTRY.glob(p + "*") for p in ("syn-1", "quote-1", "proc-macro2-1")):
        sys.exit(f"needs syn 1, quote 1 and proc-macro2 1 under {REGISTRY} (scripts/ensure-tools)")
    checkouts = dict(q.split("=", 1) for q in args.quillon) or {"this": str(REPO / "quillon")}
    shapes = args.shape or (["enums_500x8_unit"] if args.smoke else list(SHAPES))
    runs = 1 if args.smoke else args.runs

    variants = []  # (label, workspace, package suffix)
    syn_root = None
    for index, (name, path) in enumerate(checkouts.items()):
        root = args.build_dir / name
        write_workspace(root, Path(path).resolve(), with_syn=index == 0)
        variants.append((f"derive:{name}", root, "derive"))
        if args.with_sets:
            variants.append((f"sets:{name}", root, "sets"))
        if index == 0:
            syn_root = root
    variants += [("syn", syn_root, "syn"), ("syn-minimal", syn_root, "syn-minimal"),
                 ("none", syn_root, "none")]

    samples = {}
    for shape in shapes:
        for label, root, suffix in variants:  # a first build of each, not timed
            build_once(root, f"{shape}_{suffix}")
        for run in range(runs):
            rotated = variants[run % len(variants):] + variants[:run % len(variants)]
            for label, root, suffix in rotated:
                samples.setdefault((shape, label), []).append(build_once(root, f"{shape}_{suffix}"))

    print("| shape | variant | CPU s | wall s | CPU / syn |")
    print("|---|---|---|---|---|")
    for shape in shapes:
        syn_cpu = statistics.median(c for c, _ in samples[shape, "syn"])
        for label, _, _ in variants:
            cpu = [c for c, _ in samples[shape, label]]
            wall = [w for _, w in samples[shape, label]]
            print(f"| {shape} | {label} | {summary(cpu)} | {summary(wall)} |"
                  f" {statistics.median(cpu) / syn_cpu:.3f} |")


if __name__ == "__main__":
    main()
