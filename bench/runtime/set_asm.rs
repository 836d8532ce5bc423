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

// The loops of set_ops.rs over many sets, beside the same loops over
// hand-written masks: `set_asm.sh` compares each pair's instructions.
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
#[rustfmt::skip]
pub enum Forty { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39 }

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
#[rustfmt::skip]
pub enum Hundred { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39, V40, V41, V42, V43, V44, V45, V46, V47, V48, V49, V50, V51, V52, V53, V54, V55, V56, V57, V58, V59, V60, V61, V62, V63, V64, V65, V66, V67, V68, V69, V70, V71, V72, V73, V74, V75, V76, V77, V78, V79, V80, V81, V82, V83, V84, V85, V86, V87, V88, V89, V90, V91, V92, V93, V94, V95, V96, V97, V98, V99 }

/// Each line: the set form's and the mask form's names, then a fold of an
/// operator from an initial set and mask (its members counted, so that
/// both forms return a `u32`), or the sum of a query over pairs.
macro_rules! loops {
    ($key:ty, $mask:ty; $($set_fn:ident $mask_fn:ident: $kind:ident $body:tt;)*) => {$(
        loops!(@$kind $key, $mask, $set_fn, $mask_fn, $body);
    )*};
    (@fold $key:ty, $mask:ty, $set_fn:ident, $mask_fn:ident,
     ($set_init:expr, $mask_init:expr, |$acc:ident, $x:ident| $set:expr, $masked:expr)) => {
        #[no_mangle]
        pub fn $set_fn(sets: &[Set<$key>]) -> u32 {
            sets.iter().fold($set_init, |$acc, &$x| $set).len() as u32
        }
        #[no_mangle]
        pub fn $mask_fn(masks: &[$mask]) -> u32 {
            masks.iter().fold($mask_init, |$acc, &$x| $masked).count_ones()
        }
    };
    (@count $key:ty, $mask:ty, $set_fn:ident, $mask_fn:ident,
     (|$a:ident, $b:ident| $set:expr, $masked:expr)) => {
        #[no_mangle]
        pub fn $set_fn(a: &[Set<$key>], b: &[Set<$key>]) -> u64 {
            a.iter().zip(b).fold(0u64, |total, ($a, $b)| total.wrapping_add($set))
        }
        #[no_mangle]
        pub fn $mask_fn(a: &[$mask], b: &[$mask]) -> u64 {
            a.iter().zip(b).fold(0u64, |total, (&$a, &$b)| total.wrapping_add($masked))
        }
    };
}

const FULL40: u64 = (1 << 40) - 1;
const FULL100: u128 = (1 << 100) - 1;

loops! {
    Forty, u64;
    loop_or_set40 loop_or_mask40: fold (Set::new(), 0, |acc, x| acc | x, acc | x);
    loop_and_set40 loop_and_mask40: fold (Set::full(), FULL40, |acc, x| acc & x, acc & x);
    loop_xor_set40 loop_xor_mask40: fold (Set::new(), 0, |acc, x| acc ^ x, acc ^ x);
    loop_difference_set40 loop_difference_mask40: fold (Set::full(), FULL40, |acc, x| acc - x, acc & !x);
    loop_len_set40 loop_len_mask40: count (|a, _b| a.len() as u64, u64::from(a.count_ones()));
    loop_is_empty_set40 loop_is_empty_mask40: count (|a, _b| a.is_empty() as u64, (a == 0) as u64);
    loop_is_full_set40 loop_is_full_mask40: count (|a, _b| a.is_full() as u64, (a == FULL40) as u64);
    loop_is_subset_set40 loop_is_subset_mask40: count (|a, b| a.is_subset(b) as u64, (a & !b == 0) as u64);
    loop_is_disjoint_set40 loop_is_disjoint_mask40: count (|a, b| a.is_disjoint(b) as u64, (a & b == 0) as u64);
    loop_eq_set40 loop_eq_mask40: count (|a, b| (a == b) as u64, (a == b) as u64);
}

loops! {
    Hundred, u128;
    loop_or_set100 loop_or_mask100: fold (Set::new(), 0, |acc, x| acc | x, acc | x);
    loop_and_set100 loop_and_mask100: fold (Set::full(), FULL100, |acc, x| acc & x, acc & x);
    loop_xor_set100 loop_xor_mask100: fold (Set::new(), 0, |acc, x| acc ^ x, acc ^ x);
    loop_difference_set100 loop_difference_mask100: fold (Set::full(), FULL100, |acc, x| acc - x, acc & !x);
    loop_len_set100 loop_len_mask100: count (|a, _b| a.len() as u64, u64::from(a.count_ones()));
    loop_is_empty_set100 loop_is_empty_mask100: count (|a, _b| a.is_empty() as u64, (a == 0) as u64);
    loop_is_full_set100 loop_is_full_mask100: count (|a, _b| a.is_full() as u64, (a == FULL100) as u64);
    loop_is_subset_set100 loop_is_subset_mask100: count (|a, b| a.is_subset(b) as u64, (a & !b == 0) as u64);
    loop_is_disjoint_set100 loop_is_disjoint_mask100: count (|a, b| a.is_disjoint(b) as u64, (a & b == 0) as u64);
    loop_eq_set100 loop_eq_mask100: count (|a, b| (a == b) as u64, (a == b) as u64);
}
