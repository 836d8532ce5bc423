#!/usr/bin/env bash
# Times `Set<K>` against enumset's `EnumSet<K>` and a bitflags type of the
# same flags, and the conversions of unit enums against num_enum's and
# strum's (bench/peers/runtime, a release build in the peers' workspace, at
# the versions its lock pins). The peers are fetched from the registry, then
# built offline. `--smoke` runs each case briefly (figures without meaning).
# Run from anywhere; builds into build/bench-peers.
set -euo pipefail
cd "$(dirname "$0")/../peers"
out=../../build/bench-peers
cargo fetch --locked -q
# Loops aligned alike, so that where the linker puts each does not decide
# its figure (as set_ops.sh builds).
RUSTFLAGS="-C llvm-args=-align-loops=64" \
  cargo build --release --offline --locked -q -p peers_runtime --target-dir "$out"
echo "rustc $(rustc --version | cut -d' ' -f2), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)," \
  "load $(cut -d' ' -f1-3 /proc/loadavg);" \
  "$(awk '/^name = "(enumset|bitflags|num_enum|strum)"$/ { name = $3 } /^version/ && name { print name, $3; name = "" }' Cargo.lock |
    tr -d '"' | paste -sd, | sed 's/,/, /g')"
"$out/release/peers_runtime" "$@"
