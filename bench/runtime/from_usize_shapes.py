#!/usr/bin/env python3
"""Writes the shapes of `from_usize.rs`: each type once derived (`mod
derived`) and once with a hand-written impl (`mod hand`: `from_usize` an
exact `match` with one arm per value, `into_usize` a `match` of the
variants), a hand-written loop per type that produces every value in index
order, and `SHAPES`, the list `from_usize.rs` runs. `from_usize.sh`
runs it; `--smoke` writes the smallest shape only.
"""

import argparse
import itertools
import sys

# Field types: their number of values and how to write value i.
FIELD_TYPES = {
    "bool": ["false", "true"],
    "Tri": ["Tri::X", "Tri::Y", "Tri::Z"],
    "Option<bool>": ["None", "Some(false)", "Some(true)"],
}


class Shape:
    """An enum (a list of variants, each a list of field types) or a struct
    (`variants` None, `fields` its field types)."""

    def __init__(self, name, variants=None, fields=None):
        self.name, self.variants, self.fields = name, variants, fields

    def definition(self):
        if self.variants is None:
            body = ", ".join(f"pub f{k}: {t}" for k, t in enumerate(self.fields))
            return f"pub struct {self.name} {{ {body} }}"
        return f"pub enum {self.name} {{ " + ", ".join(
            f"V{i}" + (f"({', '.join(fs)})" if fs else "") for i, fs in enumerate(self.variants)) + " }"

    def groups(self):
        """(constructor prefix, field types, named) per variant, or the struct's one."""
        if self.variants is None:
            return [(self.name, self.fields, True)]
        return [(f"{self.name}::V{i}", fs, False) for i, fs in enumerate(self.variants)]

    def length(self):
        return sum(len_of(fs) for _, fs, _ in self.groups())

    def values(self):
        """Every value's source, in index order: mixed radix, the first field least significant."""
        for prefix, fields, named in self.groups():
            for combo in itertools.product(*[FIELD_TYPES[t] for t in reversed(fields)]):
                yield construct(prefix, list(reversed(combo)), named)

    def hand_impl(self):
        n = self.length()
        arms = " ".join(f"{i} => {v}," for i, v in enumerate(self.values()))
        if self.variants is None:
            terms, weight = [], 1
            for k, t in enumerate(self.fields):
                terms.append(f"{weight} * self.f{k}.into_usize()")
                weight *= len(FIELD_TYPES[t])
            into = " + ".join(terms)
        else:
            into_arms, start = [], 0
            for prefix, fields, _ in self.groups():
                names = [f"x{k}" for k in range(len(fields))]
                terms, weight = [str(start)], 1
                for k, t in enumerate(fields):
                    terms.append(f"{weight} * x{k}.into_usize()")
                    weight *= len(FIELD_TYPES[t])
                pattern = prefix + (f"({', '.join(names)})" if fields else "")
                into_arms.append(f"{pattern} => {' + '.join(terms)},")
                start += len_of(fields)
            into = "match self { " + " ".join(into_arms) + " }"
        return (f"impl Enum for {self.name} {{\n    const LENGTH: usize = {n};\n"
                f"    #[inline]\n    fn from_usize(value: usize) -> Self {{\n"
                f"        match value {{ {arms} _ => quillon::out_of_bounds() }}\n    }}\n"
                f"    #[inline]\n    fn into_usize(self) -> usize {{ {into} }}\n}}\n"
                f"impl<V> EnumArray<V> for {self.name} {{ type Array = [V; {n}]; }}\n")

    def hand_keys(self):
        """The loop a user would write for every value in index order, one
        nested `for` per field, the first field innermost, reading the
        table's values alongside."""
        lines = [f"#[inline(never)]\npub fn keys_{self.name.lower()}(values: &[u32; {self.length()}], mut visit: impl FnMut({self.name}, u32)) {{",
                 "    let mut values = values.iter();"]
        for prefix, fields, named in self.groups():
            names = [f"x{k}" for k in range(len(fields))]
            for k in reversed(range(len(fields))):
                choices = ", ".join(FIELD_TYPES[fields[k]])
                lines.append(f"    for {names[k]} in [{choices}] {{")
            lines.append(f"    visit({construct(prefix, names, named)}, *values.next().unwrap());")
            lines.append("    }" * len(fields))
        lines.append("}")
        return "\n".join(line for line in lines if line) + "\n"


def construct(prefix, values, named):
    if named:
        return prefix + " { " + ", ".join(f"f{k}: {v}" for k, v in enumerate(values)) + " }"
    return prefix + (f"({', '.join(values)})" if values else "")


def len_of(fields):
    n = 1
    for t in fields:
        n *= len(FIELD_TYPES[t])
    return n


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
    out.append("pub mod hand {\n    use super::Tri;\n    use quillon::{Enum, EnumArray};")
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
