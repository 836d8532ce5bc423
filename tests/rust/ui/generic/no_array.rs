use quillon::{Enum, EnumArray};

#[derive(Enum)]
pub enum Wrapper<T> {
    Nothing,
    Something(T),
}

pub fn table(table: <Wrapper<bool> as EnumArray<u8>>::Array) -> usize {
    table.as_ref().len()
}
