#!/usr/bin/env python3
"""Times honorledger-cli report / missing against sqlite3 running the same statements.

Expects a directory made by make_report_data.py. Every command first has its
output checked against expected.txt; then the command line and sqlite3 run in
turns, RUNS times each, and the medians are printed: wall time, CPU time (user
plus system, which a busy machine disturbs less), the time beyond process
start (the median of `honorledger-cli --version`, resp. sqlite3 on an empty
script) and the ratio honorledger-cli / sqlite3.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

CHOICES = ["Select Badge Type", "Accolade", "Accomplishment", "Achievement", "Architect",
           "Consignment", "Day Job", "Defeat", "Exploration", "Event", "Gladiator", "History",
           "Invention", "Ouroboros", "PVP", "Veteran"]


def run_once(argv, stdin_path, cwd):
    """Runs one process; returns (wall seconds, CPU seconds)."""
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    try:
        start = time.perf_counter()
        proc = subprocess.Popen(argv, cwd=cwd, stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
        err = proc.stderr.read()
        proc.stderr.close()
    finally:
        if stdin_path:
            stdin.close()
    if os.waitstatus_to_exitcode(status) != 0 or err:
        sys.exit("%s failed: %s" % (" ".join(argv), err.decode(errors="replace")))
    return wall, usage.ru_utime + usage.ru_stime


def check_output(cli, directory, expected):
    out = subprocess.run([cli, "report", "Character.txt"], cwd=directory, capture_output=True, check=True).stdout
    lines = out.decode().splitlines()
    if expected["summary"][0] not in lines or expected["summary"][1] not in lines:
        sys.exit("report output differs from the generated data:\n" + "\n".join(lines[-15:]))
    for choice in CHOICES:
        out = subprocess.run([cli, "missing", "Character.txt", choice], cwd=directory, capture_output=True,
                             check=True).stdout
        got = len(out.decode().splitlines())
        if got != expected["lines"][choice]:
            sys.exit("missing %s printed %d lines, expected %d" % (choice, got, expected["lines"][choice]))


def read_expected(directory):
    with open(os.path.join(directory, "expected.txt")) as f:
        lines = f.read().splitlines()
    return {"summary": lines[:2], "lines": {c: int(n) for c, n in (l.split("\t") for l in lines[2:])}}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", required=True)
    parser.add_argument("--sqlite3", default="sqlite3")
    parser.add_argument("--dir", required=True)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--choices", default="all",
                        help="'all', or the badge type entries to time separated by commas")
    args = parser.parse_args()

    directory = os.path.abspath(args.dir)
    cli = os.path.abspath(args.cli)
    check_output(cli, directory, read_expected(directory))
    empty_script = os.path.join(directory, "sql", "empty.sql")
    open(empty_script, "w").close()

    choices = CHOICES if args.choices == "all" else args.choices.split(",")
    jobs = [("process start", [cli, "--version"], None, empty_script),
            ("report", [cli, "report", "Character.txt"], None, os.path.join(directory, "sql", "report.sql"))]
    for choice in choices:
        script = os.path.join(directory, "sql", "missing-%02d.sql" % CHOICES.index(choice))
        jobs.append(("missing " + choice, [cli, "missing", "Character.txt", choice], None, script))

    results = {}
    for name, argv, stdin, script in jobs:
        ours, theirs = [], []
        for _ in range(args.runs):
            ours.append(run_once(argv, stdin, directory))
            theirs.append(run_once([args.sqlite3, "default.sqlite"], script, directory))
        results[name] = (statistics.median(w for w, _ in ours), statistics.median(c for _, c in ours),
                         statistics.median(w for w, _ in theirs), statistics.median(c for _, c in theirs))

    base = results["process start"]
    ms = lambda s: "%7.1f" % (s * 1000)
    print("medians of %d runs, milliseconds; 'beyond start' subtracts the 'process start' row" % args.runs)
    print("%-28s | %-34s | %-34s | %s" % ("", "honorledger-cli", "sqlite3 (same statements)", "ratio"))
    print("%-28s | %7s %7s %18s | %7s %7s %18s | %5s %5s" % (
        "command", "wall", "cpu", "beyond start (cpu)", "wall", "cpu", "beyond start (cpu)", "wall", "cpu"))
    for name, (w, c, sw, sc) in results.items():
        beyond = "" if name == "process start" else ms(c - base[1])
        sbeyond = "" if name == "process start" else ms(sc - base[3])
        print("%-28s | %s %s %18s | %s %s %18s | %5.2f %5.2f" % (
            name, ms(w), ms(c), beyond, ms(sw), ms(sc), sbeyond, w / sw, c / sc if sc else float("nan")))


if __name__ == "__main__":
    main()
