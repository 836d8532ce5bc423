//! The runtime's `serde` feature through serde_json and bincode: tables as
//! maps, sets as sequences, the compact forms of `quillon::serde`, and each
//! error a reader can meet, with the message it gives.

use quillon::{Enum, EnumArray, HeapSet, HeapTable, Set, SetKey, Table};
use serde::de::DeserializeOwned;
use serde::{Deserialize, Serialize, Serializer};
use std::collections::{BTreeMap, BTreeSet};
use std::fmt::Debug;

#[derive(Enum, Clone, Copy, Debug, PartialEq, Eq, PartialOrd, Ord, Serialize, Deserialize)]
enum Suit {
    Clubs,
    Diamonds,
    Hearts,
    Spades,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq, Serialize, Deserialize)]
enum Card {
    Joker,
    Face { suit: Suit, high: bool },
    Pip(Suit),
}

#[derive(Enum, Clone, Copy, Debug, PartialEq, Serialize, Deserialize)]
struct Seat {
    card: Card,
    face_up: bool,
}

#[derive(Enum, Clone, Copy, Debug, PartialEq, Serialize, Deserialize)]
enum Never {}

/// A map in the order of its entries, repeated keys included: what a
/// writer other than the table's own may produce.
struct Entries<K, V>(Vec<(K, V)>);

impl<K: Serialize, V: Serialize> Serialize for Entries<K, V> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        serializer.collect_map(self.0.iter().map(|(key, value)| (key, value)))
    }
}

fn json<T: Serialize>(value: &T) -> String {
    serde_json::to_string(value).expect("serializes to JSON")
}

/// The message of the error `text` gives as a `T`, without serde_json's
/// position.
fn json_error<T: DeserializeOwned + Debug>(text: &str) -> String {
    let message = serde_json::from_str::<T>(text).expect_err(text).to_string();
    match message.find(" at line ") {
        Some(end) => message[..end].to_string(),
        None => message,
    }
}

fn binary<T: Serialize>(value: &T) -> Vec<u8> {
    bincode::serialize(value).expect("serializes to bincode")
}

fn binary_error<T: DeserializeOwned + Debug>(bytes: &[u8]) -> String {
    bincode::deserialize::<T>(bytes)
        .expect_err("a binary error")
        .to_string()
}

/// Writes `value` in both formats (JSON where `in_json`), checks that it
/// reads back the same, and gives its JSON, or `""`.
fn round_trip<T>(value: &T, in_json: bool) -> String
where
    T: Serialize + DeserializeOwned + PartialEq + Debug,
{
    let bytes = binary(value);
    assert_eq!(&bincode::deserialize::<T>(&bytes).unwrap(), value);
    if !in_json {
        return String::new();
    }
    let text = json(value);
    assert_eq!(&serde_json::from_str::<T>(&text).unwrap(), value, "{text}");
    text
}

/// A table's entries in a `BTreeMap`.
fn btree_of<'a, K: Ord, V>(entries: impl Iterator<Item = (K, &'a V)>) -> BTreeMap<K, &'a V> {
    entries.collect()
}

#[test]
fn a_table_is_a_map_from_each_key_in_index_order_as_a_btree_map() {
    let mut tricks: Table<Suit, u8> = Table::default();
    tricks[Suit::Clubs] = 7;
    tricks[Suit::Hearts] = 2;
    let text = round_trip(&tricks, true);
    assert_eq!(text, r#"{"Clubs":7,"Diamonds":0,"Hearts":2,"Spades":0}"#);
    assert_eq!(round_trip(&HeapTable::from(tricks), true), text);
    assert_eq!(json(&btree_of(tricks.iter())), text);

    // Where the keys' `Ord` follows their index, the bytes are a
    // `BTreeMap`'s.
    let by_byte = Table::from_fn(|key: u8| key.wrapping_mul(3));
    round_trip(&by_byte, true);
    assert_eq!(binary(&by_byte), binary(&btree_of(by_byte.iter())));
    let trumps = HeapTable::from_fn(|key: Option<Suit>| key.map_or(0, |suit| suit as u16 + 10));
    round_trip(&trumps, false);
    assert_eq!(binary(&trumps), binary(&btree_of(trumps.iter())));

    // Read from any order.
    let shuffled: Table<Suit, u8> =
        serde_json::from_str(r#"{"Spades":0,"Hearts":2,"Clubs":7,"Diamonds":0}"#).unwrap();
    assert_eq!(shuffled, tricks);
}

#[test]
fn tables_keyed_by_fielded_enums_structs_options_and_tuples_round_trip() {
    round_trip(
        &Table::from_fn(|card: Card| card.into_usize() as u16 * 7),
        false,
    );
    round_trip(&HeapTable::from_fn(|card: Card| format!("{card:?}")), false);
    round_trip(&Table::from_fn(|seat: Seat| seat.face_up), false);
    round_trip(
        &HeapTable::from_fn(|key: Option<Card>| key.is_none()),
        false,
    );
    round_trip(
        &HeapTable::from_fn(|(suit, up): (Suit, bool)| (suit as u8, up)),
        false,
    );
    round_trip(
        &HeapTable::from_fn(|key: [bool; 3]| key.iter().filter(|&&b| b).count()),
        false,
    );
    // A key type without values: the empty map.
    assert_eq!(round_trip(&Table::<Never, u8>::default(), true), "{}");
}

/// Each way a map can fail to be a table of `Suit`, in JSON, and the
/// message it gives for both tables.
const SUIT_MAP_ERRORS: &[(&str, &str)] = &[
    (
        r#"{"Clubs":1,"Diamonds":2,"Spades":4}"#,
        "missing key `Hearts`",
    ),
    ("{}", "missing key `Clubs`"),
    (
        r#"{"Hearts":1,"Clubs":1,"Hearts":2,"Diamonds":3,"Spades":4}"#,
        "duplicate key `Hearts`",
    ),
    (
        r#"{"Clubs":1,"Joker":1}"#,
        "unknown variant `Joker`, expected one of `Clubs`, `Diamonds`, `Hearts`, `Spades`",
    ),
    (
        "[1,2,3,4]",
        "invalid type: sequence, expected a map with a value for each of the 4 keys",
    ),
];

#[test]
fn a_missing_repeated_or_unknown_key_is_an_error_naming_it() {
    for &(text, message) in SUIT_MAP_ERRORS {
        assert_eq!(json_error::<Table<Suit, u8>>(text), message, "{text}");
        assert_eq!(json_error::<HeapTable<Suit, u8>>(text), message, "{text}");
    }

    // Fielded keys, through the binary format, named by their `Debug` form.
    let entries = |keys: &[Card]| binary(&Entries(keys.iter().map(|&key| (key, 1u8)).collect()));
    let mut every: Vec<Card> = Card::values().collect();
    every.retain(|&card| card != Card::Pip(Suit::Hearts));
    let missing = entries(&every);
    every.push(Card::Face {
        suit: Suit::Spades,
        high: true,
    });
    let repeated = entries(&every);
    for (bytes, message) in [
        (&missing, "missing key `Pip(Hearts)`"),
        (
            &repeated,
            "duplicate key `Face { suit: Spades, high: true }`",
        ),
    ] {
        assert_eq!(binary_error::<Table<Card, u8>>(bytes), message);
        assert_eq!(binary_error::<HeapTable<Card, u8>>(bytes), message);
    }
    let tuples = binary(&Entries(vec![
        ((Suit::Hearts, true), 1u8),
        ((Suit::Hearts, true), 2),
    ]));
    assert_eq!(
        binary_error::<HeapTable<(Suit, bool), u8>>(&tuples),
        "duplicate key `(Hearts, true)`"
    );
    let options = binary(&Entries(vec![(None::<Suit>, 1u8)]));
    assert_eq!(
        binary_error::<HeapTable<Option<Suit>, u8>>(&options),
        "missing key `Some(Clubs)`"
    );
    // A key that is not a value of `Card`: `Spades`, variant 3, read as a
    // `Card`, which has three.
    let unknown = binary(&Entries(vec![(Suit::Spades, 1u8)]));
    assert_eq!(
        binary_error::<Table<Card, u8>>(&unknown),
        "invalid value: integer `3`, expected variant index 0 <= i < 3"
    );
}

#[test]
fn a_set_is_the_sequence_of_its_members_in_index_order_as_a_btree_set() {
    let red: Set<Suit> = [Suit::Hearts, Suit::Diamonds].into_iter().collect();
    let text = round_trip(&red, true);
    assert_eq!(text, r#"["Diamonds","Hearts"]"#);
    assert_eq!(round_trip(&HeapSet::from(red), true), text);
    assert_eq!(json(&red.iter().collect::<BTreeSet<_>>()), text);
    assert_eq!(round_trip(&Set::<Suit>::new(), true), "[]");

    // Repeated members are accepted, in any order, as `BTreeSet` takes them.
    let read: Set<Suit> = serde_json::from_str(r#"["Hearts","Diamonds","Hearts"]"#).unwrap();
    assert_eq!(read, red);
    let read: HeapSet<Suit> = serde_json::from_str(r#"["Hearts","Diamonds","Hearts"]"#).unwrap();
    assert!(read.iter().eq(red.iter()));

    // Every shape of key, the inline set of the most values included.
    round_trip(&Set::<u8>::full(), true);
    round_trip(
        &[Card::Joker, Card::Pip(Suit::Spades)]
            .into_iter()
            .collect::<Set<Card>>(),
        true,
    );
    round_trip(&Set::<Seat>::full(), true);
    round_trip(
        &[None, Some(Card::Joker)]
            .into_iter()
            .collect::<Set<Option<Card>>>(),
        true,
    );
    round_trip(&"quire".chars().collect::<HeapSet<char>>(), true);
    round_trip(
        &[(Suit::Clubs, true)]
            .into_iter()
            .collect::<HeapSet<(Suit, bool)>>(),
        true,
    );
    round_trip(&HeapSet::<u16>::full(), false);

    for (text, message) in [
        (
            r#"["Hearts","Joker"]"#,
            "unknown variant `Joker`, expected one of `Clubs`, `Diamonds`, `Hearts`, `Spades`",
        ),
        (
            r#"{"Hearts":1}"#,
            "invalid type: map, expected a sequence of keys",
        ),
    ] {
        assert_eq!(json_error::<Set<Suit>>(text), message);
        assert_eq!(json_error::<HeapSet<Suit>>(text), message);
    }
}

/// A key whose hand-written `Enum` impl gives its raw byte as its index,
/// 4 and more included, past its `LENGTH` of 4.
#[derive(Clone, Copy, Debug, PartialEq, Serialize, Deserialize)]
struct Unchecked(u8);

impl Enum for Unchecked {
    const LENGTH: usize = 4;
    fn from_usize(value: usize) -> Self {
        Unchecked(value as u8)
    }
    fn into_usize(self) -> usize {
        usize::from(self.0)
    }
}

impl<V> EnumArray<V> for Unchecked {
    type Array = [V; 4];
}

#[test]
fn a_key_whose_index_is_past_length_is_an_error_not_a_bit() {
    let message = "a key's index 9 is not below the key type's `LENGTH`, 4";
    // The inline set reads its members through the same code as the heap
    // set, which needs no `SetKey` impl.
    assert_eq!(json_error::<HeapSet<Unchecked>>("[1,9]"), message);
    let past = binary(&Entries(vec![(Unchecked(9), 1u8)]));
    assert_eq!(binary_error::<Table<Unchecked, u8>>(&past), message);
    assert_eq!(binary_error::<HeapTable<Unchecked, u8>>(&past), message);
}

#[test]
fn a_length_prefix_allocates_nothing_before_its_data() {
    // The largest length a map or sequence can announce, and one entry.
    let mut map = u64::MAX.to_le_bytes().to_vec();
    map.extend(binary(&(Some(Suit::Hearts), 1u8)));
    let eof = "io error: unexpected end of file";
    assert_eq!(binary_error::<HeapTable<Option<Suit>, u8>>(&map), eof);
    assert_eq!(binary_error::<Table<Suit, u64>>(&map[..9]), eof);
    let mut seq = u64::MAX.to_le_bytes().to_vec();
    seq.extend(binary(&'q'));
    assert_eq!(binary_error::<HeapSet<char>>(&seq), eof);
    assert_eq!(binary_error::<Set<u8>>(&seq[..9]), eof);
    #[derive(Debug, PartialEq, Serialize, Deserialize)]
    struct Values(#[serde(with = "quillon::serde::table_values")] HeapTable<char, u8>);
    assert_eq!(binary_error::<Values>(&seq[..9]), eof);
    round_trip(&Values(HeapTable::from_fn(|key: char| key as u8)), false);
}

/// The four types in one user type, as serde's derive writes it.
#[derive(Debug, PartialEq, Serialize, Deserialize)]
struct Game {
    tricks: Table<Suit, u8>,
    names: HeapTable<Suit, String>,
    trumps: Set<Suit>,
    seen: HeapSet<Seat>,
}

#[test]
fn a_struct_holding_all_four_round_trips() {
    let game = Game {
        tricks: Table::from_array([7, 0, 2, 0]),
        names: HeapTable::from_fn(|suit: Suit| format!("{suit:?}").to_lowercase()),
        trumps: [Suit::Spades].into_iter().collect(),
        seen: [Seat {
            card: Card::Pip(Suit::Clubs),
            face_up: true,
        }]
        .into_iter()
        .collect(),
    };
    assert_eq!(
        round_trip(&game, true),
        concat!(
            r#"{"tricks":{"Clubs":7,"Diamonds":0,"Hearts":2,"Spades":0},"#,
            r#""names":{"Clubs":"clubs","Diamonds":"diamonds","Hearts":"hearts","Spades":"spades"},"#,
            r#""trumps":["Spades"],"#,
            r#""seen":[{"card":{"Pip":"Clubs"},"face_up":true}]}"#
        )
    );
}

/// The compact forms, on fields keyed by types JSON's maps cannot take.
#[derive(Debug, PartialEq, Serialize, Deserialize)]
struct Compact {
    #[serde(with = "quillon::serde::table_values")]
    by_card: Table<Card, u8>,
    #[serde(with = "quillon::serde::table_values")]
    by_pair: HeapTable<(Suit, bool), char>,
    #[serde(with = "quillon::serde::set_bits")]
    played: Set<Card>,
    #[serde(with = "quillon::serde::set_bits")]
    wide: Set<Option<[bool; 6]>>,
}

#[test]
fn the_compact_forms_are_the_values_in_index_order_and_the_bits() {
    let compact = Compact {
        by_card: Table::from_fn(|card: Card| card.into_usize() as u8),
        by_pair: HeapTable::from_fn(|(suit, up): (Suit, bool)| {
            (b'a' + suit as u8 + if up { 4 } else { 0 }) as char
        }),
        played: [Card::Joker, Card::Pip(Suit::Spades)].into_iter().collect(),
        wide: [None, Some([true; 6])].into_iter().collect(),
    };
    assert_eq!(
        round_trip(&compact, true),
        concat!(
            r#"{"by_card":[0,1,2,3,4,5,6,7,8,9,10,11,12],"#,
            r#""by_pair":["a","b","c","d","e","f","g","h"],"#,
            r#""played":4097,"wide":18446744073709551617}"#
        )
    );
}

/// A set as its bits in a field of its own, for each width.
#[derive(Debug, PartialEq, Serialize, Deserialize)]
struct Bits<K: SetKey>(#[serde(with = "quillon::serde::set_bits")] Set<K>);

#[test]
fn the_bits_are_a_u64_up_to_64_values_and_a_u128_up_to_128() {
    // `u64::MAX` and `u128::MAX` themselves: the full sets of 64 and 128.
    assert_eq!(
        round_trip(&Bits(Set::<[bool; 6]>::full()), true),
        u64::MAX.to_string()
    );
    assert_eq!(
        binary(&Bits(Set::<[bool; 6]>::full())),
        u64::MAX.to_le_bytes()
    );
    assert_eq!(
        round_trip(&Bits(Set::<[bool; 7]>::full()), true),
        u128::MAX.to_string()
    );
    assert_eq!(
        binary(&Bits(Set::<[bool; 7]>::full())),
        u128::MAX.to_le_bytes()
    );
    assert_eq!(round_trip(&Bits(Set::<Suit>::new()), true), "0");

    assert_eq!(
        json_error::<Bits<Suit>>("17"),
        "bit 4 is set, but the key type has 4 values"
    );
    assert_eq!(
        json_error::<Bits<Option<[bool; 6]>>>(&(1u128 << 65 | 1).to_string()),
        "bit 65 is set, but the key type has 65 values"
    );
    assert_eq!(
        binary_error::<Bits<Card>>(&(1u64 << 63).to_le_bytes()),
        "bit 63 is set, but the key type has 13 values"
    );
    assert_eq!(
        json_error::<Bits<Suit>>("-1"),
        "invalid value: integer `-1`, expected u64"
    );
}

#[test]
fn the_values_form_takes_exactly_one_value_per_key() {
    #[derive(Debug, PartialEq, Serialize, Deserialize)]
    struct Values(#[serde(with = "quillon::serde::table_values")] Table<Suit, u8>);
    #[derive(Debug, PartialEq, Serialize, Deserialize)]
    struct HeapValues(#[serde(with = "quillon::serde::table_values")] HeapTable<Suit, u8>);

    assert_eq!(
        round_trip(&Values(Table::from_array([1, 2, 3, 4])), true),
        "[1,2,3,4]"
    );
    assert_eq!(
        round_trip(&HeapValues(HeapTable::from_fn(|_| 0)), true),
        "[0,0,0,0]"
    );
    for (text, message) in [
        ("[1,2,3]", "invalid length 3, expected a sequence of the 4 values in index order"),
        ("[]", "invalid length 0, expected a sequence of the 4 values in index order"),
        (
            "[1,2,3,4,5]",
            "invalid length, more than 4 values, expected a sequence of the 4 values in index order",
        ),
        (
            r#"{"Clubs":1}"#,
            "invalid type: map, expected a sequence of the 4 values in index order",
        ),
    ] {
        assert_eq!(json_error::<Values>(text), message, "{text}");
        assert_eq!(json_error::<HeapValues>(text), message, "{text}");
    }
    // The binary format's length prefix says 5: the fifth value is refused.
    let five = binary(&vec![1u8, 2, 3, 4, 5]);
    assert_eq!(
        binary_error::<Values>(&five),
        "invalid length, more than 4 values, expected a sequence of the 4 values in index order"
    );
}
