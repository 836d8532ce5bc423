use quillon::{table, Enum, Table};

#[derive(Enum, Clone, Copy, Debug)]
pub enum Suit {
    Clubs,
    Diamonds,
    Hearts,
    Spades,
}

// An alternative of an or-pattern that an earlier entry took is a repeated
// key, though the rest of its pattern matches new keys.
pub fn points() -> Table<Suit, u32> {
    table! {
        Suit::Clubs | Suit::Hearts => 1,
        Suit::Hearts | Suit::Spades => 2,
        _ => 0,
    }
}
