#!/usr/bin/env python3
"""Writes the data of the report benchmark into a directory.

- default.sqlite: a badge database of 1,700 badges over the fifteen type words
  (420 Exploration badges in 42 zones, 60 Accolades whose notes name 3 to 7
  required badge keys, one of them unknown now and then).
- Character.txt: a character's badge list holding 1,000 of those display names
  (plus a few names the database does not know), in no particular order.
- sql/*.sql: for sqlite3, the statements that honorledger-cli runs for
  `report` and for each `missing` listing, values written as SQL literals, in
  the same order.
- expected.txt: what the benchmark checks the command line's output against
  (first summary line, line counts of the listings).

The same seed always gives the same data.
"""
import argparse
import os
import random
import sqlite3

TYPE_COUNTS = [
    ("Exploration", 420), ("Accolade", 60), ("Accomplishment", 150), ("Achievement", 150),
    ("Architect", 40), ("Consignment", 30), ("Day Job", 40), ("Defeat", 250), ("Event", 120),
    ("Gladiator", 60), ("History", 200), ("Invention", 80), ("Ouroboros", 20), ("PVP", 50),
    ("Veteran", 30),
]
ZONES = 42
CHOICES = ["Select Badge Type", "Accolade", "Accomplishment", "Achievement", "Architect",
           "Consignment", "Day Job", "Defeat", "Exploration", "Event", "Gladiator", "History",
           "Invention", "Ouroboros", "PVP", "Veteran"]
WORDS = ("Iron Silver Crimson Quiet Swift Night Storm Ember Frost Golden Hidden Lost Brave Wild "
         "Shadow Bright Stone River Sky Hollow").split()


def quote(value):
    return "'" + value.replace("'", "''") + "'"


def make_rows(rng):
    rows = []   # (Badge, DisplayName, Type, Description, Notes)
    number = 0
    for type_word, count in TYPE_COUNTS:
        for i in range(count):
            number += 1
            key = "Badge%04d" % number
            name = "%s %s %d" % (rng.choice(WORDS), rng.choice(WORDS), number)
            if number % 97 == 0:
                name = name.replace(" ", "'s ", 1)   # an apostrophe now and then
            if type_word == "Exploration":
                zone = i % ZONES
                description = "Zone %02d %s" % (zone, WORDS[zone % len(WORDS)])
                notes = "Near the %s marker" % rng.choice(WORDS).lower()
            else:
                description = "Earned by doing %s things %d times" % (rng.choice(WORDS).lower(), rng.randint(1, 500))
                notes = ""
            rows.append([key, name, type_word, description, notes])
    keys = [r[0] for r in rows if r[2] != "Accolade"]
    for row in rows:
        if row[2] == "Accolade":
            pieces = rng.sample(keys, rng.randint(3, 7))
            if rng.random() < 0.2:
                pieces.append("Unknown Key %d" % rng.randint(1, 99))
            row[4] = "/".join(pieces)
    return rows


def write_database(path, rows, indexed):
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("create table badges (Badge text, DisplayName text, Type text, Description text, Notes text,"
               " X real, Y real, Z real)")
    db.executemany("insert into badges values (?,?,?,?,?,?,?,?)",
                   [r + [i * 1.5, i * 0.5, -i * 1.0] for i, r in enumerate(rows)])
    if indexed:
        db.execute("create index badges_badge on badges(Badge)")
        db.execute("create index badges_displayname on badges(DisplayName)")
    db.commit()
    db.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("directory")
    parser.add_argument("--seed", type=int, default=1700)
    parser.add_argument("--no-index", action="store_true",
                        help="leave out the indexes on Badge and DisplayName, so every lookup scans the table")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    rows = make_rows(rng)
    os.makedirs(os.path.join(args.directory, "sql"), exist_ok=True)
    write_database(os.path.join(args.directory, "default.sqlite"), rows, not args.no_index)

    names = sorted({r[1] for r in rows})
    owned = rng.sample(names, 1000)
    unknown = ["Not A Badge %d" % i for i in range(5)]
    lines = owned + unknown
    rng.shuffle(lines)
    with open(os.path.join(args.directory, "Character.txt"), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode())

    # The engine compares names ignoring case; these names differ in more
    # than case, so a plain set stands in for the report list here.
    held = {n.casefold() for n in lines}
    missing = lambda name: name.casefold() not in held
    by_key = {}
    for r in rows:
        by_key.setdefault(r[0], r)

    # The statements of the report, in the engine's order (the list sorted).
    report = ["select Type from badges where DisplayName = %s;" % quote(n) for n in sorted(lines, key=str.casefold)]
    report.append("select count(distinct DisplayName) as badgecount from badges where Type = 'Exploration';")

    listings = {}
    listings["Select Badge Type"] = [report[-1]]
    for type_word in CHOICES[2:]:
        if type_word != "Exploration":
            listings[type_word] = ["select distinct DisplayName,Description,Notes from badges where Type = %s;"
                                   % quote(type_word)]
    zones = []
    for r in rows:
        if r[2] == "Exploration" and r[3] not in zones:
            zones.append(r[3])
    listings["Exploration"] = ["select distinct Description from badges where Type = 'Exploration';"] + [
        "select distinct DisplayName,Description,Notes,X,Y,Z from badges where Type = 'Exploration' and "
        "Description =%s;" % quote(z) for z in zones]
    accolade = ["select distinct DisplayName,Description,Notes from badges where Type = 'Accolade';"]
    accolade_lines = 3 + 1
    for r in rows:
        if r[2] != "Accolade" or not missing(r[1]):
            continue
        pieces = list(reversed(r[4].strip().split("/")))
        accolade += ["select DisplayName,Type,Description from badges where Badge = %s;" % quote(p) for p in pieces]
        needed = [p for p in pieces if missing(by_key[p][1] if p in by_key else p)]
        accolade_lines += 3 + (1 + len(needed) if needed else 0)
    listings["Accolade"] = accolade

    with open(os.path.join(args.directory, "sql", "report.sql"), "w") as f:
        f.write("\n".join(report) + "\n")
    for index, choice in enumerate(CHOICES):
        with open(os.path.join(args.directory, "sql", "missing-%02d.sql" % index), "w") as f:
            f.write("\n".join(report + listings[choice]) + "\n")

    total = sum(1 for n in owned)
    exploration_names = {r[1] for r in rows if r[2] == "Exploration"}
    exploration_held = sum(1 for n in owned if n in exploration_names)
    expected_lines = {"Select Badge Type": 15, "Accolade": accolade_lines}
    for type_word in CHOICES[2:]:
        if type_word == "Exploration":
            continue
        lacking = {(r[1], r[3], r[4]) for r in rows if r[2] == type_word and missing(r[1])}
        expected_lines[type_word] = 4 + 2 * len(lacking)
    lacking_zones = {r[3] for r in rows if r[2] == "Exploration" and missing(r[1])}
    lacking_badges = sum(1 for r in rows if r[2] == "Exploration" and missing(r[1]))
    expected_lines["Exploration"] = 3 + 2 * len(lacking_zones) + lacking_badges
    with open(os.path.join(args.directory, "expected.txt"), "w") as f:
        f.write("Loaded %d badges for Character\n" % total)
        f.write(" %d Exploration badges, %d left to collect\n" % (exploration_held,
                                                                 len(exploration_names) - exploration_held))
        for choice in CHOICES:
            f.write("%s\t%d\n" % (choice, expected_lines[choice]))


if __name__ == "__main__":
    main()
