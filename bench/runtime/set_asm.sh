#!/usr/bin/env bash
# Prints the release assembly of `Set::contains`, `insert` and `remove` for
# a three-variant enum, `u8` and a derived struct (set_asm.rs), and for each
# function whether it holds a call or a panic path (a `call`/`jmp` to
# another symbol, or `ud2`). Run from anywhere; builds into build/set-asm.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build/set-asm
cargo build --release -p quillon --features alloc --target-dir "$out" -q
deps=$out/release/deps
rustc --edition 2021 --crate-type lib -C opt-level=3 --emit asm \
  -o "$out/set_asm.s" -L "$deps" \
  --extern quillon="$(ls -t "$deps"/libquillon-*.rlib | head -1)" bench/runtime/set_asm.rs
# Keep the instructions of each function, without assembler directives.
awk '/^set_[a-z0-9_]+:$/ { name = $1; print ""; print name; next }
     name && /^\t[a-z]/ { print "    " $0; if ($1 ~ /^(call|ud2)/ || ($1 ~ /^j/ && $2 !~ /^\.L/)) bad[name] = 1 }
     /^\t\.cfi_endproc/ { name = "" }
     END { print ""; for (n in bad) print "call or panic path in " n; if (length(bad) == 0) print "no call and no panic path" }' \
  "$out/set_asm.s"
