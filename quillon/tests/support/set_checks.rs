//! Checks of `Set` and `HeapSet` against `BTreeSet`s of the same indices,
//! and of the integer forms against masks computed by hand. They run in the
//! runtime's tests, with the oldest Rust the crate supports as with the
//! current one, and built with optimisations as a program of their own
//! (tests/rust/tests/sets.rs): each function panics at the first
//! difference.

// Each caller uses a part of it.
#![allow(dead_code)]

use quillon::{Enum, HeapSet, Set, SetKey};
use std::collections::hash_map::DefaultHasher;
use std::collections::{BTreeSet, VecDeque};
use std::hash::{Hash, Hasher};

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
pub enum Light {
    Red,
    Amber,
    Green,
}

/// 18 values over three fields, the first the least significant.
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
pub struct Hand {
    pub seat: Light,
    pub dealer: bool,
    pub bid: Option<bool>,
}

/// Generic, so without an array.
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
pub enum Slot<T> {
    Empty,
    Full(T, bool),
}

/// Derived keys at the edges of what a set of them is stored in: `u8`,
/// `u16`, `u32`, `u64`, `u128`, 3 and 4 words.
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
pub struct Bits8(pub [bool; 3]);
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
pub struct Bits9(pub Option<[bool; 3]>);
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
pub struct Bits16(pub [bool; 4]);
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
pub struct Bits17(pub Option<[bool; 4]>);
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
pub struct Bits32(pub [bool; 5]);
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
pub struct Bits33(pub Option<[bool; 5]>);
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
pub struct Bits64(pub [bool; 6]);
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
pub struct Bits65(pub Option<[bool; 6]>);
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
pub struct Bits128(pub [bool; 7]);
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
pub struct Bits129(pub Option<[bool; 7]>);
#[derive(Enum, Clone, Copy, Debug, PartialEq)]
pub struct Bits256(pub u8);

pub fn hash_of<T: Hash + ?Sized>(value: &T) -> u64 {
    let mut hasher = DefaultHasher::new();
    value.hash(&mut hasher);
    hasher.finish()
}

/// A small deterministic generator of pseudo-random indices.
pub struct Steps(u64);

impl Steps {
    pub fn below(&mut self, bound: usize) -> usize {
        self.0 = self
            .0
            .wrapping_mul(6_364_136_223_846_793_005)
            .wrapping_add(1_442_695_040_888_963_407);
        ((self.0 >> 33) % bound as u64) as usize
    }
}

/// Runs `$steps` random operations on sets of type `$set<$key>` and on
/// `BTreeSet`s of the same indices side by side, comparing every result,
/// and the whole sets, their iterators and the results of the set
/// operations every `$every` steps.
macro_rules! check_like_btree_sets {
    ($set:ident, $key:ty, $steps:expr, $every:expr) => {{
        type K = $key;
        let length = K::LENGTH;
        let mut steps = Steps(length as u64);
        let members =
            |set: &$set<K>| -> BTreeSet<usize> { set.iter().map(Enum::into_usize).collect() };
        let printed = |model: &BTreeSet<usize>| -> String {
            let keys: Vec<String> = model
                .iter()
                .map(|&index| format!("{:?}", K::from_usize(index)))
                .collect();
            format!("{{{}}}", keys.join(", "))
        };

        let empty = $set::<K>::new();
        let full = $set::<K>::full();
        assert!(empty.is_empty() && empty.len() == 0 && members(&empty).is_empty());
        assert_eq!(full.len(), length);
        assert!(full.is_full() && empty.is_full() == (length == 0));
        assert!(members(&full).into_iter().eq(0..length));
        assert!(full
            .iter()
            .rev()
            .map(Enum::into_usize)
            .eq((0..length).rev()));
        assert!(empty.complement() == full && full.complement() == empty);
        assert!(empty.is_subset(&full) && full.is_superset(&empty) && empty.is_disjoint(&full));
        assert!(empty <= full && empty == $set::default());
        assert_eq!(full.first().map(Enum::into_usize), (0..length).next());
        assert_eq!(full.last().map(Enum::into_usize), (0..length).next_back());

        let mut set = $set::<K>::new();
        let mut model = BTreeSet::new();
        let mut other = $set::<K>::new();
        let mut other_model = BTreeSet::new();
        for step in 0..$steps {
            let index = steps.below(length);
            let key = K::from_usize(index);
            match steps.below(5) {
                0 | 1 => assert_eq!(set.insert(key), model.insert(index), "insert {index}"),
                2 => assert_eq!(set.remove(&key), model.remove(&index), "remove {index}"),
                3 => {
                    let member = !model.remove(&index) && model.insert(index);
                    assert_eq!(set.toggle(key), member, "toggle {index}");
                }
                _ => assert_eq!(
                    other.insert(key),
                    other_model.insert(index),
                    "insert {index}"
                ),
            }
            let probe = steps.below(length);
            assert_eq!(
                set.contains(&K::from_usize(probe)),
                model.contains(&probe),
                "contains {probe}"
            );
            assert_eq!(set.len(), model.len());
            assert_eq!(set.is_empty(), model.is_empty());
            assert_eq!(set.is_full(), model.len() == length);
            assert_eq!(
                set.first().map(Enum::into_usize),
                model.iter().next().copied()
            );
            assert_eq!(
                set.last().map(Enum::into_usize),
                model.iter().next_back().copied()
            );
            if step % $every != 0 {
                continue;
            }
            assert_eq!(members(&set), model, "step {step}");
            assert_eq!(set.iter().len(), model.len());
            assert_eq!(format!("{set:?}"), printed(&model));
            assert!(set
                .iter()
                .rev()
                .map(Enum::into_usize)
                .eq(model.iter().rev().copied()));
            // Both ends at once, in an order the steps choose, each length
            // on the way.
            let mut members_left = set.iter();
            let mut model_left: VecDeque<usize> = model.iter().copied().collect();
            loop {
                assert_eq!(members_left.len(), model_left.len(), "step {step}");
                let (got, expected) = if steps.below(2) == 0 {
                    (members_left.next(), model_left.pop_front())
                } else {
                    (members_left.next_back(), model_left.pop_back())
                };
                assert_eq!(got.map(Enum::into_usize), expected, "step {step}");
                if expected.is_none() {
                    assert!(members_left.next().is_none() && members_left.next_back().is_none());
                    break;
                }
            }
            assert!(set
                .clone()
                .into_iter()
                .rev()
                .map(Enum::into_usize)
                .eq(model.iter().rev().copied()));

            let union: BTreeSet<usize> = model.union(&other_model).copied().collect();
            let intersection: BTreeSet<usize> = model.intersection(&other_model).copied().collect();
            let difference: BTreeSet<usize> = model.difference(&other_model).copied().collect();
            let symmetric: BTreeSet<usize> =
                model.symmetric_difference(&other_model).copied().collect();
            let complement: BTreeSet<usize> =
                (0..length).filter(|index| !model.contains(index)).collect();
            let cases: [(&str, $set<K>, &BTreeSet<usize>); 10] = [
                ("union", set.union(&other), &union),
                ("|", &set | &other, &union),
                ("intersection", set.intersection(&other), &intersection),
                ("&", &set & &other, &intersection),
                ("difference", set.difference(&other), &difference),
                ("-", &set - &other, &difference),
                (
                    "symmetric difference",
                    set.symmetric_difference(&other),
                    &symmetric,
                ),
                ("^", &set ^ &other, &symmetric),
                ("complement", set.complement(), &complement),
                ("!", !&set, &complement),
            ];
            for (name, result, expected) in &cases {
                assert_eq!(&members(result), *expected, "{name} at step {step}");
                assert_eq!(result.len(), expected.len(), "{name} at step {step}");
                assert_eq!(result.is_full(), expected.len() == length, "{name}");
            }
            let mut assigned = set.clone();
            assigned |= &other;
            assert_eq!(members(&assigned), union);
            assigned &= &set;
            assert!(assigned == set);
            assigned -= &other;
            assert_eq!(members(&assigned), difference);
            assigned ^= &other;
            assert_eq!(members(&assigned), union);

            assert_eq!(set.is_subset(&other), model.is_subset(&other_model));
            assert_eq!(set.is_superset(&other), model.is_superset(&other_model));
            assert_eq!(set.is_disjoint(&other), model.is_disjoint(&other_model));
            assert_eq!(
                set.cmp(&other),
                model.cmp(&other_model),
                "cmp at step {step}"
            );
            assert_eq!(set.partial_cmp(&other), model.partial_cmp(&other_model));
            assert_eq!(set == other, model == other_model);
            let rebuilt: $set<K> = model
                .iter()
                .rev()
                .map(|&index| K::from_usize(index))
                .collect();
            assert!(rebuilt == set);
            assert_eq!(hash_of(&rebuilt), hash_of(&set));
            let mut extended = $set::new();
            extended.extend(set.clone());
            assert!(extended == set);
            let keys: Vec<K> = set.iter().collect();
            let mut by_reference = $set::new();
            by_reference.extend(&keys);
            assert!(by_reference == set && keys.iter().collect::<$set<K>>() == set);
            let three = [key, K::from_usize(probe), key];
            let from_array = $set::from(three);
            let pair: BTreeSet<usize> = [index, probe].into_iter().collect();
            assert_eq!(members(&from_array), pair);

            // Keeps a member in three, seeing each member once, in order.
            let mut kept = set.clone();
            let mut seen = Vec::new();
            kept.retain(|key| {
                seen.push(key.to_usize());
                key.to_usize() % 3 == step % 3
            });
            assert!(seen.iter().eq(model.iter()), "retain at step {step}");
            let mut kept_model = model.clone();
            kept_model.retain(|index| index % 3 == step % 3);
            assert_eq!(members(&kept), kept_model, "retain at step {step}");

            let mut popped = set.clone();
            let mut popped_model: VecDeque<usize> = model.iter().copied().collect();
            loop {
                let (got, expected) = if steps.below(2) == 0 {
                    (popped.pop_first(), popped_model.pop_front())
                } else {
                    (popped.pop_last(), popped_model.pop_back())
                };
                assert_eq!(got.map(Enum::into_usize), expected, "pop at step {step}");
                assert_eq!(popped.len(), popped_model.len());
                if expected.is_none() {
                    break;
                }
            }
        }
    }};
}

/// Inline and heap sets of small key types, at the edges of a word and of
/// the inline storage, and heap sets of large ones, against `BTreeSet`s of
/// the same indices.
pub fn sets_behave_like_btree_sets() {
    check_like_btree_sets!(Set, Light, 200, 2);
    check_like_btree_sets!(Set, bool, 50, 2);
    check_like_btree_sets!(Set, (), 20, 2);
    check_like_btree_sets!(Set, u8, 2000, 8);
    check_like_btree_sets!(Set, Hand, 400, 2);
    check_like_btree_sets!(Set, [bool; 6], 500, 4);
    check_like_btree_sets!(Set, Option<[bool; 6]>, 500, 4);
    check_like_btree_sets!(Set, [bool; 7], 1000, 8);
    check_like_btree_sets!(Set, Option<[bool; 7]>, 1000, 8);
    check_like_btree_sets!(Set, Bits8, 100, 2);
    check_like_btree_sets!(Set, Bits9, 100, 2);
    check_like_btree_sets!(Set, Bits16, 200, 2);
    check_like_btree_sets!(Set, Bits17, 200, 2);
    check_like_btree_sets!(Set, Bits32, 300, 4);
    check_like_btree_sets!(Set, Bits33, 300, 4);
    check_like_btree_sets!(Set, Bits64, 500, 4);
    check_like_btree_sets!(Set, Bits65, 500, 4);
    check_like_btree_sets!(Set, Bits128, 1000, 8);
    check_like_btree_sets!(Set, Bits129, 1000, 8);
    check_like_btree_sets!(Set, Bits256, 2000, 8);
    check_like_btree_sets!(HeapSet, Light, 200, 2);
    check_like_btree_sets!(HeapSet, Option<[bool; 6]>, 500, 4);
    check_like_btree_sets!(HeapSet, Slot<u8>, 2000, 16);
    // The complement of a set of `char` holds a million keys.
    check_like_btree_sets!(HeapSet, char, 1000, 499);

    // A key type without values: the only set is empty and full at once.
    type Never = std::convert::Infallible;
    assert!(Set::<Never>::full() == Set::new() && Set::<Never>::full().is_empty());
    assert!(Set::<Never>::new().is_full() && Set::<Never>::new().first().is_none());
    assert!(HeapSet::<Never>::full() == HeapSet::new() && (!&HeapSet::<Never>::new()).is_empty());
    assert_eq!(HeapSet::<Never>::new().iter().count(), 0);
    assert_eq!(HeapSet::<Never>::new().iter().next_back(), None);
    assert_eq!(HeapSet::<Never>::new().pop_last(), None);
}

/// The masks each key type is tried with: the edges of its indices, of
/// the integer and a pattern, with every bit below the integer's width.
fn masks() -> Vec<u128> {
    let mut masks = vec![0, 1, u128::MAX, 0x5555_5555_5555_5555_5555_5555_5555_5555];
    for bit in [1, 2, 3, 32, 63, 64, 65, 99, 100, 127] {
        masks.push(1 << bit);
        masks.push((1 << bit) - 1);
    }
    masks
}

/// The bits of the indices below `length`, below `width` bits too: what
/// an integer of that width holds of a set of a key of `length` values.
fn valid(length: usize, width: usize) -> u128 {
    let bits = length.min(width);
    if bits == 128 {
        u128::MAX
    } else {
        (1 << bits) - 1
    }
}

/// `from_u64`, `from_u64_truncate`, `from_u128` and `from_u128_truncate`
/// of a key of `K::LENGTH` values against the indices of the bits set.
fn from_integers<K: SetKey + Copy>() {
    for mask in masks() {
        let low = mask as u64;
        let expected = |mask: u128, width: usize| -> BTreeSet<usize> {
            (0..K::LENGTH.min(width))
                .filter(|&i| mask >> i & 1 != 0)
                .collect()
        };
        let members =
            |set: Set<K>| -> BTreeSet<usize> { set.iter().map(Enum::into_usize).collect() };
        let fits64 = u128::from(low) & !valid(K::LENGTH, 64) == 0;
        let fits128 = mask & !valid(K::LENGTH, 128) == 0;
        assert_eq!(
            Set::<K>::from_u64(low).is_some(),
            fits64,
            "{low:#x}, {}",
            K::LENGTH
        );
        assert_eq!(
            Set::<K>::from_u128(mask).is_some(),
            fits128,
            "{mask:#x}, {}",
            K::LENGTH
        );
        let truncated = Set::<K>::from_u64_truncate(low);
        assert_eq!(
            members(truncated),
            expected(mask, 64),
            "{low:#x}, {}",
            K::LENGTH
        );
        if let Some(set) = Set::<K>::from_u64(low) {
            assert!(set == truncated, "{low:#x}, {}", K::LENGTH);
        }
        let truncated = Set::<K>::from_u128_truncate(mask);
        assert_eq!(
            members(truncated),
            expected(mask, 128),
            "{mask:#x}, {}",
            K::LENGTH
        );
        if let Some(set) = Set::<K>::from_u128(mask) {
            assert!(set == truncated, "{mask:#x}, {}", K::LENGTH);
        }
        // The forms that cannot fail the build: `None` only for a member
        // past the integer.
        let bits = mask & valid(K::LENGTH, 128);
        assert_eq!(
            truncated.try_to_u128(),
            Some(bits),
            "{mask:#x}, {}",
            K::LENGTH
        );
        let low = u64::try_from(bits).ok();
        assert_eq!(truncated.try_to_u64(), low, "{mask:#x}, {}", K::LENGTH);
    }
    let past_128 = Set::<K>::from_u128_truncate(u128::MAX).complement();
    assert_eq!(past_128.try_to_u128().is_none(), K::LENGTH > 128);
    assert_eq!(past_128.try_to_u64().is_none(), K::LENGTH > 128);
}

/// `to_u64` of a key of up to 64 values against the mask of its members.
fn to_u64<K: SetKey + Copy>() {
    for mask in masks() {
        let set = Set::<K>::from_u64_truncate(mask as u64);
        let by_hand = set
            .iter()
            .fold(0u64, |bits, key| bits | 1 << key.into_usize());
        assert_eq!(set.to_u64(), by_hand);
        assert_eq!(u128::from(set.to_u64()), mask & valid(K::LENGTH, 64));
        assert!(Set::from_u64(set.to_u64()) == Some(set));
    }
}

/// `to_u128` of a key of up to 128 values against the mask of its members.
fn to_u128<K: SetKey + Copy>() {
    for mask in masks() {
        let set = Set::<K>::from_u128_truncate(mask);
        let by_hand = set
            .iter()
            .fold(0u128, |bits, key| bits | 1 << key.into_usize());
        assert_eq!(set.to_u128(), by_hand);
        assert_eq!(set.to_u128(), mask & valid(K::LENGTH, 128));
        assert!(Set::from_u128(set.to_u128()) == Some(set));
    }
}

/// The integer forms of sets of keys from no value to 256, at the edges of
/// a word and of each integer.
pub fn integer_bits_match_masks() {
    type Never = std::convert::Infallible;
    from_integers::<Never>();
    from_integers::<()>();
    from_integers::<Light>();
    from_integers::<Option<[bool; 5]>>();
    from_integers::<[bool; 6]>();
    from_integers::<Option<[bool; 6]>>();
    from_integers::<[bool; 7]>();
    from_integers::<Option<[bool; 7]>>();
    from_integers::<u8>();
    from_integers::<Bits8>();
    from_integers::<Bits9>();
    from_integers::<Bits16>();
    from_integers::<Bits17>();
    from_integers::<Bits32>();
    from_integers::<Bits33>();
    from_integers::<Bits64>();
    from_integers::<Bits65>();
    from_integers::<Bits128>();
    from_integers::<Bits129>();
    to_u64::<Never>();
    to_u64::<()>();
    to_u64::<Light>();
    to_u64::<Option<[bool; 5]>>();
    to_u64::<[bool; 6]>();
    to_u64::<Bits8>();
    to_u64::<Bits9>();
    to_u64::<Bits33>();
    to_u64::<Bits64>();
    to_u128::<Never>();
    to_u128::<Light>();
    to_u128::<[bool; 6]>();
    to_u128::<Option<[bool; 6]>>();
    to_u128::<[bool; 7]>();
    to_u128::<Bits17>();
    to_u128::<Bits65>();
    to_u128::<Bits128>();

    assert_eq!(Set::<Light>::full().to_u64(), 0b111);
    assert_eq!(Set::<[bool; 6]>::full().to_u64(), u64::MAX);
    assert_eq!(Set::<Option<[bool; 6]>>::full().to_u128(), (1 << 65) - 1);
    assert_eq!(Set::<[bool; 7]>::full().to_u128(), u128::MAX);
    assert_eq!(Set::<u8>::from_u64(u64::MAX).map(|set| set.len()), Some(64));
    assert_eq!(
        Set::<u8>::from_u128(u128::MAX).map(|set| set.len()),
        Some(128)
    );
    assert_eq!(Set::<Light>::from_u64(0b1000), None);
    assert_eq!(Set::<Option<[bool; 6]>>::from_u128(1 << 65), None);
    assert_eq!(
        Set::<Option<[bool; 6]>>::from_u64(1 << 63).map(|set| set.len()),
        Some(1)
    );
}
