//! Set membership and whole-set operations as a user crate compiles them:
//! `set_asm.sh` builds this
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
// Whole-set operations read the one word a key of up to 64 values needs.
#[no_mangle]
pub fn set_union(a: &Set<Light>, b: &Set<Light>) -> Set<Light> {
    a | b
}
#[no_mangle]
pub fn set_len(set: &Set<Light>) -> usize {
    set.len()
}
#[no_mangle]
pub fn set_is_subset(a: &Set<Light>, b: &Set<Light>) -> bool {
    a.is_subset(b)
}
#[no_mangle]
pub fn set_eq(a: &Set<Light>, b: &Set<Light>) -> bool {
    a == b
}
#[no_mangle]
pub fn set_first(set: &Set<Light>) -> Option<Light> {
    set.first()
}
#[no_mangle]
pub fn set_sum_of_indices(set: &Set<Light>) -> usize {
    set.iter().map(Enum::into_usize).sum()
}
#[no_mangle]
pub fn set_to_u64(set: &Set<Light>) -> u64 {
    set.to_u64()
}
