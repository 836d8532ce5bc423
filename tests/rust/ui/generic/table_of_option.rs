use quillon::{Enum, HeapTable, Table};

#[derive(Enum, Clone, Copy)]
pub enum Suit {
    Clubs,
    Hearts,
}

// A key without an array keys a `HeapTable`, not a `Table`: the README
// quotes this error where it says which table takes which key.
pub fn heap() -> HeapTable<Option<Suit>, u8> {
    HeapTable::default()
}

pub fn inline() -> Table<Option<Suit>, u8> {
    Table::default()
}
