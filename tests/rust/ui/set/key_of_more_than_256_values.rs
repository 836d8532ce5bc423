use quillon::{Enum, Set};

// A derived key of more than 256 values has no set storage through its
// array: the error names the length at the set's type, where `cargo check`
// reports it too.
#[derive(Enum, Clone, Copy)]
pub struct Wide(u8, bool);

pub fn wide() -> Set<Wide> {
    Set::new()
}
