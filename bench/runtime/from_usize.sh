#!/usr/bin/env bash
# Times `from_usize` of derived types against a hand-written exact `match`,
# and a table's iteration that reads the key against a hand-written loop
# (from_usize.rs, with the shapes from_usize_shapes.py writes), built as a
# release program. Prints the figures side by side. `--smoke` builds the
# smallest shape only and takes 3 samples. Run from anywhere; builds into
# build/from-usize.
set -euo pipefail
cd "$(dirname "$0")/../.."
smoke=()
samples=31
if [[ ${1:-} == --smoke ]]; then
  smoke=(--smoke)
  samples=3
fi
out=build/from-usize
mkdir -p "$out"
cargo build --release -p quillon --target-dir "$out" -q
deps=$out/release/deps
python3 bench/runtime/from_usize_shapes.py "${smoke[@]}" >"$out/shapes.rs"
QUILLON_FROM_USIZE_SHAPES=$(pwd)/$out/shapes.rs rustc --edition 2021 -C opt-level=3 -C debuginfo=0 \
  -C codegen-units=1 -C llvm-args=-align-loops=64 -L "$deps" \
  --extern quillon="$(ls -t "$deps"/libquillon-*.rlib | head -1)" \
  -o "$out/from_usize" bench/runtime/from_usize.rs
echo "rustc $(rustc --version | cut -d' ' -f2), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)," \
  "load $(cut -d' ' -f1-3 /proc/loadavg)"
"$out/from_usize" "$samples"
