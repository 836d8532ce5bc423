//! `from_usize` of derived types against a hand-written exact `match` with
//! one arm per value, and a table's iteration that reads the key against a
//! hand-written loop that produces the same keys in order, and the same
//! iteration over a table keyed by the hand-written type.
//! `from_usize.sh` writes the shapes (`from_usize_shapes.py`: each
//! type derived and by hand), builds this with optimisations and runs it.
//!
//! Every case is a function of its own, kept out of line, whose inputs
//! pass through `black_box` and whose every result is handed to
//! `black_box`, so that neither side can fold a lookup away or skip one.
//! The derived and the hand-written form alternate sample by sample; each
//! figure is the median of the samples, in nanoseconds per value.

use quillon::{Enum, EnumArray, Table};
use std::hint::black_box;
use std::time::Instant;

include!(env!("QUILLON_FROM_USIZE_SHAPES"));

/// Indices per sample of the shuffled lookups: more than a branch
/// predictor learns, few enough to stay in the L2 cache.
const LOOKUPS: usize = 1 << 16;

/// `K::from_usize` of every index of `indices`.
#[inline(never)]
fn from_indices<K: Enum>(indices: &[u32]) {
    for &index in indices {
        black_box(K::from_usize(index as usize));
    }
}

/// `K::from_usize` of every index, in order.
#[inline(never)]
fn from_in_order<K: Enum>(length: usize) {
    for index in 0..length {
        black_box(K::from_usize(index));
    }
}

/// The sum of the table's values, each key handed to `black_box`.
#[inline(never)]
fn table_keys<K: EnumArray<u32>>(table: &Table<K, u32>) -> u64 {
    let mut sum = 0;
    for (key, value) in table {
        black_box(key);
        sum += u64::from(*value);
    }
    sum
}

/// A deterministic generator of indices.
struct Steps(u64);

impl Steps {
    fn next(&mut self) -> u64 {
        self.0 = self
            .0
            .wrapping_mul(6_364_136_223_846_793_005)
            .wrapping_add(1_442_695_040_888_963_407);
        self.0 >> 33
    }
}

/// Nanoseconds per value of `form`, which handles `values` values, run
/// `reps` times.
fn sample(reps: usize, values: usize, form: &dyn Fn()) -> f64 {
    let start = Instant::now();
    for _ in 0..reps {
        form();
    }
    start.elapsed().as_nanos() as f64 / (reps * values) as f64
}

/// The medians of `samples` samples of each of `forms`, taken in turn.
fn measure(samples: usize, values: usize, forms: &[&dyn Fn()]) -> Vec<f64> {
    let start = Instant::now();
    let mut reps = 1;
    while start.elapsed().as_micros() < 500 {
        (forms[0])();
        reps += 1;
    }
    let mut times = vec![Vec::new(); forms.len()];
    for round in 0..samples {
        for offset in 0..forms.len() {
            let form = (round + offset) % forms.len();
            times[form].push(sample(reps, values, forms[form]));
        }
    }
    times
        .into_iter()
        .map(|mut times| {
            times.sort_by(f64::total_cmp);
            times[times.len() / 2]
        })
        .collect()
}

fn row(shape: &str, length: usize, case: &str, figures: &[f64]) {
    println!(
        "{:<6} {:>6} {:<28} {:>8.2} {:>8.2} {:>6.2}",
        shape,
        length,
        case,
        figures[0],
        figures[1],
        figures[0] / figures[1]
    );
}

fn main() {
    let samples = std::env::args()
        .nth(1)
        .map_or(31, |count| count.parse().expect("a number of samples"));
    println!(
        "nanoseconds per value, median of {samples} interleaved samples; ratio = derived / hand \
         (for \"keyed by the match\", the table keyed by the hand-written impl / the hand loop)"
    );
    println!(
        "{:<6} {:>6} {:<28} {:>8} {:>8} {:>6}",
        "shape", "values", "case", "derived", "hand", "ratio"
    );
    let mut steps = Steps(0x5eed);
    macro_rules! run {
        ($name:expr, $ty:ident, $keys:ident) => {{
            let length = <derived::$ty as Enum>::LENGTH;
            assert_eq!(length, <hand::$ty as Enum>::LENGTH);
            let indices: Vec<u32> = (0..LOOKUPS)
                .map(|_| (steps.next() % length as u64) as u32)
                .collect();
            let figures = measure(
                samples,
                LOOKUPS,
                &[
                    &|| from_indices::<derived::$ty>(black_box(&indices)),
                    &|| from_indices::<hand::$ty>(black_box(&indices)),
                ],
            );
            row($name, length, "from_usize, shuffled", &figures);
            let figures = measure(
                samples,
                length,
                &[
                    &|| from_in_order::<derived::$ty>(black_box(length)),
                    &|| from_in_order::<hand::$ty>(black_box(length)),
                ],
            );
            row($name, length, "from_usize, in order", &figures);
            let table: Table<derived::$ty, u32> =
                Table::from_fn(|key: derived::$ty| key.into_usize() as u32);
            let array: [u32; <derived::$ty as Enum>::LENGTH] =
                table.as_slice().try_into().expect("the table's length");
            // The loop a user writes for the same keys, against both tables.
            let hand_loop = || {
                let mut sum = 0u64;
                derived::$keys(black_box(&array), |key, value| {
                    black_box(key);
                    sum += u64::from(value);
                });
                black_box(sum);
            };
            let figures = measure(
                samples,
                length,
                &[
                    &|| {
                        black_box(table_keys(black_box(&table)));
                    },
                    &hand_loop,
                ],
            );
            row($name, length, "for (k, v) in &table", &figures);
            // The same iteration over a table keyed by the hand-written
            // impl: the loop's floor while it calls `from_usize` for every
            // index, whatever the derive writes.
            let hand_table: Table<hand::$ty, u32> =
                Table::from_fn(|key: hand::$ty| key.into_usize() as u32);
            let figures = measure(
                samples,
                length,
                &[
                    &|| {
                        black_box(table_keys(black_box(&hand_table)));
                    },
                    &hand_loop,
                ],
            );
            row($name, length, "same, keyed by the match", &figures);
        }};
    }
    for_each_shape!(run);
}
