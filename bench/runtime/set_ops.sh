#!/usr/bin/env bash
# Times the whole-set operations of `Set` and `HeapSet` against the same
# work on a hand-written `u64` or `u128` mask (set_ops.rs), built as a
# release program twice: as a user's crate builds it, and with LLVM's
# vectorisers off, which compares the operations one set at a time (with
# them on, a loop over sets or masks in a row combines several per
# instruction). Prints the figures side by side. Run from anywhere; builds
# into build/set-ops.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build/set-ops
cargo build --release -p quillon --features alloc --target-dir "$out" -q
deps=$out/release/deps
build() {
  rustc --edition 2021 -C opt-level=3 -C debuginfo=0 -C llvm-args=-align-loops=64 "$@" -L "$deps" \
    --extern quillon="$(ls -t "$deps"/libquillon-*.rlib | head -1)" bench/runtime/set_ops.rs
}
build -o "$out/set_ops"
build -o "$out/set_ops_scalar" -C llvm-args=-vectorize-loops=false -C llvm-args=-vectorize-slp=false
echo "rustc $(rustc --version | cut -d' ' -f2), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)," \
  "load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== vectorisers off: the operations alone"
"$out/set_ops_scalar"
echo
echo "== as a user's release build compiles it"
"$out/set_ops"
