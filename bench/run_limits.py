#!/usr/bin/env python3
"""Runs a command several times (RUNS), each into a fresh copy of an output
folder, and prints its median wall time, its largest peak memory, its exit
status and whether the output folder was left as it was.

usage: run_limits.py --label TEXT --runs N --out DIR [--expect STATUS] -- COMMAND...
The command's "{out}" is replaced by the output folder."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time


def snapshot(folder):
    files = {}
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


def main():
    args = sys.argv[1:]
    cut = args.index("--")
    parser = argparse.ArgumentParser()
    parser.add_argument("--label", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--out", required=True)
    parser.add_argument("--expect", type=int, default=0)
    opts = parser.parse_args(args[:cut])
    command = [a.replace("{out}", opts.out) for a in args[cut + 1:]]
    walls, peaks, statuses, unchanged, lines = [], [], [], [], []
    for _ in range(opts.runs):
        shutil.rmtree(opts.out, ignore_errors=True)
        os.makedirs(opts.out)
        before = snapshot(opts.out)
        start = time.perf_counter()
        with open(os.devnull, "wb") as null, open(opts.out + ".stdout", "wb") as out:
            proc = subprocess.Popen(command, stdout=out, stderr=null)
            _, status, usage = os.wait4(proc.pid, 0)
        walls.append(time.perf_counter() - start)
        peaks.append(usage.ru_maxrss / 1024)
        statuses.append(os.waitstatus_to_exitcode(status))
        after = {k: v for k, v in snapshot(opts.out).items() if not k.startswith("honorledger-journal")}
        unchanged.append(after == before)
        with open(opts.out + ".stdout", "rb") as f:
            lines.append(sum(1 for _ in f))
    verdict = "as expected" if all(s == opts.expect for s in statuses) else "UNEXPECTED STATUS"
    print(f"{opts.label}: median {statistics.median(walls):.2f} s (runs {', '.join(f'{w:.2f}' for w in walls)}), "
          f"peak {max(peaks):.0f} MB, status {sorted(set(statuses))} ({verdict}), "
          f"output folder {'unchanged' if all(unchanged) else 'written'}, {max(lines):,} lines printed")


main()
