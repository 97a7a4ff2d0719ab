#!/usr/bin/env python3
"""Writes the data of the roster benchmark into a directory.

- default.sqlite: a copy of the shipped badge database data/default.sqlite.
- out/: 300 characters' badge lists, 1,500 entries each: display names of the
  database in no particular order, a few names it does not know, some entries
  in another letter case; a third of the lists in subfolders.
- lists.txt: the paths of the lists (relative to the directory), for cat.

The same seed always gives the same data.
"""
import argparse
import os
import random
import shutil
import sqlite3

CHARACTERS = 300
ENTRIES = 1500


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir")
    parser.add_argument("--database", default=os.path.join(os.path.dirname(__file__), "..", "data", "default.sqlite"))
    parser.add_argument("--seed", type=int, default=21)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    os.makedirs(args.dir, exist_ok=True)
    shutil.copyfile(args.database, os.path.join(args.dir, "default.sqlite"))
    with sqlite3.connect(args.database) as db:
        names = sorted({row[0] for row in db.execute("select DisplayName from badges")})
    out = os.path.join(args.dir, "out")
    shutil.rmtree(out, ignore_errors=True)
    paths = []
    for i in range(CHARACTERS):
        folder = ["", "heroes", "villains"][i % 3]
        os.makedirs(os.path.join(out, folder), exist_ok=True)
        known = rng.sample(names, ENTRIES - 10)
        entries = known + [f"Unknown Badge {rng.randrange(1000)}" for _ in range(10)]
        entries = [e.upper() if rng.random() < 0.01 else e for e in entries]
        rng.shuffle(entries)
        path = os.path.join("out", folder, f"Character {i:03d}.txt")
        with open(os.path.join(args.dir, path), "wb") as f:
            f.write("".join(e + "\r\n" for e in entries).encode("utf-8"))
        paths.append(path)
    with open(os.path.join(args.dir, "lists.txt"), "w") as f:
        f.write("\n".join(paths) + "\n")


if __name__ == "__main__":
    main()
