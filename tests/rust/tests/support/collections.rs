//! Checks of the heap table and the sets that run in the test binaries and,
//! built with optimisations, as a program of their own (see the callers):
//! each function panics at the first difference.

// Each caller uses a part of it.
#![allow(dead_code)]

use quillon::{heap_table, Enum, HeapSet, HeapTable, Set, Table};
use std::collections::hash_map::DefaultHasher;
use std::collections::BTreeSet;
use std::fmt::Debug;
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

pub fn hash_of<T: Hash + ?Sized>(value: &T) -> u64 {
    let mut hasher = DefaultHasher::new();
    value.hash(&mut hasher);
    hasher.finish()
}

/// Builds, indexes, iterates, maps, compares and prints a `$table<$key, _>`
/// (`Table` or `HeapTable`), checking each step against the key's
/// numbering; evaluates to how the table prints. The value of the key of
/// index `i` ends as `11 * i`. A macro, as the two tables share their
/// methods but no trait.
macro_rules! exercise_table {
    ($table:ident, $key:ty) => {{
        let mut table = $table::<$key, usize>::from_fn(Enum::into_usize);
        assert_eq!(table.len(), <$key>::LENGTH);
        assert_eq!(table.is_empty(), <$key>::LENGTH == 0);
        let keys: Vec<$key> = table.keys().collect();
        assert_eq!(keys.len(), <$key>::LENGTH);
        for key in &keys {
            assert_eq!(table[*key], key.into_usize());
            assert_eq!(table.get(key), Some(&key.into_usize()));
            table[key] *= 10;
        }
        for (key, value) in &mut table {
            *value += key.into_usize();
        }
        if let Some(key) = keys.last() {
            *table.get_mut(key).unwrap() += 0;
        }
        assert!(table.iter().map(|(key, _)| key).eq(keys.iter().copied()));
        assert!(table
            .iter()
            .rev()
            .map(|(key, _)| key)
            .eq(keys.iter().rev().copied()));
        assert!(table
            .iter()
            .all(|(key, &value)| value == 11 * key.into_usize()));
        assert_eq!(table.iter().len(), <$key>::LENGTH);
        assert!(table.values().eq(table.as_slice()));

        let copy = table.clone();
        assert!(copy == table && copy.cmp(&table).is_eq());
        assert_eq!(hash_of(&copy), hash_of(table.as_slice()));
        let mut larger = copy.clone();
        if let Some(first) = larger.values_mut().next() {
            *first += 1;
            assert!(larger > table);
        }
        assert!($table::<$key, String>::default()
            .values()
            .all(String::is_empty));

        let printed = format!("{table:?}");
        let names: $table<$key, String> = table.map(|key, value| format!("{key:?}={value}"));
        let (keys_by_value, names): (Vec<$key>, Vec<String>) = names.into_iter().unzip();
        assert_eq!(keys_by_value, keys);
        let expected: Vec<String> = keys
            .iter()
            .map(|key| format!("{key:?}={}", 11 * key.into_usize()))
            .collect();
        assert_eq!(names, expected);
        printed
    }};
}

/// `exercise_table!` for a heap table keyed by `K`, and its conversion
/// from the values in index order.
pub fn exercise_heap_table<K: Enum + Copy + Debug + PartialEq>() -> String {
    let printed = exercise_table!(HeapTable, K);
    let table = HeapTable::<K, usize>::from_fn(|key| 11 * key.into_usize());
    let rebuilt = HeapTable::<K, usize>::try_from(table.as_slice().to_vec()).unwrap();
    assert!(rebuilt == table);
    assert!(HeapTable::<K, usize>::try_from(vec![0; K::LENGTH + 1]).is_err());
    printed
}

/// Heap tables over keys without an array, and converted from and to
/// inline tables.
pub fn heap_tables_take_any_key() {
    assert_eq!(
        exercise_heap_table::<Option<Light>>(),
        "{None: 0, Some(Red): 11, Some(Amber): 22, Some(Green): 33}"
    );
    assert_eq!(
        exercise_heap_table::<Slot<Light>>(),
        "{Empty: 0, Full(Red, false): 11, Full(Amber, false): 22, Full(Green, false): 33, \
         Full(Red, true): 44, Full(Amber, true): 55, Full(Green, true): 66}"
    );
    assert!(exercise_heap_table::<(u8, bool)>().starts_with("{(0, false): 0, (1, false): 11, "));
    assert!(exercise_heap_table::<[bool; 3]>()
        .starts_with("{[false, false, false]: 0, [true, false, false]: 11, "));
    assert_eq!(exercise_heap_table::<std::convert::Infallible>(), "{}");
    assert_eq!(exercise_heap_table::<()>(), "{(): 0}");

    let literal: HeapTable<(bool, Light), char> = heap_table! {
        (true, Light::Red) => 'r',
        (true, _) => 't',
        (false, _) => 'f',
    };
    assert_eq!(literal.as_slice(), ['f', 'r', 'f', 't', 'f', 't']);
    let none: HeapTable<std::convert::Infallible, u8> = heap_table! {};
    assert!(none.is_empty());

    let inline: Table<Hand, u32> = Table::from_fn(|hand: Hand| hand.into_usize() as u32 * 3);
    let heap = HeapTable::from(inline);
    assert_eq!(heap.as_slice(), inline.as_slice());
    assert_eq!(heap[Hand::from_usize(17)], 51);
    let back: Table<Hand, u32> = heap.into();
    assert_eq!(back, inline);
}

/// Tables of a million entries and more and a full set of every `char`,
/// built on a thread whose stack is far smaller than any of them.
pub fn large_heap_collections_build_in_a_small_stack() {
    let (wide, letters, scalars) = std::thread::Builder::new()
        .stack_size(64 << 10)
        .spawn(|| {
            let mut wide = HeapTable::<u16, u64>::default();
            wide[u16::MAX] = 7;
            let letters = HeapTable::from_fn(|key: char| key.is_alphabetic());
            let scalars = HeapTable::<char, u32>::from_fn(|key| key as u32);
            let all = HeapSet::<char>::full();
            assert_eq!(all.len(), char::LENGTH);
            assert!(all.contains(&char::MAX));
            (
                wide.values().sum::<u64>(),
                letters.values().filter(|&&letter| letter).count(),
                (scalars['\u{E000}'], scalars[char::MAX], scalars.len()),
            )
        })
        .unwrap()
        .join()
        .unwrap();
    assert_eq!(wide, 7);
    assert!(letters > 100_000, "{letters}");
    assert_eq!(scalars, (0xE000, 0x10_FFFF, char::LENGTH));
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
/// and the whole sets and the results of the set operations every
/// `$every` steps.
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
        assert!(members(&full).into_iter().eq(0..length));
        assert!(empty.complement() == full && full.complement() == empty);
        assert!(empty.is_subset(&full) && full.is_superset(&empty) && empty.is_disjoint(&full));
        assert!(empty <= full && empty == $set::default());

        let mut set = $set::<K>::new();
        let mut model = BTreeSet::new();
        let mut other = $set::<K>::new();
        let mut other_model = BTreeSet::new();
        for step in 0..$steps {
            let index = steps.below(length);
            let key = K::from_usize(index);
            match steps.below(4) {
                0 | 1 => assert_eq!(set.insert(key), model.insert(index), "insert {index}"),
                2 => assert_eq!(set.remove(&key), model.remove(&index), "remove {index}"),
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
            if step % $every != 0 {
                continue;
            }
            assert_eq!(members(&set), model, "step {step}");
            assert_eq!(set.iter().len(), model.len());
            assert_eq!(format!("{set:?}"), printed(&model));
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
        }
    }};
}

/// Inline and heap sets of small key types, and heap sets of large ones,
/// against `BTreeSet`s of the same indices.
pub fn sets_behave_like_btree_sets() {
    check_like_btree_sets!(Set, Light, 200, 2);
    check_like_btree_sets!(Set, bool, 50, 2);
    check_like_btree_sets!(Set, u8, 2000, 8);
    check_like_btree_sets!(Set, Hand, 400, 2);
    check_like_btree_sets!(Set, Option<[bool; 7]>, 1000, 8);
    check_like_btree_sets!(HeapSet, Light, 200, 2);
    check_like_btree_sets!(HeapSet, Slot<u8>, 2000, 16);
    // The complement of a set of `char` holds a million keys.
    check_like_btree_sets!(HeapSet, char, 1000, 499);

    // A key type without values: the only set is empty and full at once.
    type Never = std::convert::Infallible;
    assert!(Set::<Never>::full() == Set::new() && Set::<Never>::full().is_empty());
    assert!(HeapSet::<Never>::full() == HeapSet::new() && (!&HeapSet::<Never>::new()).is_empty());
    assert_eq!(HeapSet::<Never>::new().iter().count(), 0);
}
