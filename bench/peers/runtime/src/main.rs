//! quillon's `Set<K>` against enumset's `EnumSet<K>` and a bitflags type of
//! the same flags, and `from_usize`/`into_usize` of unit enums against
//! num_enum's conversions and strum's `from_repr`, in a release build.
//!
//! Each case runs one loop over 1,024 sets or values (all in the L1 cache)
//! in a function of its own, repeated so that a sample takes about half a
//! millisecond; the forms of a case alternate, sample by sample, and each
//! figure is the median of 31 samples, in nanoseconds per set or value.
//! `--smoke` takes three samples of one repetition each: it shows that the
//! benchmark runs, and its figures mean nothing.

mod harness;
mod keys;

use enumset::EnumSet;
use harness::{count, fold, insert, sum, Bench, Steps, ITEMS};
use keys::*;
use quillon::{Enum, Set};
use std::mem::size_of;

/// Every operation on the three sets of one key, built from the same masks:
/// folds of the operators, queries of pairs, iteration, and contains and
/// insert of one key per set.
macro_rules! sets {
    ($bench:expr, $length:expr, $quillon:ty, $enumset:ty, $flags:ty, $bits:ty) => {{
        let length: usize = $length;
        let mut steps = Steps(0x5eed + length as u64);
        let full = u128::MAX >> (128 - length);
        let mut masks: Vec<u128> = (0..ITEMS).map(|_| steps.mask(length)).collect();
        // Some empty and full sets, so that the queries answer both ways.
        for i in (0..ITEMS).step_by(7) {
            masks[i] = if i % 2 == 0 { 0 } else { full };
        }
        // Each set's partner differs from it in one key.
        let others: Vec<u128> = masks
            .iter()
            .map(|&m| m ^ 1 << (steps.next() as usize % length))
            .collect();
        let indices: Vec<usize> = (0..ITEMS).map(|_| steps.next() as usize % length).collect();

        let quillon = |masks: &[u128]| -> Vec<Set<$quillon>> {
            masks.iter().map(|&m| Set::from_u128(m).unwrap()).collect()
        };
        let enumset = |masks: &[u128]| -> Vec<EnumSet<$enumset>> {
            masks.iter().map(|&m| EnumSet::from_u128(m)).collect()
        };
        let flags = |masks: &[u128]| -> Vec<$flags> {
            masks
                .iter()
                .map(|&m| <$flags>::from_bits_retain(m as $bits))
                .collect()
        };
        let (q, e, f) = (quillon(&masks), enumset(&masks), flags(&masks));
        let (qo, eo, fo) = (quillon(&others), enumset(&others), flags(&others));
        let qk: Vec<$quillon> = indices.iter().map(|&i| <$quillon>::from_usize(i)).collect();
        let ek: Vec<$enumset> = indices
            .iter()
            .map(|&i| {
                EnumSet::<$enumset>::from_u128(1 << i)
                    .iter()
                    .next()
                    .unwrap()
            })
            .collect();
        let fk: Vec<$flags> = indices
            .iter()
            .map(|&i| <$flags>::from_bits_retain(1 << i))
            .collect();
        let (mut qm, mut em, mut fm) = (q.clone(), e.clone(), f.clone());

        println!("sets of a key of {length} values: ns per set; ratio = quillon / peer\n");
        println!(
            "| operation | quillon Set | enumset EnumSet | bitflags | Set/EnumSet | Set/bitflags |"
        );
        println!("|---|---|---|---|---|---|");
        $bench.row(
            "contains",
            &mut [
                &mut || count(&q, &qk, |s, k| s.contains(k) as u64),
                &mut || count(&e, &ek, |s, k| s.contains(*k) as u64),
                &mut || count(&f, &fk, |s, k| s.contains(*k) as u64),
            ],
        );
        $bench.row(
            "insert",
            &mut [
                &mut || {
                    insert(&mut qm, &qk, |s, k| {
                        s.insert(k);
                    })
                },
                &mut || {
                    insert(&mut em, &ek, |s, k| {
                        s.insert(k);
                    })
                },
                &mut || insert(&mut fm, &fk, |s, k| s.insert(k)),
            ],
        );
        $bench.row(
            "fold of union",
            &mut [
                &mut || fold(&q, Set::new(), |a, b| a | b, |s| s.len() as u64),
                &mut || fold(&e, EnumSet::new(), |a, b| a | b, |s| s.len() as u64),
                &mut || {
                    fold(
                        &f,
                        <$flags>::empty(),
                        |a, b| a | b,
                        |s| u64::from(s.bits().count_ones()),
                    )
                },
            ],
        );
        $bench.row(
            "fold of intersection",
            &mut [
                &mut || fold(&q, Set::full(), |a, b| a & b, |s| s.len() as u64),
                &mut || fold(&e, EnumSet::all(), |a, b| a & b, |s| s.len() as u64),
                &mut || {
                    fold(
                        &f,
                        <$flags>::all(),
                        |a, b| a & b,
                        |s| u64::from(s.bits().count_ones()),
                    )
                },
            ],
        );
        $bench.row(
            "len",
            &mut [
                &mut || count(&q, &qo, |a, _| a.len() as u64),
                &mut || count(&e, &eo, |a, _| a.len() as u64),
                &mut || count(&f, &fo, |a, _| u64::from(a.bits().count_ones())),
            ],
        );
        $bench.row(
            "is_subset",
            &mut [
                &mut || count(&q, &qo, |a, b| a.is_subset(b) as u64),
                &mut || count(&e, &eo, |a, b| a.is_subset(*b) as u64),
                &mut || count(&f, &fo, |a, b| b.contains(*a) as u64),
            ],
        );
        $bench.row(
            "iterate (sum of indices)",
            &mut [
                &mut || {
                    count(&q, &qo, |a, _| {
                        a.iter().map(|k| k.into_usize() as u64).sum::<u64>()
                    })
                },
                &mut || count(&e, &eo, |a, _| a.iter().map(|k| k as u64).sum::<u64>()),
                &mut || {
                    count(&f, &fo, |a, _| {
                        a.iter()
                            .map(|flag| u64::from(flag.bits().trailing_zeros()))
                            .sum::<u64>()
                    })
                },
            ],
        );
        println!();
    }};
}

/// From an index to a value and back, for a unit enum that derives all
/// three crates' conversions: the same type for each. Each crate takes its
/// own index type: quillon a `usize`, the others the `u8` of the `repr`.
macro_rules! conversions {
    ($bench:expr, $enum:ty) => {{
        let length = <$enum>::LENGTH;
        let mut steps = Steps(0xc0de + length as u64);
        let indices: Vec<usize> = (0..ITEMS).map(|_| steps.next() as usize % length).collect();
        let bytes: Vec<u8> = indices.iter().map(|&i| i as u8).collect();
        // One index in five is past the last value.
        let wide: Vec<usize> = (0..ITEMS)
            .map(|_| steps.next() as usize % (length + length / 4))
            .collect();
        let wide_bytes: Vec<u8> = wide.iter().map(|&i| i as u8).collect();
        let values: Vec<$enum> = indices.iter().map(|&i| <$enum>::from_usize(i)).collect();

        println!("conversions of a unit enum of {length} variants: ns per value; ratio = quillon / peer\n");
        println!("| operation | quillon | num_enum | strum | quillon/num_enum | quillon/strum |");
        println!("|---|---|---|---|---|---|");
        $bench.row("from an index", &mut [
            &mut || sum(&indices, |&i| <$enum>::from_usize(i) as u8),
            &mut || sum(&bytes, |&b| <$enum>::try_from(b).unwrap() as u8),
            &mut || sum(&bytes, |&b| <$enum>::from_repr(b).unwrap() as u8),
        ]);
        $bench.row("try from an index (1 in 5 past the end)", &mut [
            &mut || sum(&wide, |&i| <$enum>::try_from_usize(i).map_or(7, |v| v as u8)),
            &mut || sum(&wide_bytes, |&b| <$enum>::try_from(b).map_or(7, |v| v as u8)),
            &mut || sum(&wide_bytes, |&b| <$enum>::from_repr(b).map_or(7, |v| v as u8)),
        ]);
        // strum has no conversion into the discriminant: its users cast.
        $bench.row("into an index", &mut [
            &mut || sum(&values, |&v| v.into_usize() as u8),
            &mut || sum(&values, |&v| u8::from(v)),
            &mut || sum(&values, |&v| v as u8),
        ]);
        println!();
    }};
}

fn main() {
    let smoke = std::env::args().any(|argument| argument == "--smoke");
    let bench = Bench::new(smoke);

    println!("size in bytes of a set of a key of N values\n");
    println!("| N | quillon Set | enumset EnumSet | bitflags |");
    println!("|---|---|---|---|");
    println!(
        "| 8 | {} | {} | {} |",
        size_of::<Set<Key8>>(),
        size_of::<EnumSet<EnumsetKey8>>(),
        size_of::<Flags8>()
    );
    println!(
        "| 40 | {} | {} | {} |",
        size_of::<Set<Key40>>(),
        size_of::<EnumSet<EnumsetKey40>>(),
        size_of::<Flags40>()
    );
    println!(
        "| 100 | {} | {} | {} |",
        size_of::<Set<Key100>>(),
        size_of::<EnumSet<EnumsetKey100>>(),
        size_of::<Flags100>()
    );
    println!();

    sets!(bench, 8, Key8, EnumsetKey8, Flags8, u8);
    sets!(bench, 40, Key40, EnumsetKey40, Flags40, u64);
    sets!(bench, 100, Key100, EnumsetKey100, Flags100, u128);
    conversions!(bench, Ten);
    conversions!(bench, TwoHundred);
}
