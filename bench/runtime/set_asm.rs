//! Set membership as a user crate compiles it: `set_asm.sh` builds this
//! file with optimisations and prints the assembly of each function.

use quillon::{Enum, Set};

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
pub enum Light {
    Red,
    Amber,
    Green,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
pub struct Hand {
    pub seat: Light,
    pub dealer: bool,
}

#[no_mangle]
pub fn set_contains(set: &Set<Light>, key: &Light) -> bool {
    set.contains(key)
}
#[no_mangle]
pub fn set_insert(set: &mut Set<Light>, key: Light) -> bool {
    set.insert(key)
}
#[no_mangle]
pub fn set_remove(set: &mut Set<Light>, key: &Light) -> bool {
    set.remove(key)
}
#[no_mangle]
pub fn set_contains_u8(set: &Set<u8>, key: u8) -> bool {
    set.contains(&key)
}
#[no_mangle]
pub fn set_insert_u8(set: &mut Set<u8>, key: u8) -> bool {
    set.insert(key)
}
#[no_mangle]
pub fn set_insert_hand(set: &mut Set<Hand>, key: Hand) -> bool {
    set.insert(key)
}
