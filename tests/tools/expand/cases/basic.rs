//! A crate with a few derived types.
use quillon::Enum;

/// Two unit variants and two with fields.
#[derive(Debug, Enum, Clone)]
#[repr(u8)]
pub enum Foo {
    Bar(bool, A),
    Empty,
    Baz { fa: A, fx: X },
}

pub mod nested {
    #[derive(quillon::Enum)]
    pub(crate) struct Pair(bool, Option<u8>);

    fn body() {
        #[derive(::quillon::Enum)]
        union U {
            a: u32,
            b: f32,
        }
    }
}

#[derive(Clone)]
struct NotDerived {
    r#type: bool,
}

macro_rules! ignored {
    () => {
        #[derive(Enum)]
        struct InsideMacro;
    };
}
