//! Interleaved samples and the loops they time, each in a function of its
//! own so that the loop is the one timed.

use std::hint::black_box;
use std::time::Instant;

/// Items per loop: 1,024 sets or values fit in the L1 cache.
pub const ITEMS: usize = 1024;

pub struct Bench {
    samples: usize,
    sample_micros: u128,
}

impl Bench {
    pub fn new(smoke: bool) -> Self {
        if smoke {
            Bench {
                samples: 3,
                sample_micros: 0,
            }
        } else {
            Bench {
                samples: 31,
                sample_micros: 500,
            }
        }
    }

    /// The median nanoseconds per item of each form, the forms taken in
    /// turn, each round starting with another.
    pub fn measure(&self, forms: &mut [&mut dyn FnMut() -> u64]) -> Vec<f64> {
        let start = Instant::now();
        let mut reps = 1;
        while start.elapsed().as_micros() < self.sample_micros {
            black_box((forms[0])());
            reps += 1;
        }
        let mut samples = vec![Vec::new(); forms.len()];
        for round in 0..self.samples {
            for offset in 0..forms.len() {
                let form = (round + offset) % forms.len();
                let start = Instant::now();
                for _ in 0..reps {
                    black_box((forms[form])());
                }
                samples[form].push(start.elapsed().as_nanos() as f64 / (reps * ITEMS) as f64);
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

    /// A table row: quillon's figure, the two peers', and the ratios.
    pub fn row(&self, name: &str, forms: &mut [&mut dyn FnMut() -> u64]) {
        let t = self.measure(forms);
        println!(
            "| {name} | {:.2} | {:.2} | {:.2} | {:.2} | {:.2} |",
            t[0],
            t[1],
            t[2],
            t[0] / t[1],
            t[0] / t[2]
        );
    }
}

/// `step` folded over `items` from `init`, then `finish`.
#[inline(never)]
pub fn fold<S: Copy>(
    items: &[S],
    init: S,
    step: impl Fn(S, S) -> S,
    finish: impl Fn(S) -> u64,
) -> u64 {
    let mut acc = init;
    for &item in black_box(items) {
        acc = step(acc, item);
    }
    finish(acc)
}

/// The sum of `query` over the pairs of `a` and `b`.
#[inline(never)]
pub fn count<S, T>(a: &[S], b: &[T], query: impl Fn(&S, &T) -> u64) -> u64 {
    black_box(a)
        .iter()
        .zip(black_box(b))
        .fold(0u64, |total, (x, y)| total.wrapping_add(query(x, y)))
}

/// `insert` of each key into its set, in place.
#[inline(never)]
pub fn insert<S, T: Copy>(sets: &mut [S], keys: &[T], insert: impl Fn(&mut S, T)) -> u64 {
    for (set, &key) in black_box(sets).iter_mut().zip(black_box(keys)) {
        insert(set, key);
    }
    0
}

/// The sum of `convert` over `items`.
#[inline(never)]
pub fn sum<T>(items: &[T], convert: impl Fn(&T) -> u8) -> u64 {
    black_box(items)
        .iter()
        .fold(0u64, |total, item| total + u64::from(convert(item)))
}

/// A deterministic generator of bits.
pub struct Steps(pub u64);

impl Steps {
    pub fn next(&mut self) -> u64 {
        self.0 = self
            .0
            .wrapping_mul(6_364_136_223_846_793_005)
            .wrapping_add(1_442_695_040_888_963_407);
        self.0 ^ self.0 >> 29
    }

    /// A mask of the low `bits` bits, up to 128.
    pub fn mask(&mut self, bits: usize) -> u128 {
        let wide = u128::from(self.next()) << 64 | u128::from(self.next());
        if bits == 128 {
            wide
        } else {
            wide & ((1 << bits) - 1)
        }
    }
}
