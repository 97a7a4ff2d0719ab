#!/usr/bin/env python3
"""Writes a realistic chat log: 20-byte time stamps, mostly chat lines, about
one badge or title line per 500 lines, a login every few thousand lines, badge
keys drawn from the badge database the benchmark uses.

usage: make_chat_log.py OUT SIZE_IN_MB [BADGE_COUNT] [SEED] [--logins N] [--badge-every N]
       make_chat_log.py OUT --badge-lines N --keys-from DATABASE
       make_chat_log.py OUT --alternating-logins N [--characters K]

The first form writes SIZE_IN_MB of log; with --logins the log holds about N
login lines spread evenly (otherwise one every 3,000 lines), with
--badge-every one badge or title line every N lines (default 500). The second
form writes one login line and then N badge lines whose keys are drawn from
the Badge column of DATABASE. The third writes N login lines that cycle
through K characters (default 8), each followed by one badge line of a key
from the benchmark's badge database ("Badge Key NNNN")."""
import argparse
import random
import sqlite3

CHANNELS = ["[Local]", "[Broadcast]", "[Team]", "[Help]", "[LFG]", "[Coalition]", "[Supergroup]"]
WORDS = ("the a to and of you is in for on that it with at this be are have was from your not can all but "
         "team mission task force run sg badge hunt lfm need tank heals atlas kings row ouro zone hero villain "
         "inspiration enhancement influence salvage recipe market wentworths invite please thanks gg").split()
CHARACTERS = ["Rex", "Dr. Who", "Captain Bytes", "Night Owl", "Miss Fortune", "Iron Clad", "Zeta Ray"]


def badge_lines_only(out, count, database, seed=1):
    rng = random.Random(seed)
    db = sqlite3.connect(database)
    keys = [str(k) for (k,) in db.execute("select Badge from badges")]
    db.close()
    with open(out, "wb") as f:
        f.write(b"2019-06-01 10:00:00 Welcome to City of Heroes, Rex\r\n")
        for i in range(count):
            stamp = "2019-06-01 %02d:%02d:%02d " % (10 + i // 3600 % 14, i // 60 % 60, i % 60)
            f.write((stamp + "Congratulations! You earned the %s badge.\r\n" % rng.choice(keys)).encode())


def alternating_logins(out, logins, characters=8, seed=1, badge_count=1700):
    rng = random.Random(seed)
    names = ["Hero %d" % i for i in range(characters)]
    with open(out, "wb") as f:
        for i in range(logins):
            stamp = "2019-06-%02d %02d:%02d:%02d " % (1 + i // 86400 % 28, i // 3600 % 24, i // 60 % 60, i % 60)
            f.write((stamp + "Welcome to City of Heroes, %s\r\n" % names[i % characters]).encode())
            f.write((stamp + "Congratulations! You earned the Badge Key %04d badge.\r\n"
                     % rng.randrange(badge_count)).encode())


def main(out, megabytes, badge_count=1700, seed=1, logins=None, badge_every=500):
    rng = random.Random(seed)
    target = int(megabytes * 1024 * 1024)
    # About 64 bytes a line: the logins spread evenly over the estimated lines.
    login_every = max(1, target // 64 // logins) if logins else 3000
    written = 0
    line_no = 0
    second = 0
    with open(out, "wb") as f:
        chunk = []
        while written < target:
            second += rng.randint(0, 3)
            stamp = "2019-%02d-%02d %02d:%02d:%02d " % (6, 1 + (second // 86400) % 28, (second // 3600) % 24,
                                                       (second // 60) % 60, second % 60)
            line_no += 1
            if line_no % login_every == 1:
                who = rng.choice(CHARACTERS)
                text = ("Welcome to City of Heroes, " if rng.random() < 0.6 else "Now entering the Rogue Isles, ") + who
            elif line_no % badge_every == 0:
                key = "Badge Key %04d" % rng.randrange(badge_count)
                if rng.random() < 0.7:
                    text = "Congratulations! You earned the %s badge." % key
                else:
                    text = "%s has been selected as new title." % key
            else:
                words = " ".join(rng.choice(WORDS) for _ in range(rng.randint(2, 7)))
                text = "%s %s: %s" % (rng.choice(CHANNELS), rng.choice(CHARACTERS), words)
            line = (stamp + text + "\r\n").encode()
            chunk.append(line)
            written += len(line)
            if len(chunk) >= 10000:
                f.write(b"".join(chunk))
                chunk = []
        f.write(b"".join(chunk))


if __name__ == "__main__":
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("out")
    parser.add_argument("megabytes", type=float, nargs="?")
    parser.add_argument("badge_count", type=int, nargs="?", default=1700)
    parser.add_argument("seed", type=int, nargs="?", default=1)
    parser.add_argument("--logins", type=int)
    parser.add_argument("--badge-every", type=int, default=500)
    parser.add_argument("--badge-lines", type=int)
    parser.add_argument("--keys-from")
    parser.add_argument("--alternating-logins", type=int)
    parser.add_argument("--characters", type=int, default=8)
    a = parser.parse_args()
    if a.alternating_logins is not None:
        alternating_logins(a.out, a.alternating_logins, a.characters, a.seed)
    elif a.badge_lines is not None:
        badge_lines_only(a.out, a.badge_lines, a.keys_from, a.seed)
    else:
        main(a.out, a.megabytes, a.badge_count, a.seed, a.logins, a.badge_every)
