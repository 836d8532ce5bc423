#!/usr/bin/env bash
# Prints the release assembly of `Set::contains`, `insert` and `remove` for
# a three-variant enum, `u8` and a derived struct (set_asm.rs), and for each
# function whether it holds a call or a panic path (a `call`/`jmp` to
# another symbol, or `ud2`). Then, for each loop of set_ops.rs over sets of
# 5-, 12-, 20-, 40- and 100-value enums, whether it compiles to the same instructions
# as the loop over `u64` or `u128` masks. Run from anywhere; builds into
# build/set-asm.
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

# Each loop function's instructions, its local labels numbered alike.
loops=$out/loops
rm -rf "$loops" && mkdir -p "$loops"
awk -v dir="$loops" '/^loop_[a-z0-9_]+:$/ { name = substr($1, 1, length($1) - 1); next }
     name && /^\t[a-z]/ { line = $0; gsub(/\.LBB[0-9]+_/, ".L_", line); gsub(/\.LCPI[0-9]+_/, ".C_", line); print line > (dir "/" name) }
     /^\t\.cfi_endproc/ { name = "" }' "$out/set_asm.s"
# A set's loop whose code is the mask's is merged into it by the compiler,
# and only named: `loop_or_set5 = loop_or_mask5`.
awk -v dir="$loops" '/^loop_[a-z0-9_]+_set[0-9]+ = loop_[a-z0-9_]+_mask[0-9]+$/ { print "merged" > (dir "/" $1) }' \
  "$out/set_asm.s"
echo
echo "loops over sets against the same loops over masks (set_ops.rs):"
for set in "$loops"/loop_*_set*; do
  mask=${set/_set/_mask}
  name=$(basename "$set")
  if [ "$(cat "$set")" = merged ]; then
    echo "  ${name#loop_}: the mask's function itself (merged, the same code)"
  elif cmp -s "$set" "$mask"; then
    echo "  ${name#loop_}: the same $(wc -l <"$set") instructions"
  else
    echo "  ${name#loop_}: $(wc -l <"$set") instructions, the mask's $(wc -l <"$mask")"
  fi
done
