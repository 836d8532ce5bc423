"""Large definitions as Rust source, shared by the benchmarks of expansion.

`name` is the defined type's name; `small` names a small derived enum that
the definition uses as a field type.
"""


def unit_enum(name, count):
    body = ", ".join(f"V{v}" for v in range(count))
    return f"pub enum {name} {{ {body} }}"


def alternating_enum(name, count, small):
    """`Vi(bool, «small», bool)` and `Vi { a: «small», b: bool }` alternating."""
    parts = [f"V{i}(bool, {small}, bool)" if i % 2 == 0 else f"V{i} {{ a: {small}, b: bool }}"
             for i in range(count)]
    return f"pub enum {name} {{ {', '.join(parts)} }}"


def mostly_unit_struct(name, fields):
    """`bool` every 256th field, `()` otherwise, so that the length fits."""
    parts = [f"f{i}: {'bool' if i % 256 == 0 else '()'}" for i in range(fields)]
    return f"pub struct {name} {{ {', '.join(parts)} }}"
