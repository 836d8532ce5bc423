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
// Whole-set operations read the one integer a key of up to 128 values is
// stored in.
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

// The loops of set_ops.rs over many sets, beside the same loops over
// hand-written masks: `set_asm.sh` compares each pair's instructions.
mod set_keys;

/// For each line, a fold of an operator from an initial set and mask (its
/// members counted, so that both forms return a `u32`), or the sum of a
/// query over pairs: over sets of each key of set_keys.rs and masks of its
/// integer, exported as `loop_<name>_set<values>` and
/// `loop_<name>_mask<values>`. `FULL` is the full mask.
macro_rules! loops {
    (@width $module:ident, $key:ident, $mask:ty, $bits:literal, $length:literal,
     [$($name:ident: $kind:ident $body:tt;)*]) => {
        mod $module {
            use super::set_keys::$key;
            use quillon::Set;
            const FULL: $mask = <$mask>::MAX >> (<$mask>::BITS - $length);
            $(loops!(@$kind $name, $bits, $key, $mask, $body);)*
        }
    };
    (@fold $name:ident, $bits:literal, $key:ty, $mask:ty,
     ($set_init:expr, $mask_init:expr, |$acc:ident, $x:ident| $set:expr, $masked:expr)) => {
        pub mod $name {
            use super::*;
            #[export_name = concat!("loop_", stringify!($name), "_set", $bits)]
            pub fn set(sets: &[Set<$key>]) -> u32 {
                sets.iter().fold($set_init, |$acc, &$x| $set).len() as u32
            }
            #[export_name = concat!("loop_", stringify!($name), "_mask", $bits)]
            pub fn mask(masks: &[$mask]) -> u32 {
                masks.iter().fold($mask_init, |$acc, &$x| $masked).count_ones()
            }
        }
    };
    (@count $name:ident, $bits:literal, $key:ty, $mask:ty,
     (|$a:ident, $b:ident| $set:expr, $masked:expr)) => {
        pub mod $name {
            use super::*;
            #[export_name = concat!("loop_", stringify!($name), "_set", $bits)]
            pub fn set(a: &[Set<$key>], b: &[Set<$key>]) -> u64 {
                a.iter().zip(b).fold(0u64, |total, ($a, $b)| total.wrapping_add($set))
            }
            #[export_name = concat!("loop_", stringify!($name), "_mask", $bits)]
            pub fn mask(a: &[$mask], b: &[$mask]) -> u64 {
                a.iter().zip(b).fold(0u64, |total, (&$a, &$b)| total.wrapping_add($masked))
            }
        }
    };
    // Last, as it takes any input.
    ($($line:tt)*) => {
        loops!(@width five, Five, u8, "5", 5, [$($line)*]);
        loops!(@width twelve, Twelve, u16, "12", 12, [$($line)*]);
        loops!(@width twenty, Twenty, u32, "20", 20, [$($line)*]);
        loops!(@width forty, Forty, u64, "40", 40, [$($line)*]);
        loops!(@width hundred, Hundred, u128, "100", 100, [$($line)*]);
    };
}

loops! {
    or: fold (Set::new(), 0, |acc, x| acc | x, acc | x);
    and: fold (Set::full(), FULL, |acc, x| acc & x, acc & x);
    xor: fold (Set::new(), 0, |acc, x| acc ^ x, acc ^ x);
    difference: fold (Set::full(), FULL, |acc, x| acc - x, acc & !x);
    len: count (|a, _b| a.len() as u64, u64::from(a.count_ones()));
    is_empty: count (|a, _b| a.is_empty() as u64, (a == 0) as u64);
    is_full: count (|a, _b| a.is_full() as u64, (a == FULL) as u64);
    is_subset: count (|a, b| a.is_subset(b) as u64, (a & !b == 0) as u64);
    is_disjoint: count (|a, b| a.is_disjoint(b) as u64, (a & b == 0) as u64);
    eq: count (|a, b| (a == b) as u64, (a == b) as u64);
}
