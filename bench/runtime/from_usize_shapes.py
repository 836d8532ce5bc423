#!/usr/bin/env python3
"""Writes the shapes of `from_usize.rs`: each type once derived (`mod
derived`) and once with a hand-written impl (`mod hand`: `from_usize` an
exact `match` with one arm per value, `into_usize` a `match` of the
variants), a hand-written loop per type that produces every value in index
order, and `SHAPES`, the list `from_usize.rs` runs. `from_usize.sh`
runs it; `--smoke` writes the smallest shape only.
"""

import argparse
import sys

from run import FIELD_TYPES, Shape as RunShape


class Shape(RunShape):
    """`run.py`'s shape, with the hand-written loop over its keys."""

    def groups(self):
        """(constructor prefix, field types, named) per variant, or the struct's one."""
        if self.variants is None:
            return [(self.name, self.fields, True)]
        return [(f"{self.name}::V{i}", fs, False) for i, fs in enumerate(self.variants)]

    def hand_keys(self):
        """The loop a user would write for every value in index order, one
        nested `for` per field, the first field innermost, reading the
        table's values alongside."""
        lines = [f"#[inline(never)]\npub fn keys_{self.name.lower()}(values: &[u32; {self.length()}], mut visit: impl FnMut({self.name}, u32)) {{",
                 "    let mut values = values.iter();"]
        for prefix, fields, named in self.groups():
            names = [f"x{k}" for k in range(len(fields))]
            for k in reversed(range(len(fields))):
                count, value = FIELD_TYPES[fields[k]]
                choices = ", ".join(value(i) for i in range(count))
                lines.append(f"    for {names[k]} in [{choices}] {{")
            lines.append(f"    visit({construct(prefix, names, named)}, *values.next().unwrap());")
            lines.append("    }" * len(fields))
        lines.append("}")
        return "\n".join(line for line in lines if line) + "\n"


def construct(prefix, values, named):
    if named:
        return prefix + " { " + ", ".join(f"f{k}: {v}" for k, v in enumerate(values)) + " }"
    return prefix + (f"({', '.join(values)})" if values else "")


def shapes(smoke):
    cycle = ["bool", "Tri", "Option<bool>"]
    # 12 variants of 0 to 2 fields, 45 values.
    e12 = [[], ["bool"], ["Tri", "Option<bool>"], [], ["Option<bool>"], ["bool", "Tri"], [],
           ["Tri"], ["Option<bool>", "bool"], [], ["Tri"], ["Tri", "Option<bool>"]]
    # Variants of 1 or 2 fields, 4.4 values each on average.
    pattern = [["bool", "Tri"], ["Tri"], ["bool", "bool"], ["Tri", "bool"], ["Option<bool>"]]
    many = lambda n: [pattern[i % len(pattern)] for i in range(n)]
    small = [Shape("E12", variants=e12)]
    if smoke:
        return small
    return small + [
        Shape("E40", variants=many(40)),
        Shape("E200", variants=many(200)),
        Shape("S7", fields=[cycle[k % 3] for k in range(7)]),
        Shape("E232", variants=many(232)),
        Shape("E400", variants=many(400)),
        Shape("E1000", variants=many(1000)),
        Shape("S9", fields=[cycle[k % 3] for k in range(9)]),
    ]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--smoke", action="store_true")
    args = parser.parse_args()
    chosen = shapes(args.smoke)
    out = ["// Written by bench/runtime/from_usize_shapes.py.",
           "#[derive(quillon::Enum, Clone, Copy)] pub enum Tri { X, Y, Z }",
           "pub mod derived {", "    use super::Tri;"]
    for shape in chosen:
        out.append(f"    #[derive(quillon::Enum, Clone, Copy)]\n    {shape.definition()}")
        out.append(shape.hand_keys())
    out.append("}")
    # run.py's hand-written impls import the trait for their own calls, as
    # its scratch crate needs; here the impl in scope already provides it.
    out.append("#[allow(unused_imports)]\npub mod hand {\n    use super::Tri;")
    for shape in chosen:
        out.append(f"    #[derive(Clone, Copy)]\n    {shape.definition()}")
        out.append(shape.hand_impl())
    out.append("}")
    out.append("macro_rules! for_each_shape { ($run:ident) => {")
    for shape in chosen:
        out.append(f"    $run!(\"{shape.name}\", {shape.name}, keys_{shape.name.lower()});")
    out.append("} }")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
