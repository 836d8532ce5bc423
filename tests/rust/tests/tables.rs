//! Tables keyed by derived enums and structs and by the runtime's standard
//! types, generic code over `K: EnumArray<V>`, and the `table!` literal,
//! compiled by rustc and checked at run time.

#[macro_use]
#[path = "support/collections.rs"]
mod collections;

use collections::hash_of;
use quillon::{table, Array, Enum, EnumArray, Table};
use std::cmp::Ordering;
use std::convert::Infallible;
use std::fmt::Debug;
use std::mem::size_of;

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
enum Suit {
    Clubs,
    Diamonds,
    Hearts,
    Spades,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
enum Face {
    Blank,
    Pip(bool),
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
enum Side {
    North,
    South,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Hand {
    seat: Side,
    dealer: bool,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Only;

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
enum Never {}

/// `exercise_table!` for an inline table keyed by `K`.
fn exercise<K>() -> String
where
    K: EnumArray<usize> + EnumArray<String> + Copy + Debug + PartialEq,
{
    exercise_table!(Table, K)
}

/// A key type's name, the run of `exercise` for it and what it prints.
type Case = (&'static str, fn() -> String, &'static str);

#[test]
fn tables_build_index_iterate_map_and_print() {
    let cases: [Case; 10] = [
        (
            "enum",
            exercise::<Suit>,
            "{Clubs: 0, Diamonds: 11, Hearts: 22, Spades: 33}",
        ),
        (
            "variant with a field",
            exercise::<Face>,
            "{Blank: 0, Pip(false): 11, Pip(true): 22}",
        ),
        (
            "struct",
            exercise::<Hand>,
            "{Hand { seat: North, dealer: false }: 0, Hand { seat: South, dealer: false }: 11, \
             Hand { seat: North, dealer: true }: 22, Hand { seat: South, dealer: true }: 33}",
        ),
        ("unit struct", exercise::<Only>, "{Only: 0}"),
        ("enum without variants", exercise::<Never>, "{}"),
        ("bool", exercise::<bool>, "{false: 0, true: 11}"),
        ("()", exercise::<()>, "{(): 0}"),
        (
            "Ordering",
            exercise::<Ordering>,
            "{Less: 0, Equal: 11, Greater: 22}",
        ),
        ("Infallible", exercise::<Infallible>, "{}"),
        (
            "Option of a struct in a derived key",
            exercise::<Wrapped>,
            "{Wrapped(None): 0, Wrapped(Some(Only)): 11}",
        ),
    ];
    for (name, exercise, printed) in cases {
        assert_eq!(exercise(), printed, "{name}");
    }
    assert!(exercise::<u8>().starts_with("{0: 0, 1: 11, 2: 22, "));
    assert!(exercise::<i8>().starts_with("{-128: 0, -127: 11, "));
    assert!(exercise::<i8>().ends_with(", 127: 2805}"));
}

#[derive(Enum, Clone, Copy, Debug, PartialEq)]
struct Wrapped(Option<Only>);

#[test]
fn large_key_types_give_large_tables() {
    let table = Table::from_fn(|key: u16| key.count_ones() as u8);
    assert_eq!(table.len(), 65536);
    assert_eq!(table[u16::MAX], 16);
    let signs = Table::from_fn(|key: i16| key.signum());
    assert_eq!(signs.values().filter(|&&sign| sign < 0).count(), 32768);
    assert_eq!(size_of::<Table<char, bool>>(), 1_112_064);
    // A million entries overflow a test thread's stack in a debug build.
    let (q, seven, max, letters) = std::thread::Builder::new()
        .stack_size(64 << 20)
        .spawn(|| {
            let table = Table::from_fn(|key: char| key.is_alphabetic());
            let letters = table.values().filter(|&&letter| letter).count();
            (table['q'], table['7'], table[char::MAX], letters)
        })
        .unwrap()
        .join()
        .unwrap();
    assert!(q && !seven && !max);
    assert!(letters > 100_000, "{letters}");
}

#[test]
fn tables_compare_hash_and_copy_as_their_values() {
    let low: Table<Suit, u8> = Table::from_array([0, 1, 2, 3]);
    let high: Table<Suit, u8> = table! { Suit::Clubs => 1, _ => 0 };
    assert!(low < high);
    assert!(high >= low);
    assert_eq!(low.cmp(&high), Ordering::Less);
    assert_eq!(low.partial_cmp(&low), Some(Ordering::Equal));
    assert_eq!(low, Table::from_fn(|suit: Suit| suit.into_usize() as u8));
    assert_ne!(low, high);
    assert_eq!(hash_of(&low), hash_of(&[0u8, 1, 2, 3][..]));

    let copy = low;
    assert_eq!(copy.into_array(), [0, 1, 2, 3]);
    assert_eq!(low.as_slice(), [0, 1, 2, 3]);
    let owned: Table<Suit, String> = Table::default();
    assert_eq!(owned.clone(), owned);
    assert_eq!(Table::<Never, String>::default().len(), 0);
}

/// A table a user writes over `K`'s array, as in the README.
struct Counts<K: EnumArray<u32>> {
    array: K::Array,
}

impl<K: EnumArray<u32>> Counts<K> {
    fn new() -> Self {
        Counts {
            array: K::Array::from_fn(|_| 0),
        }
    }

    fn add(&mut self, key: K) {
        self.array.as_mut_slice()[key.into_usize()] += 1;
    }

    fn total(&self) -> u32 {
        self.array.iter().sum()
    }

    fn shares(self) -> <K as EnumArray<f64>>::Array
    where
        K: EnumArray<f64>,
    {
        let total = f64::from(self.total());
        self.array.map_to(|count| f64::from(count) / total)
    }
}

/// How often each key occurs, as a `Table`.
fn histogram<K: EnumArray<u32>>(keys: impl IntoIterator<Item = K>) -> Table<K, u32> {
    let mut counts = Table::default();
    for key in keys {
        counts[key] += 1;
    }
    counts
}

/// The keys, in index order, whose value is the largest; uses the table's
/// impls with no bound on `K::Array`.
fn most<K: EnumArray<V>, V: Ord + Clone>(table: &Table<K, V>) -> Vec<K> {
    let copy = table.clone();
    assert!(copy == *table);
    let Some(top) = copy.values().max().cloned() else {
        return Vec::new();
    };
    copy.into_iter()
        .filter(|(_, value)| *value == top)
        .map(|(key, _)| key)
        .collect()
}

#[test]
fn generic_code_builds_reads_and_maps_the_array() {
    let mut counts = Counts::<Suit>::new();
    for suit in [Suit::Hearts, Suit::Clubs, Suit::Hearts, Suit::Hearts] {
        counts.add(suit);
    }
    assert_eq!(counts.array, [1, 0, 3, 0]);
    assert_eq!(counts.total(), 4);
    assert_eq!(counts.array.into_iter().rev().len(), 4);
    assert_eq!(counts.shares(), [0.25, 0.0, 0.75, 0.0]);

    let hands = histogram(Hand::values().chain([Hand {
        seat: Side::South,
        dealer: true,
    }]));
    assert_eq!(hands.as_slice(), [1, 1, 1, 2]);
    assert_eq!(
        most(&hands),
        [Hand {
            seat: Side::South,
            dealer: true
        }]
    );
    assert_eq!(most(&histogram([true, false])), [false, true]);
    assert!(most(&Table::<Never, u8>::default()).is_empty());
}

#[test]
fn literals_take_every_key_once_in_any_order() {
    let wait: Table<Suit, u32> = table! {
        Suit::Spades => 4,
        Suit::Clubs => 1,
        Suit::Hearts => 3,
        Suit::Diamonds => 2,
    };
    assert_eq!(wait.as_slice(), [1, 2, 3, 4]);

    let score = table! {
        Hand { seat: Side::North, dealer: true } => 'a',
        Hand { seat: Side::South, .. } => 'b',
        Hand { seat: Side::North, dealer: false } => 'c',
    };
    assert_eq!(score.as_slice(), ['c', 'b', 'a', 'b']);

    // Overlapping patterns that each still match a new key: the first wins.
    let overlap = table! {
        Hand { seat: Side::North, .. } => 1,
        Hand { dealer: true, .. } => 2,
        _ => 0,
    };
    assert_eq!(overlap.as_slice(), [1, 0, 1, 2]);

    let faces = table! { Face::Pip(true) => 2, Face::Pip(false) => 1, Face::Blank => 0 };
    assert_eq!(faces.into_array(), [0, 1, 2]);
    assert_eq!(
        table! { true => "yes", false => "no" }.as_slice(),
        ["no", "yes"]
    );
    let digits: Table<u8, bool> = table! { b'0'..=b'9' => true, _ => false };
    assert_eq!(digits.values().filter(|&&digit| digit).count(), 10);
    let none: Table<Never, u8> = table! {};
    assert!(none.is_empty());
}

#[test]
fn a_literal_evaluates_each_value_once_per_key_in_index_order() {
    let value = 7;
    let mut calls = Vec::new();
    let table: Table<Suit, usize> = table! {
        Suit::Hearts => value,
        _ => {
            calls.push(calls.len());
            calls.len() * 10
        },
    };
    assert_eq!(table.as_slice(), [10, 20, 7, 30]);
    assert_eq!(calls, [0, 1, 2]);
}

#[test]
fn heap_tables_take_any_key() {
    collections::heap_tables_take_any_key();
}

#[test]
fn large_heap_collections_build_in_a_small_stack() {
    collections::large_heap_collections_build_in_a_small_stack();
}

#[test]
fn tables_index_and_get_by_reference() {
    let mut table = Table::from_fn(|hand: Hand| hand.into_usize());
    let key = Hand {
        seat: Side::South,
        dealer: true,
    };
    assert_eq!(table[&key], 3);
    assert_eq!(table.get(&key), Some(&3));
    table[&key] += 1;
    *table.get_mut(&key).unwrap() += 1;
    assert_eq!(table[key], 5);
}

#[test]
fn tables_extend_and_swap_by_key() {
    let mut table: Table<Hand, u32> = Table::default();
    let north = Hand {
        seat: Side::North,
        dealer: true,
    };
    let south = Hand {
        seat: Side::South,
        dealer: false,
    };
    // A key given twice keeps its last value; the others keep theirs.
    table.extend([(north, 1), (south, 2), (north, 3)]);
    table.extend(std::iter::empty());
    assert_eq!(table.as_slice(), [0, 2, 3, 0]);
    table.swap(north, south);
    assert_eq!(table.as_slice(), [0, 3, 2, 0]);
    table.swap(south, south);
    assert_eq!(table.as_slice(), [0, 3, 2, 0]);

    let mut heap: quillon::HeapTable<Option<Suit>, char> = quillon::HeapTable::from_fn(|_| '.');
    heap.extend([(None, 'n'), (Some(Suit::Spades), 's'), (None, 'm')]);
    assert_eq!(heap.as_slice(), ['m', '.', '.', '.', 's']);
    heap.swap(None, Some(Suit::Clubs));
    heap.swap(Some(Suit::Spades), Some(Suit::Hearts));
    assert_eq!(heap.as_slice(), ['.', 'm', '.', 's', '.']);
    let mut none: Table<Never, u8> = Table::default();
    none.extend(std::iter::empty());
    assert!(none.is_empty());
}
