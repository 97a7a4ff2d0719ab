#!/usr/bin/env python3
"""Latency of honorledger-cli watch: from the moment a badge line is written
to the chat log to the moment the character's badge list is renamed into
place on disk, as the writer sees it: it looks at the list every 0.2 ms for a
new file (a new inode) that holds the badge. (The file's own change time is
no finer than the kernel's coarse clock, a few milliseconds, so the writer's
own clock is used.)

    bench/watch_latency.py CLI [--badges N] [--runs R] [--poll-interval MS]

Plays the game: writes a login line, then N badge lines one by one, each at
a random moment after the list holds the one before: 20 to 400 ms later
with change notification, anywhere within one poll interval with polling
(so the writes fall at every phase of the polls). Each run starts a watcher with change
notification and one that polls, alternately, in fresh directories on the
same disk, and prints the 50th and 99th percentile and the largest latency of each; last
the median over the runs.
"""
import argparse
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_badge_database  # noqa: E402


def percentile(values, fraction):
    ordered = sorted(values)
    index = min(len(ordered) - 1, max(0, int(round(fraction * len(ordered) + 0.5)) - 1))
    return ordered[index]


def wait_for_line(proc, text, deadline=60):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        line = proc.stdout.readline()
        if not line:
            break
        if text in line:
            return
    raise RuntimeError(f"the watcher never printed {text!r}")


def one_run(cli, work, badges, mode, poll_ms, rng):
    root = tempfile.mkdtemp(prefix=f"watch-{mode}-", dir=work)
    os.mkdir(os.path.join(root, "logs"))
    os.mkdir(os.path.join(root, "Out"))
    make_badge_database.main(os.path.join(root, "default.sqlite"))
    log = os.path.join(root, "logs", "chatlog 2026-12-17.txt")
    lst = os.path.join(root, "Out", "Night Owl.txt")
    args = [cli, "--chatlog-dir", "logs", "--output-dir", "Out", "watch", "--poll-interval", str(poll_ms)]
    if mode == "poll":
        args.append("--poll")
    with open(log, "ab", buffering=0) as game:
        game.write(b"2026-12-17 20:00:00 Welcome to City of Heroes, Night Owl\r\n")
        proc = subprocess.Popen(args, cwd=root, stdout=subprocess.PIPE, text=True)
        try:
            wait_for_line(proc, "Watching")
            while not os.path.exists(lst):
                time.sleep(0.001)
            latencies = []
            for i in range(badges):
                # With polling the write must fall at any moment of the
                # interval, not just after the look that saved the last one.
                time.sleep(rng.uniform(0.02, 0.4) if mode == "notify" else rng.uniform(0.02, poll_ms / 1000))
                before = os.stat(lst).st_ino
                line = f"2026-12-17 20:{i // 60 % 60:02d}:{i % 60:02d} Congratulations! You earned the Badge Key {i:04d} badge.\r\n"
                written = time.monotonic_ns()
                game.write(line.encode())
                # The list is replaced by a rename: a new inode, whose change
                # time is the rename's.
                while True:
                    seen = time.monotonic_ns()
                    if os.stat(lst).st_ino != before:
                        with open(lst, "rb") as f:
                            if f"Badge Name {i:04d}".encode() in f.read():
                                break
                    time.sleep(0.0002)
                latencies.append((seen - written) / 1e6)
        finally:
            proc.send_signal(signal.SIGINT)
            proc.wait(timeout=60)
    shutil.rmtree(root)
    return latencies


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("--badges", type=int, default=100)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--poll-interval", type=int, default=2000)
    parser.add_argument("--work", default=None, help="directory for the runs (default: the system's temporary one)")
    args = parser.parse_args()
    rng = random.Random(17)
    p99 = {"notify": [], "poll": []}
    for run in range(args.runs):
        for mode in ("notify", "poll"):
            lat = one_run(os.path.abspath(args.cli), args.work, args.badges, mode, args.poll_interval, rng)
            p99[mode].append(percentile(lat, 0.99))
            print(f"run {run + 1} {mode:6}: {len(lat)} badges, p50 {percentile(lat, 0.5):8.2f} ms, "
                  f"p99 {percentile(lat, 0.99):8.2f} ms, max {max(lat):8.2f} ms", flush=True)
    for mode, values in p99.items():
        print(f"median p99 {mode:6}: {statistics.median(values):8.2f} ms "
              f"(poll interval {args.poll_interval} ms)")


if __name__ == "__main__":
    main()
