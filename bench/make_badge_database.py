#!/usr/bin/env python3
"""Writes a test badge database of about 1,700 badges (table badges with the
columns the program reads, indexed like the shipped one) for the benchmarks."""
import sqlite3
import sys

TYPES = ["Exploration"] * 5 + ["History", "Accomplishment", "Achievement", "Accolade", "Gladiator", "Veteran",
         "PVP", "Invention", "Defeat", "Event", "Ouroboros", "Consignment", "Day Job", "Architect"]
ZONES = ["Atlas Park", "Kings Row", "Steel Canyon", "Skyway City", "Talos Island", "Independence Port",
         "Brickstown", "Founders' Falls", "Peregrine Island", "Mercy Island", "Port Oakes", "Cap au Diable"]


def main(path, count=1700):
    db = sqlite3.connect(path)
    db.execute("drop table if exists badges")
    db.execute("create table badges (Badge text, DisplayName text, Type text, Description text, Notes text,"
               " X real, Y real, Z real)")
    rows = []
    for i in range(count):
        badge_type = TYPES[i % len(TYPES)]
        key = f"Badge Key {i:04d}"
        name = f"Badge Name {i:04d}"
        if badge_type == "Exploration":
            description, notes = ZONES[i % len(ZONES)], f"Climb to the top ({i}, 0, {i})"
        elif badge_type == "Accolade":
            description = f"Earn the accolade {i}"
            notes = "/".join(f"Badge Key {(i * 7 + j * 13) % count:04d}" for j in range(4))
        else:
            description, notes = f"Do deed number {i} in the city", ""
        rows.append((key, name, badge_type, description, notes, float(i), 0.0, float(-i)))
    db.executemany("insert into badges values (?,?,?,?,?,?,?,?)", rows)
    db.execute("create index badges_badge on badges(Badge)")
    db.execute("create index badges_displayname on badges(DisplayName)")
    db.execute("create index badges_type on badges(Type)")
    db.commit()
    db.close()


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 1700)
