#!/usr/bin/env python3
"""Writes the data of the route benchmark into a directory.

- default.sqlite: a copy of the shipped badge database (data/default.sqlite),
  whose places table comes from the data package.
- Nobody.txt: an empty badge list: every badge of a zone is still to find
  (Kings Row then has 16 stops with coordinates).
- Sixteen.txt: a badge list that leaves 16 requirements to meet in
  Imperial City, River Rat's among them (one of which may be met at either
  of two places there): every other badge with requirements there is held,
  the largest first, until 16 are left.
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
        per_badge = db.execute(
            "select b.DisplayName, count(distinct r.Requirement) from requirements r"
            " join badges b on b.BundleKey = r.Badge where r.Zone = 'Imperial City'"
            " and b.Type in ('Exploration', 'History') group by b.DisplayName order by 2 desc, 1").fetchall()
    left = sum(n for _, n in per_badge)
    held = []
    for name, n in per_badge:
        if left <= 16:
            break
        if name != "River Rat" and left - n >= 16:
            held.append(name)
            left -= n
    with open(os.path.join(opts.dir, "Sixteen.txt"), "wb") as f:
        f.write("".join(e + "\r\n" for e in held).encode("utf-8"))
    rng = random.Random(30)
    entries = rng.sample(names, 1450) + ["Not A Badge %d" % i for i in range(50)]
    rng.shuffle(entries)
    with open(os.path.join(opts.dir, "Busy.txt"), "wb") as f:
        f.write("".join(e + "\r\n" for e in entries).encode("utf-8"))
    with open(os.path.join(opts.dir, "Nobody.txt"), "wb") as f:
        pass


if __name__ == "__main__":
    main()
