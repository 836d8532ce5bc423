//! Checks of the heap table and the large heap collections that run in the
//! test binaries and, built with optimisations, as a program of their own
//! (see the callers): each function panics at the first difference. The
//! sets' checks against `BTreeSet` are the runtime's own
//! (quillon/tests/support/set_checks.rs).

// Each caller uses a part of it.
#![allow(dead_code)]

// The key types and the sets' checks are the runtime's own.
#[path = "../../../../quillon/tests/support/set_checks.rs"]
pub mod set_checks;
pub use set_checks::{hash_of, Hand, Light, Slot};

use quillon::{heap_table, Enum, HeapSet, HeapTable, Table};
use std::fmt::Debug;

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
