#!/usr/bin/env python3
"""Expansion of large definitions in rust-analyzer's proc-macro server.

The toolchain ships the server that expands derives for the editor
(`$(rustc --print sysroot)/libexec/rust-analyzer-proc-macro-srv`). This
script speaks its JSON-lines protocol (API version 6, token-id spans): it
sends one definition as a flat token tree, with identifiers, punctuation and
groups only, asks for `Enum`, and reports the wall time, the number of token
trees that come back (rust-analyzer drops an expansion of more than
2,097,152) and the server's peak RSS. One server process per shape. The
derive's dylib is the one `cargo build -p quillon_derive` reports, wherever
the target directory is (CARGO_TARGET_DIR, a config's `build.target-dir`).
"""

import argparse
import json
import os
import subprocess
import sys
import time
from pathlib import Path

from shapes import alternating_enum, mostly_unit_struct, unit_enum

REPO = Path(__file__).resolve().parents[2]
TOKEN_LIMIT = 2_097_152


def three_fields(count):
    return "pub enum E { " + ", ".join(f"V{i}(bool, bool, bool)" for i in range(count)) + " }"


def one_field(count):
    return "pub enum E { " + ", ".join(f"V{i}(bool)" for i in range(count)) + " }"


SHAPES = {
    "fields1_300": lambda: one_field(300),
    "fields1_1000": lambda: one_field(1_000),
    "fields1_5000": lambda: one_field(5_000),
    "fields3_10000": lambda: three_fields(10_000),
    "alternating_10000": lambda: alternating_enum("E", 10_000, "X"),
    "unit_50000": lambda: unit_enum("E", 50_000),
    "struct_4096": lambda: mostly_unit_struct("E", 4_096),
}


def token_trees(source):
    """Nested lists: ('ident', text), ('punct', char, joint), ('group', delimiter, trees)."""
    root = []
    stack = [root]
    i = 0
    while i < len(source):
        c = source[i]
        if c.isspace():
            i += 1
        elif c.isalnum() or c == "_":
            j = i
            while j < len(source) and (source[j].isalnum() or source[j] == "_"):
                j += 1
            stack[-1].append(("ident", source[i:j]))
            i = j
        elif c in "([{":
            group = ("group", c, [])
            stack[-1].append(group)
            stack.append(group[2])
            i += 1
        elif c in ")]}":
            stack.pop()
            i += 1
        else:
            joint = i + 1 < len(source) and source[i + 1] in ":<>=-+*&|!."
            stack[-1].append(("punct", c, joint))
            i += 1
    return root


def flat_tree(root):
    """The server's flat encoding: subtrees breadth first, each leaf kind in its own array."""
    kinds = {"(": 1, "{": 2, "[": 3}
    subtree, punct, ident, token_tree, text = [0, 0, 0, 0, 0], [], [], [], []
    queue = [(0, root)]
    for index, children in queue:
        first = len(token_tree)
        token_tree.extend([0] * len(children))
        subtree[index * 5 + 3: index * 5 + 5] = [first, first + len(children)]
        for offset, tree in enumerate(children):
            if tree[0] == "group":
                number = len(subtree) // 5
                subtree.extend([0, 0, kinds[tree[1]], 0, 0])
                queue.append((number, tree[2]))
                token_tree[first + offset] = number << 2
            elif tree[0] == "ident":
                text.append(tree[1])
                token_tree[first + offset] = (len(ident) // 3) << 2 | 3
                ident.extend([0, len(text) - 1, 0])
            else:
                token_tree[first + offset] = (len(punct) // 3) << 2 | 2
                punct.extend([0, ord(tree[1]), 1 if tree[2] else 0])
    return {"subtree": subtree, "literal": [], "punct": punct, "ident": ident,
            "token_tree": token_tree, "text": text}


def expand(server, dylib, source):
    request = {"ExpandMacro": {"lib": str(dylib), "env": [], "current_dir": None,
                               "macro_body": flat_tree(token_trees(source)),
                               "macro_name": "Enum", "attributes": None}}
    env = dict(os.environ, RUST_ANALYZER_INTERNALS_DO_NOT_USE="this is unstable")
    process = subprocess.Popen(["/usr/bin/time", "-f", "%M", str(server)], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, text=True)
    start = time.perf_counter()
    out, err = process.communicate(json.dumps({"ApiVersionCheck": {}}) + "\n"
                                   + json.dumps(request) + "\n")
    wall = time.perf_counter() - start
    lines = out.splitlines()
    if len(lines) < 2:
        sys.exit(f"the server gave no expansion:\n{err[-2000:]}")
    response = json.loads(lines[1])["ExpandMacro"]
    if "Err" in response:
        sys.exit(f"the server reported: {str(response['Err'])[:500]}")
    tree = response["Ok"]
    trees = (len(tree["subtree"]) // 5 - 1 + len(tree["literal"]) // 4
             + len(tree["punct"]) // 3 + len(tree["ident"]) // 3)
    return wall, trees, int(err.split()[-1]) / 1024


def built_derive():
    """The path of the derive's dylib, built as cargo builds it by default:
    cargo's own report of the artifact, so that any target directory works."""
    run = subprocess.run(["cargo", "build", "-q", "-p", "quillon_derive", "--message-format=json"],
                         cwd=REPO, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"cargo build -p quillon_derive failed:\n{run.stderr[-2000:]}")
    for line in run.stdout.splitlines():
        message = json.loads(line)
        if (message.get("reason") == "compiler-artifact"
                and message["target"]["name"] == "quillon_derive"):
            return Path(message["filenames"][0])
    sys.exit("cargo build -p quillon_derive reported no artifact of quillon_derive")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--derive", type=Path,
                        help="the derive's dylib (default: the one `cargo build -p quillon_derive` builds)")
    parser.add_argument("--shape", action="append", choices=list(SHAPES))
    args = parser.parse_args()
    sysroot = subprocess.run(["rustc", "--print", "sysroot"], capture_output=True,
                             text=True).stdout.strip()
    server = Path(sysroot) / "libexec" / "rust-analyzer-proc-macro-srv"
    dylib = args.derive or built_derive()
    print(f"| shape | expansion s | token trees | under the limit | server peak MB |")
    print("|---|---|---|---|---|")
    for shape in args.shape or list(SHAPES):
        wall, trees, rss = expand(server, dylib, SHAPES[shape]())
        print(f"| {shape} | {wall:.2f} | {trees:,} | {'yes' if trees <= TOKEN_LIMIT else 'no'} | "
              f"{rss:.0f} |")


if __name__ == "__main__":
    main()
