use quillon::{Enum, Set};

// A key whose `Enum` impl is written by hand needs `EnumArray`, which gives
// it `SetKey`, or `SetKey` itself to key a set: the error names both at the
// set's type.
#[derive(Clone, Copy)]
pub struct Digit(u8);

impl Enum for Digit {
    const LENGTH: usize = 10;
    fn from_usize(value: usize) -> Self {
        Digit(value as u8)
    }
    fn into_usize(self) -> usize {
        usize::from(self.0)
    }
}

pub fn odd() -> Set<Digit> {
    [Digit(1), Digit(3)].into_iter().collect()
}
