#!/usr/bin/env python3
"""Writes a realistic chat log: 20-byte time stamps, mostly chat lines, about
one badge or title line per 500 lines, a login every few thousand lines, badge
keys drawn from the badge database the benchmark uses.

usage: make_chat_log.py OUT SIZE_IN_MB [BADGE_COUNT] [SEED]"""
import random
import sys

CHANNELS = ["[Local]", "[Broadcast]", "[Team]", "[Help]", "[LFG]", "[Coalition]", "[Supergroup]"]
WORDS = ("the a to and of you is in for on that it with at this be are have was from your not can all but "
         "team mission task force run sg badge hunt lfm need tank heals atlas kings row ouro zone hero villain "
         "inspiration enhancement influence salvage recipe market wentworths invite please thanks gg").split()
CHARACTERS = ["Rex", "Dr. Who", "Captain Bytes", "Night Owl", "Miss Fortune", "Iron Clad", "Zeta Ray"]


def main(out, megabytes, badge_count=1700, seed=1):
    rng = random.Random(seed)
    target = int(megabytes * 1024 * 1024)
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
            if line_no % 3000 == 1:
                who = rng.choice(CHARACTERS)
                text = ("Welcome to City of Heroes, " if rng.random() < 0.6 else "Now entering the Rogue Isles, ") + who
            elif line_no % 500 == 0:
                key = "Badge Key %04d" % rng.randrange(badge_count)
                if rng.random() < 0.7:
                    text = "Congratulations! You earned the %s badge." % key
                else:
                    text = "%s has been selected as new title." % key
            else:
                words = " ".join(rng.choice(WORDS) for _ in range(rng.randint(3, 14)))
                text = "%s %s: %s" % (rng.choice(CHANNELS), rng.choice(CHARACTERS), words)
            line = (stamp + text + "\r\n").encode()
            chunk.append(line)
            written += len(line)
            if len(chunk) >= 10000:
                f.write(b"".join(chunk))
                chunk = []
        f.write(b"".join(chunk))


if __name__ == "__main__":
    main(sys.argv[1], float(sys.argv[2]), int(sys.argv[3]) if len(sys.argv) > 3 else 1700,
         int(sys.argv[4]) if len(sys.argv) > 4 else 1)
