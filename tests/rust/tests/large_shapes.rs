//! Definitions far past the size at which the derive leaves its small form,
//! compiled by rustc into one program that checks every index: each round
//! trips, and the first, last and a middle value of every variant number as
//! a reference numbering computed here does (mixed radix, first field least
//! significant). A family of enums growing across the budget shows that both
//! forms number alike.

#[path = "support/rustc.rs"]
mod rustc;

use std::fmt::Write;
use std::fs;
use std::path::Path;

/// A field type of the generated program, with its values in index order.
struct FieldType {
    name: &'static str,
    values: &'static [&'static str],
}

const BOOL: FieldType = FieldType {
    name: "bool",
    values: &["false", "true"],
};
const SMALL: FieldType = FieldType {
    name: "Small",
    values: &["Small::A", "Small::B", "Small::C"],
};
const UNIT: FieldType = FieldType {
    name: "()",
    values: &["()"],
};
/// A type parameter, instantiated with `Small`.
const PARAM: FieldType = FieldType {
    name: "T",
    values: SMALL.values,
};
/// An array sized by a const parameter, instantiated with 1.
const SIZED: FieldType = FieldType {
    name: "[bool; N]",
    values: &["[false]", "[true]"],
};
const NEVER: FieldType = FieldType {
    name: "::core::convert::Infallible",
    values: &[],
};

enum Fields {
    Unit,
    Unnamed(Vec<&'static FieldType>),
    Named(Vec<&'static FieldType>),
}

struct Shape {
    name: String,
    is_struct: bool,
    variants: Vec<Fields>,
    generics: Generics,
}

/// A generic definition's parameters and where clause, and the arguments of
/// the instantiation checked.
#[derive(Default)]
struct Generics {
    params: &'static str,
    where_clause: &'static str,
    args: &'static str,
}

impl Fields {
    fn types(&self) -> &[&'static FieldType] {
        match self {
            Fields::Unit => &[],
            Fields::Unnamed(types) | Fields::Named(types) => types,
        }
    }

    fn size(&self) -> usize {
        self.types().iter().map(|ty| ty.values.len()).product()
    }

    fn declaration(&self) -> String {
        match self {
            Fields::Unit => String::new(),
            Fields::Unnamed(types) => {
                let list: Vec<_> = types.iter().map(|ty| ty.name.to_owned()).collect();
                format!("({})", list.join(", "))
            }
            Fields::Named(types) => {
                let list: Vec<_> = (types.iter().enumerate())
                    .map(|(i, ty)| format!("f{i}: {}", ty.name))
                    .collect();
                format!(" {{ {} }}", list.join(", "))
            }
        }
    }

    /// The value with these digits and its offset in the variant's range.
    fn value(&self, digits: &[usize]) -> (String, usize) {
        let (mut offset, mut weight) = (0, 1);
        let mut parts = Vec::new();
        for (i, (ty, &digit)) in self.types().iter().zip(digits).enumerate() {
            offset += digit * weight;
            weight *= ty.values.len();
            parts.push(match self {
                Fields::Named(_) => format!("f{i}: {}", ty.values[digit]),
                _ => ty.values[digit].to_owned(),
            });
        }
        let text = match self {
            Fields::Unit => String::new(),
            Fields::Unnamed(_) => format!("({})", parts.join(", ")),
            Fields::Named(_) => format!(" {{ {} }}", parts.join(", ")),
        };
        (text, offset)
    }
}

impl Shape {
    fn declaration(&self) -> String {
        let derive = "#[derive(quillon::Enum, Clone, Copy, PartialEq, Debug)]";
        if self.is_struct {
            let fields = &self.variants[0];
            let end = if matches!(fields, Fields::Named(_)) {
                ""
            } else {
                ";"
            };
            return format!(
                "{derive} struct {}{} {}{}{end}\n",
                self.name,
                self.generics.params,
                self.generics.where_clause,
                fields.declaration()
            );
        }
        let mut out = format!(
            "{derive} enum {}{} {} {{\n",
            self.name, self.generics.params, self.generics.where_clause
        );
        for (i, variant) in self.variants.iter().enumerate() {
            writeln!(out, "V{i}{},", variant.declaration()).unwrap();
        }
        out + "}\n"
    }

    fn path(&self, variant: usize) -> String {
        if self.is_struct {
            self.name.clone()
        } else {
            format!("{}::V{variant}", self.name)
        }
    }

    /// `(value, index)` for the first, last and a middle value of every
    /// variant, and the length.
    fn cases(&self) -> (String, usize) {
        let mut cases = String::new();
        let mut start = 0;
        for (i, variant) in self.variants.iter().enumerate() {
            if variant.size() > 0 {
                let lengths: Vec<usize> = variant.types().iter().map(|t| t.values.len()).collect();
                let first = vec![0; lengths.len()];
                let last: Vec<usize> = lengths.iter().map(|n| n - 1).collect();
                let middle: Vec<usize> = lengths.iter().enumerate().map(|(j, n)| j % n).collect();
                for digits in [first, last, middle] {
                    let (text, offset) = variant.value(&digits);
                    writeln!(cases, "({}{text}, {}),", self.path(i), start + offset).unwrap();
                }
            }
            start += variant.size();
        }
        (cases, start)
    }

    fn checks(&self) -> String {
        let (cases, length) = self.cases();
        let name = format!("{}{}", self.name, self.generics.args);
        // A generic type has no array impl.
        let array = if self.generics.args.is_empty() {
            format!("assert_eq!(size_of::<<{name} as EnumArray<u8>>::Array>(), {length});\n")
        } else {
            String::new()
        };
        format!(
            "assert_eq!(<{name}>::LENGTH, {length});\n{array}\
             check::<{name}>(&[{cases}], {});\n",
            !self.is_struct
        )
    }
}

const CHECK: &str = r#"
use quillon::{Enum, EnumArray};
use std::mem::size_of;

#[derive(quillon::Enum, Clone, Copy, PartialEq, Debug)]
enum Small { A, B, C }

fn check<T: Enum + Copy + PartialEq + std::fmt::Debug>(cases: &[(T, usize)], panics: bool) {
    for index in 0..T::LENGTH {
        assert_eq!(T::from_usize(index).into_usize(), index);
    }
    for &(value, index) in cases {
        assert_eq!(value.into_usize(), index, "{value:?}");
        assert_eq!(T::from_usize(index), value, "{index}");
    }
    if panics {
        assert!(std::panic::catch_unwind(|| T::from_usize(T::LENGTH)).is_err());
    } else if T::LENGTH > 0 {
        assert_eq!(T::from_usize(T::LENGTH).into_usize(), 0);
    }
}
"#;

fn enum_shape(name: &str, variants: Vec<Fields>) -> Shape {
    Shape {
        name: name.to_owned(),
        is_struct: false,
        variants,
        generics: Generics::default(),
    }
}

fn fielded() -> Shape {
    let variants = (0..10_000)
        .map(|i| match i % 2 {
            0 => Fields::Unnamed(vec![&BOOL, &SMALL]),
            _ => Fields::Named(vec![&SMALL, &BOOL]),
        })
        .collect();
    enum_shape("Fielded", variants)
}

/// Unit, tuple, named and empty variants, and variants without values:
/// 7,000 values from 2,000 variants, whose places the runtime keeps in a
/// table, and 17,506 from 5,000, past the most it keeps
/// (`__linear::PLACES_LIMIT`, 16,384), which `from_usize` searches.
fn mixed(name: &str, count: usize) -> Shape {
    let variants = (0..count)
        .map(|i| match i % 6 {
            0 => Fields::Unit,
            1 => Fields::Unnamed(vec![&BOOL, &SMALL, &BOOL]),
            2 => Fields::Named(vec![&SMALL, &UNIT, &BOOL]),
            3 => Fields::Named(vec![]),
            4 => Fields::Unnamed(vec![&SMALL, &NEVER]),
            _ => Fields::Unnamed(vec![]),
        })
        .collect();
    enum_shape(name, variants)
}

fn wide() -> Shape {
    let fields = (0..4_096)
        .map(|i| if i % 512 == 0 { &BOOL } else { &UNIT })
        .collect();
    Shape {
        name: "Wide".to_owned(),
        is_struct: true,
        variants: vec![Fields::Named(fields)],
        generics: Generics::default(),
    }
}

/// Generic definitions past the budget: the impl of `Starts` needs the
/// generics, the where clause and the field bounds of the `Enum` impl.
fn generic() -> Vec<Shape> {
    let variants = (0..60)
        .map(|i| match i % 2 {
            0 => Fields::Unnamed(vec![&PARAM, &SIZED]),
            _ => Fields::Named(vec![&BOOL, &PARAM]),
        })
        .collect();
    let fields = (0..100)
        .map(|i| match i % 50 {
            0 => &PARAM,
            25 => &SIZED,
            _ => &UNIT,
        })
        .collect();
    vec![
        Shape {
            generics: Generics {
                params: "<T: Copy, const N: usize>",
                where_clause: "where T: PartialEq + std::fmt::Debug",
                args: "<Small, 1>",
            },
            ..enum_shape("GenericEnum", variants)
        },
        Shape {
            name: "GenericStruct".to_owned(),
            is_struct: true,
            variants: vec![Fields::Named(fields)],
            generics: Generics {
                params: "<T, const N: usize>",
                where_clause: "where T: Copy",
                args: "<Small, 1>",
            },
        },
    ]
}

/// The small form up to some size, the linear form past it: every size
/// from 1 to 48 variants, so that one enum lies just under the budget and the
/// next just over it (tests/core/entry/output_budget_test.cpp checks that the
/// budget falls in that range).
fn growing() -> Vec<Shape> {
    (1..=48)
        .map(|count| {
            let variants = (0..count)
                .map(|_| Fields::Unnamed(vec![&BOOL, &SMALL]))
                .collect();
            enum_shape(&format!("Grows{count}"), variants)
        })
        .collect()
}

/// Builds and runs a program that checks `shapes`; `extra` adds items and
/// `main`'s further checks.
fn check_program(out: &str, shapes: &[Shape], extra: (&str, &str)) {
    let mut program = String::from(CHECK);
    let mut main = String::from("fn main() {\n");
    for shape in shapes {
        program += &shape.declaration();
        main += &shape.checks();
    }
    program += extra.0;
    main += extra.1;
    program += &main;
    program += "println!(\"checked\");\n}\n";
    let source = Path::new(env!("CARGO_TARGET_TMPDIR")).join(format!("{out}.rs"));
    fs::write(&source, program).expect("writing the program");
    assert_eq!(rustc::run_program(&source, out).trim(), "checked");
}

#[test]
fn enum_of_ten_thousand_variants_with_fields() {
    check_program("large_fielded", &[fielded()], ("", ""));
}

#[test]
fn wide_struct_mixed_enum_generic_types_and_enums_across_the_budget() {
    let mut shapes = vec![wide(), mixed("Mixed", 2_000), mixed("Searched", 5_000)];
    shapes.extend(growing());
    shapes.extend(generic());
    check_program("large_mixed", &shapes, ("", ""));
}

/// Unit variants number by position, which their discriminants give.
#[test]
fn enum_of_fifty_thousand_unit_variants() {
    const UNITS: usize = 50_000;
    let mut items = String::from("#[derive(quillon::Enum, Clone, Copy)] enum Units {\n");
    for i in 0..UNITS {
        writeln!(items, "V{i},").unwrap();
    }
    items += "}\n";
    let checks = format!(
        "assert_eq!(Units::LENGTH, {UNITS});\n\
         for index in 0..Units::LENGTH {{\n\
         assert_eq!(Units::from_usize(index) as usize, index);\n\
         assert_eq!(Units::from_usize(index).into_usize(), index);\n\
         }}\n\
         assert!(std::panic::catch_unwind(|| Units::from_usize(Units::LENGTH)).is_err());\n"
    );
    check_program("large_units", &[], (&items, &checks));
}
