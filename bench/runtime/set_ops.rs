//! Whole-set operations of `Set` and `HeapSet` against the same work on a
//! hand-written mask: a `u64` for a key of 40 values, a `u128` for one of
//! 100. `set_ops.sh` builds it with optimisations and runs it.
//!
//! Each case folds or counts over 1,024 sets (all in the L1 cache), in a
//! function of its own, repeated so that a sample takes about half a
//! millisecond; the set and the mask forms of a case alternate, sample by
//! sample, and each figure is the median of the samples, in nanoseconds per
//! set.

use quillon::{Enum, HeapSet, Set};
use std::hash::{Hash, Hasher};
use std::hint::black_box;
use std::time::Instant;

// The keys of 5, 12 and 20 values are set_asm.rs's: their loops compile to
// their masks' own functions there.
#[allow(dead_code)]
mod set_keys;

use set_keys::{Forty, Hundred};

const SETS: usize = 1024;
const SAMPLES: usize = 31;

/// A hasher of a multiply and a rotate per word, so that the figure is the
/// cost of feeding the words rather than of SipHash.
#[derive(Default)]
struct Mix(u64);

impl Hasher for Mix {
    fn finish(&self) -> u64 {
        self.0
    }
    fn write(&mut self, bytes: &[u8]) {
        for &byte in bytes {
            self.write_u64(u64::from(byte));
        }
    }
    #[inline]
    fn write_u64(&mut self, word: u64) {
        self.0 = (self.0.rotate_left(5) ^ word).wrapping_mul(0x51_7c_c1_b7_27_22_0a_95);
    }
    #[inline]
    fn write_u128(&mut self, bits: u128) {
        self.write_u64(bits as u64);
        self.write_u64((bits >> 64) as u64);
    }
}

fn hash_of<T: Hash>(value: &T) -> u64 {
    let mut hasher = Mix::default();
    value.hash(&mut hasher);
    hasher.finish()
}

/// The order of `BTreeSet`s of the indices, on one mask, as a user would
/// write it: at the lowest index in one set only, the set that lacks it is
/// the lesser exactly when it holds nothing above that index.
macro_rules! mask_cmp {
    ($a:expr, $b:expr, $one:expr) => {{
        let (a, b) = ($a, $b);
        let differ = a ^ b;
        if differ == 0 {
            std::cmp::Ordering::Equal
        } else {
            let bit = differ.trailing_zeros();
            let (lacking, order) = if a >> bit & $one != 0 {
                (b, std::cmp::Ordering::Less)
            } else {
                (a, std::cmp::Ordering::Greater)
            };
            if lacking >> bit >> 1 != 0 {
                order
            } else {
                order.reverse()
            }
        }
    }};
}

/// A deterministic generator of masks.
struct Steps(u64);

impl Steps {
    fn next(&mut self) -> u64 {
        self.0 = self
            .0
            .wrapping_mul(6_364_136_223_846_793_005)
            .wrapping_add(1_442_695_040_888_963_407);
        self.0 ^ self.0 >> 29
    }
}

/// `step` folded over `items` from `init`, then `finish`: a function of
/// its own for each case, whose loop is the one timed.
#[inline(never)]
fn fold<S: Copy>(items: &[S], init: S, step: impl Fn(S, S) -> S, finish: impl Fn(S) -> u64) -> u64 {
    let mut acc = init;
    for &item in items {
        acc = step(acc, item);
    }
    finish(acc)
}

/// The sum of `query` over the pairs of `a` and `b`.
#[inline(never)]
fn count<S>(a: &[S], b: &[S], query: impl Fn(&S, &S) -> u64) -> u64 {
    a.iter()
        .zip(b)
        .fold(0u64, |total, (x, y)| total.wrapping_add(query(x, y)))
}

/// Nanoseconds per set of one run of `form` over the inputs, repeated
/// `reps` times.
fn sample(reps: usize, form: &dyn Fn() -> u64) -> f64 {
    let start = Instant::now();
    for _ in 0..reps {
        black_box(form());
    }
    start.elapsed().as_nanos() as f64 / (reps * SETS) as f64
}

/// The medians of the samples of `forms`, taken in turn.
fn measure(forms: &[&dyn Fn() -> u64]) -> Vec<f64> {
    let start = Instant::now();
    let mut reps = 1;
    while start.elapsed().as_micros() < 500 {
        black_box((forms[0])());
        reps += 1;
    }
    let mut samples = vec![Vec::new(); forms.len()];
    for round in 0..SAMPLES {
        for offset in 0..forms.len() {
            // Each round starts with another form.
            let form = (round + offset) % forms.len();
            samples[form].push(sample(reps, forms[form]));
        }
    }
    samples
        .into_iter()
        .map(|mut times| {
            times.sort_by(|a, b| a.partial_cmp(b).unwrap());
            times[times.len() / 2]
        })
        .collect()
}

fn main() {
    let mut steps = Steps(0x5eed);
    let full40: u64 = (1 << 40) - 1;
    let full100: u128 = (1 << 100) - 1;
    let mut masks40: Vec<u64> = (0..SETS).map(|_| steps.next() & full40).collect();
    let mut masks100: Vec<u128> = (0..SETS)
        .map(|_| (u128::from(steps.next()) << 64 | u128::from(steps.next())) & full100)
        .collect();
    // Some empty and full sets, so that the queries answer both ways.
    for i in (0..SETS).step_by(7) {
        masks40[i] = if i % 2 == 0 { 0 } else { full40 };
        masks100[i] = if i % 2 == 0 { 0 } else { full100 };
    }
    // Each set's partner differs from it in one key.
    let others40: Vec<u64> = masks40
        .iter()
        .map(|&m| m ^ 1 << (steps.next() % 40))
        .collect();
    let others100: Vec<u128> = masks100
        .iter()
        .map(|&m| m ^ 1 << (steps.next() % 100))
        .collect();

    let sets40: Vec<Set<Forty>> = masks40.iter().map(|&m| Set::from_u64(m).unwrap()).collect();
    let other_sets40: Vec<Set<Forty>> = others40
        .iter()
        .map(|&m| Set::from_u64(m).unwrap())
        .collect();
    let sets100: Vec<Set<Hundred>> = masks100
        .iter()
        .map(|&m| Set::from_u128(m).unwrap())
        .collect();
    let other_sets100: Vec<Set<Hundred>> = others100
        .iter()
        .map(|&m| Set::from_u128(m).unwrap())
        .collect();
    let heaps40: Vec<HeapSet<Forty>> = sets40.iter().map(|&s| HeapSet::from(s)).collect();
    let other_heaps40: Vec<HeapSet<Forty>> =
        other_sets40.iter().map(|&s| HeapSet::from(s)).collect();

    let (s40, t40, m40, n40) = (&sets40[..], &other_sets40[..], &masks40[..], &others40[..]);
    let (s100, t100, m100, n100) = (
        &sets100[..],
        &other_sets100[..],
        &masks100[..],
        &others100[..],
    );
    let (h40, g40) = (&heaps40[..], &other_heaps40[..]);

    println!("nanoseconds per set, median of {SAMPLES} interleaved samples; ratio = set / mask");
    println!(
        "{:<26} {:>8} {:>7} {:>6} | {:>8} {:>7} {:>6} | {:>11} {:>6}",
        "operation", "Set<40>", "u64", "ratio", "Set<100>", "u128", "ratio", "HeapSet<40>", "ratio"
    );

    // Folds: each step takes the last one's result, as a loop that
    // accumulates does.
    macro_rules! fold {
        ($name:expr, $set_init:expr, $init:expr, $init100:expr, |$acc:ident, $x:ident| $set:expr, $mask:expr) => {{
            let results = measure(&[
                &|| {
                    fold(
                        black_box(s40),
                        $set_init,
                        |$acc, $x| $set,
                        |set| set.len() as u64,
                    )
                },
                &|| fold(black_box(m40), $init, |$acc, $x| $mask, |mask| mask),
                &|| {
                    fold(
                        black_box(s100),
                        $set_init,
                        |$acc, $x| $set,
                        |set| set.len() as u64,
                    )
                },
                &|| {
                    fold(
                        black_box(m100),
                        $init100,
                        |$acc, $x| $mask,
                        |mask| mask as u64,
                    )
                },
            ]);
            row($name, &results, None);
        }};
    }
    // The operators as folds; with the vectorisers on, a fold over masks
    // or sets in a row combines several at a time.
    fold!("a | b", Set::new(), 0, 0, |acc, x| acc | x, acc | x);
    fold!(
        "a & b",
        Set::full(),
        full40,
        full100,
        |acc, x| acc & x,
        acc & x
    );
    fold!("a ^ b", Set::new(), 0, 0, |acc, x| acc ^ x, acc ^ x);
    fold!(
        "a - b",
        Set::full(),
        full40,
        full100,
        |acc, x| acc - x,
        acc & !x
    );
    // A step that complements its result is a chain the optimiser cannot
    // split into several at once, on either side.
    fold!(
        "!(a | b)",
        Set::new(),
        0,
        0,
        |acc, x| !(acc | x),
        !(acc | x) & full(acc)
    );
    fold!(
        "!(a & b)",
        Set::new(),
        0,
        0,
        |acc, x| !(acc & x),
        !(acc & x) & full(acc)
    );
    fold!(
        "a.union(&b).complement()",
        Set::new(),
        0,
        0,
        |acc, x| acc.union(&x).complement(),
        !(acc | x) & full(acc)
    );
    fold!(
        "a |= b; !a",
        Set::new(),
        0,
        0,
        |acc, x| {
            let mut acc = acc;
            acc |= x;
            !acc
        },
        !(acc | x) & full(acc)
    );
    let results = measure(&[
        &|| {
            let mut acc = HeapSet::<Forty>::new();
            for x in black_box(h40) {
                acc |= x;
            }
            acc.len() as u64
        },
        &|| fold(black_box(m40), 0, |acc, x| acc | x, |mask| mask),
    ]);
    println!(
        "{:<26} {:>8} {:>7} {:>6} | {:>8} {:>7} {:>6} | {:>11.2} {:>6.2}",
        "HeapSet a |= &b",
        "-",
        "-",
        "-",
        "-",
        "-",
        "-",
        results[0],
        results[0] / results[1]
    );

    // Queries of pairs, summed.
    macro_rules! query {
        ($name:expr, |$a:ident, $b:ident| $set:expr, $mask:expr) => {{
            let results = measure(&[
                &|| count(black_box(s40), black_box(t40), |$a, $b| $set),
                &|| count(black_box(m40), black_box(n40), |&$a, &$b| $mask),
                &|| count(black_box(s100), black_box(t100), |$a, $b| $set),
                &|| count(black_box(m100), black_box(n100), |&$a, &$b| $mask),
                &|| count(black_box(h40), black_box(g40), |$a, $b| $set),
            ]);
            row($name, &results[..4], Some(results[4]));
        }};
    }
    query!("len", |a, _b| a.len() as u64, u64::from(a.count_ones()));
    query!("is_empty", |a, _b| a.is_empty() as u64, (a == 0) as u64);
    query!("is_full", |a, _b| a.is_full() as u64, (a == full(a)) as u64);
    query!(
        "is_subset",
        |a, b| a.is_subset(b) as u64,
        (a & !b == 0) as u64
    );
    query!(
        "is_superset",
        |a, b| a.is_superset(b) as u64,
        (b & !a == 0) as u64
    );
    query!(
        "is_disjoint",
        |a, b| a.is_disjoint(b) as u64,
        (a & b == 0) as u64
    );
    query!("==", |a, b| (a == b) as u64, (a == b) as u64);
    query!("cmp", |a, b| a.cmp(b) as u64, mask_cmp!(a, b, 1) as u64);
    query!("hash", |a, _b| hash_of(a), hash_of(&a));
    query!(
        "iterate (sum of indices)",
        |a, _b| a.iter().map(|key| key.into_usize() as u64).sum::<u64>(),
        bits_sum(a)
    );
    query!(
        "iterate backwards",
        |a, _b| a
            .iter()
            .rev()
            .fold(0, |acc, key| acc * 3 + key.into_usize() as u64),
        bits_rev_fold(a)
    );
}

/// The full mask of the width of `mask`'s key: 40 or 100 values.
fn full<M: MaskOf>(_: M) -> M {
    M::FULL
}

trait MaskOf: Copy {
    const FULL: Self;
}

impl MaskOf for u64 {
    const FULL: u64 = (1 << 40) - 1;
}

impl MaskOf for u128 {
    const FULL: u128 = (1 << 100) - 1;
}

/// The sum of the positions of the bits set, lowest first.
fn bits_sum<M: Mask>(mut mask: M) -> u64 {
    let mut sum = 0;
    while !mask.is_zero() {
        sum += mask.lowest();
        mask = mask.without_lowest();
    }
    sum
}

/// `acc * 3 + position` over the bits set, highest first.
fn bits_rev_fold<M: Mask>(mut mask: M) -> u64 {
    let mut acc = 0u64;
    while !mask.is_zero() {
        let bit = mask.highest();
        acc = acc.wrapping_mul(3).wrapping_add(bit);
        mask = mask.without(bit);
    }
    acc
}

trait Mask: Copy {
    fn is_zero(self) -> bool;
    fn lowest(self) -> u64;
    fn highest(self) -> u64;
    fn without_lowest(self) -> Self;
    fn without(self, bit: u64) -> Self;
}

macro_rules! mask {
    ($t:ty) => {
        impl Mask for $t {
            #[inline]
            fn is_zero(self) -> bool {
                self == 0
            }
            #[inline]
            fn lowest(self) -> u64 {
                u64::from(self.trailing_zeros())
            }
            #[inline]
            fn highest(self) -> u64 {
                u64::from(<$t>::BITS - 1 - self.leading_zeros())
            }
            #[inline]
            fn without_lowest(self) -> Self {
                self & (self - 1)
            }
            #[inline]
            fn without(self, bit: u64) -> Self {
                self ^ (1 << bit)
            }
        }
    };
}
mask!(u64);
mask!(u128);

fn row(name: &str, results: &[f64], heap: Option<f64>) {
    let heap = match heap {
        Some(time) => format!("{:>11.2} {:>6.2}", time, time / results[1]),
        None => format!("{:>11} {:>6}", "-", "-"),
    };
    println!(
        "{:<26} {:>8.2} {:>7.2} {:>6.2} | {:>8.2} {:>7.2} {:>6.2} | {}",
        name,
        results[0],
        results[1],
        results[0] / results[1],
        results[2],
        results[3],
        results[2] / results[3],
        heap
    );
}
