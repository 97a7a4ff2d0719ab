#!/usr/bin/env python3
"""Writes a directory of generated daily chat logs and a badge database for
the scan benchmark.

Kinds:
  full      -- realistic days: about BYTES bytes of chat each, with a few
               login lines, badge lines, title lines and unknown badge keys.
  db-only   -- one badge line and no login line per file: every file costs
               the database open, one lookup and the close, no badge list.
  lists     -- one login line (one of eight characters) and one badge line
               per file: every file also reads and writes badge lists.

Usage: generate_chatlogs.py DIR KIND [FILES] [BYTES]
Creates DIR/logs/chatlog YYYY-MM-DD.txt (one a day from 1 January 2010),
DIR/Out/ (empty) and DIR/default.sqlite. Deterministic.
"""
import datetime
import os
import random
import sqlite3
import sys

BADGES = 1500
HEROES = ["Dr. Who", "Rex", "Captain Quartz", "Night Owl", "Ms Tempest", "Iron Lotus", "Blue Comet", "Old Timer"]
WORDS = ("the a to of and in lf team anyone tf trial mission door map run pull tank heal buff debuff "
         "aggro mob boss patron hami respec enhancement inf merits market ty np gg brb afk omw lol").split()
CHANNELS = ["[Local]", "[Broadcast]", "[Team]", "[Help]", "[LookingForGroup]", "[Coalition]"]


def stamp(day, seconds):
    t = datetime.datetime.combine(day, datetime.time()) + datetime.timedelta(seconds=seconds)
    return t.strftime("%Y-%m-%d %H:%M:%S ")  # the 20-byte time stamp column


def chat_text(rng):
    words = " ".join(rng.choice(WORDS) for _ in range(rng.randint(6, 22)))
    return f"{rng.choice(CHANNELS)} {rng.choice(HEROES)}: {words}"


def full_day(rng, day, size):
    lines, seconds, length = [], 0, 0
    events = []
    for hero in rng.sample(HEROES, rng.randint(1, 3)):
        events.append(f"Welcome to City of Heroes, {hero}")
        for _ in range(rng.randint(2, 12)):
            events.append(f"Congratulations! You earned the B{rng.randrange(BADGES)} badge.")
        if rng.random() < 0.3:
            events.append(f"B{rng.randrange(BADGES)} has been selected as new title.")
        if rng.random() < 0.1:
            events.append(f"Congratulations! You earned the Unknown{rng.randrange(50)} badge.")
    # Spread the events over the day's chatter, in their order.
    total_lines = max(len(events) + 1, size // 110)
    at = sorted(rng.sample(range(total_lines), len(events)))
    e = 0
    for i in range(total_lines):
        seconds += rng.randint(1, 20)
        text = events[e] if e < len(events) and at[e] == i else chat_text(rng)
        if e < len(events) and at[e] == i:
            e += 1
        line = stamp(day, seconds % 86400) + text
        lines.append(line)
        length += len(line) + 2
        if length >= size and e == len(events):
            break
    return lines


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    root, kind = sys.argv[1], sys.argv[2]
    files = int(sys.argv[3]) if len(sys.argv) > 3 else 3000
    size = int(sys.argv[4]) if len(sys.argv) > 4 else 100_000
    rng = random.Random(1)
    os.makedirs(os.path.join(root, "logs"), exist_ok=True)
    os.makedirs(os.path.join(root, "Out"), exist_ok=True)

    db_path = os.path.join(root, "default.sqlite")
    if os.path.exists(db_path):
        os.remove(db_path)
    db = sqlite3.connect(db_path)
    db.execute("create table badges (Badge text, DisplayName text, Type text, Description text, Notes text,"
               " X real, Y real, Z real)")
    db.executemany("insert into badges values (?,?,?,?,?,0,0,0)",
                   [(f"B{i}", f"Badge Number {i}", "History", "", "") for i in range(BADGES)])
    db.commit()
    db.close()

    start = datetime.date(2010, 1, 1)
    for n in range(files):
        day = start + datetime.timedelta(days=n)
        if kind == "full":
            lines = full_day(rng, day, size)
        elif kind == "db-only":
            lines = [stamp(day, 60) + f"Congratulations! You earned the B{rng.randrange(BADGES)} badge."]
        elif kind == "lists":
            lines = [stamp(day, 60) + f"Welcome to City of Heroes, {HEROES[n % len(HEROES)]}",
                     stamp(day, 61) + f"Congratulations! You earned the B{rng.randrange(BADGES)} badge."]
        else:
            sys.exit(f"unknown kind {kind}")
        path = os.path.join(root, "logs", f"chatlog {day:%Y-%m-%d}.txt")
        with open(path, "w", newline="") as f:
            f.write("".join(line + "\r\n" for line in lines))


if __name__ == "__main__":
    main()
