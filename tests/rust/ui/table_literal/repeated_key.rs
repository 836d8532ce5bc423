use quillon::{table, Enum, Table};

#[derive(Enum, Clone, Copy, Debug)]
pub struct Hand {
    pub dealer: bool,
    pub left: bool,
}

// `--cap-lints` aside, a repeated key fails even where the lint is allowed.
#[allow(unreachable_patterns)]
pub fn score() -> Table<Hand, u32> {
    table! {
        Hand { dealer: true, left: false } => 2,
        Hand { dealer: false, .. } => 1,
        Hand { dealer: true, left: true } => 3,
        Hand { dealer: false, left: true } => 0,
    }
}
