#!/usr/bin/env python3
"""Writes the data of the route benchmark into a directory.

- default.sqlite: a copy of the shipped badge database (data/default.sqlite),
  whose places table comes from the data package.
- Nobody.txt: an empty badge list: every badge of a zone is still to find
  (Kings Row then has 16 stops with coordinates).
- Busy.txt: a badge list of 1,500 entries, 1,450 display names of the
  database and 50 names it does not know, in no particular order, CR LF
  after every line.

The same seed always gives the same data.
"""
import argparse
import os
import random
import shutil
import sqlite3


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir")
    opts = parser.parse_args()
    os.makedirs(opts.dir, exist_ok=True)
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    database = os.path.join(opts.dir, "default.sqlite")
    shutil.copyfile(os.path.join(root, "data", "default.sqlite"), database)
    with sqlite3.connect(database) as db:
        names = sorted(row[0] for row in db.execute("select distinct DisplayName from badges"))
    rng = random.Random(30)
    entries = rng.sample(names, 1450) + ["Not A Badge %d" % i for i in range(50)]
    rng.shuffle(entries)
    with open(os.path.join(opts.dir, "Busy.txt"), "wb") as f:
        f.write("".join(e + "\r\n" for e in entries).encode("utf-8"))
    with open(os.path.join(opts.dir, "Nobody.txt"), "wb") as f:
        pass


if __name__ == "__main__":
    main()
