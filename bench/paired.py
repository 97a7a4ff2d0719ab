#!/usr/bin/env python3
"""Paired timing: runs a reference command and the program alternately, RUNS
times each, and prints the median wall time of each, the median of the
per-pair ratios, and the program's peak memory. The machine may be busy with
other work; alternating makes both sides see the same conditions, and the
median drops the odd disturbed run.

usage: paired.py [--runs N] [--before SHELL] [--warm SHELL] [--label TEXT]
                 [--limit RATIO] [--over-limit-ms MS] [--cwd DIR] -- REFERENCE... ::: PROGRAM...

--before runs (untimed) before every program run, e.g. to empty the output
directory; --warm runs once before all, e.g. `cat FILES >/dev/null` so the
page cache is warm for both sides; --cwd runs the program in DIR; --limit is a
goal on the median ratio of pairs, --over-limit-ms one on the median of the
pairs' differences (the program's time beyond the reference's). Exits 0; the
verdict is printed."""
import argparse
import os
import statistics
import subprocess
import sys
import time


def run(argv, cwd=None):
    """Wall seconds, CPU seconds and peak resident kilobytes of one run."""
    start = time.perf_counter()
    with open(os.devnull, "wb") as null:
        proc = subprocess.Popen(argv, stdout=null, stderr=null, cwd=cwd)
        _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed ({os.waitstatus_to_exitcode(status)}): {' '.join(argv)}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def main():
    args = sys.argv[1:]
    if "--" not in args or ":::" not in args:
        sys.exit(__doc__)
    split = args.index("--")
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--before")
    parser.add_argument("--warm")
    parser.add_argument("--label", default="")
    parser.add_argument("--limit", type=float)
    parser.add_argument("--over-limit-ms", type=float)
    parser.add_argument("--cwd")
    opts = parser.parse_args(args[:split])
    rest = args[split + 1:]
    reference, program = rest[:rest.index(":::")], rest[rest.index(":::") + 1:]

    if opts.warm:
        subprocess.run(opts.warm, shell=True, check=True)
    refs, progs, ratios, refcpus, cpus, peaks, overs = [], [], [], [], [], [], []
    for _ in range(opts.runs):
        r, refcpu, _ = run(reference)
        refcpus.append(refcpu)
        if opts.before:
            subprocess.run(opts.before, shell=True, check=True)
        p, cpu, kb = run(program, opts.cwd)
        refs.append(r)
        progs.append(p)
        cpus.append(cpu)
        ratios.append(p / r if r > 0 else float("inf"))
        overs.append(p - r)
        peaks.append(kb)
    ratio = statistics.median(ratios)
    verdict = ""
    if opts.limit is not None:
        verdict = f"  (goal <= {opts.limit:g}: {'met' if ratio <= opts.limit else 'MISSED'})"
    print(f"{opts.label}")
    print(f"  reference {' '.join(reference)[:70]}")
    print(f"    median {statistics.median(refs):.3f} s, CPU {statistics.median(refcpus):.3f} s  (runs: {' '.join(f'{x:.3f}' for x in refs)})")
    print(f"  program   {' '.join(program)[:70]}")
    print(f"    median {statistics.median(progs):.3f} s, CPU {statistics.median(cpus):.3f} s, "
          f"peak {max(peaks) / 1024:.1f} MB  (runs: {' '.join(f'{x:.3f}' for x in progs)})")
    print(f"  ratio     median of pairs {ratio:.2f}{verdict}")
    if opts.over_limit_ms is not None:
        over = statistics.median(overs) * 1000
        met = "met" if over < opts.over_limit_ms else "MISSED"
        print(f"  beyond    median of pairs {over:.1f} ms  (goal < {opts.over_limit_ms:g} ms: {met})")


if __name__ == "__main__":
    main()
