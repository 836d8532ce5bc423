#!/usr/bin/env python3
"""Runs a compiler command and appends its wall and CPU seconds to the file
named by QUILLON_STEP_LOG, as one line: seconds wall, CPU, then the step.

Used as RUSTC_WRAPPER (the step is the crate's name), in front of CXX (the
step is the unit of the core compiled) and in front of AR (the step is the
library archived)."""

import os
import sys
import time


def step_name(argv):
    if "--crate-name" in argv:
        return "rustc " + argv[argv.index("--crate-name") + 1]
    if "-c" in argv:
        return "c++ " + os.path.basename(argv[argv.index("-c") + 1])
    if len(argv) > 2 and argv[1] == "crs":
        return "ar " + os.path.basename(argv[2])
    return None


def main():
    argv = sys.argv[1:]
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        os.execvp(argv[0], argv)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    name = step_name(argv)
    if name and os.environ.get("QUILLON_STEP_LOG"):
        with open(os.environ["QUILLON_STEP_LOG"], "a") as log:
            log.write(f"{wall:.4f} {usage.ru_utime + usage.ru_stime:.4f} {name}\n")
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
