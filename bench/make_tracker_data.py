#!/usr/bin/env python3
"""Writes the large and hostile inputs of the Badger exchange benchmark into a
directory (bench/tracker_bench.sh). The same run always gives the same files.

- full.json.gz: an export of 800 characters that own every badge key of the
  database, pretty-printed (two spaces a level), about 84 MB of JSON;
  full-chatlog.txt: a chat log of the same badges (a login line per
  character, then a badge line per badge, the key's first name);
- small.json: an export of 100,000 characters of three badges each;
- bomb-envelope.json.gz: an export's envelope followed by 60 MiB of "[";
- bomb-balanced.json.gz: an export whose character holds a balanced nesting
  of 31 MiB;
- bomb-brackets.json: 200 MB of "[", plain;
- bomb-small.gz: a few kilobytes that unpack to 10 MB of spaces after "{";
- bomb-large.gz: gzip members of 1 GiB of spaces, five of them, after "{"
  (5 GiB unpacked from about 5 MB).
"""
import gzip
import json
import os
import sqlite3
import sys
import zlib

out = sys.argv[1]
database = os.path.abspath(sys.argv[2])
os.makedirs(out, exist_ok=True)
os.chdir(out)

db = sqlite3.connect(database)
names = {}
for key, badge in db.execute("select BundleKey, Badge from badges where BundleKey <> '' order by rowid"):
    names.setdefault(key, badge)
keys = list(names)

envelope = '{"format": "badger-export", "version": 1, "createdAt": "2026-12-17T20:00:00.000Z", "type": "character", "payload": ['


def gz_member(chunks, level=6):
    c = zlib.compressobj(level, zlib.DEFLATED, 16 + zlib.MAX_WBITS)
    parts = [c.compress(chunk) for chunk in chunks]
    parts.append(c.flush())
    return b"".join(parts)


if not os.path.exists("full.json.gz"):
    characters = [{"name": f"Full {i:03d}", "morality": "hero", "badges": {k: {"owned": True} for k in keys}}
                  for i in range(800)]
    text = json.dumps({"format": "badger-export", "version": 1, "createdAt": "2026-12-17T20:00:00.000Z",
                       "type": "character", "payload": characters}, indent=2).encode()
    with open("full.json.gz", "wb") as f:
        f.write(gzip.compress(text, 6))
    with open("full-chatlog.txt", "w", newline="") as f:
        for c in characters:
            f.write(f"2026-12-17 20:00:00 Welcome to City of Heroes, {c['name']}!\r\n")
            f.write("".join(f"2026-12-17 20:00:01 Congratulations! You earned the {names[k]} badge.\r\n" for k in keys))
    print(f"full.json.gz: 800 characters x {len(keys)} keys, {len(text) / 1e6:.1f} MB of JSON, "
          f"{os.path.getsize('full.json.gz') / 1e6:.1f} MB gzipped")

if not os.path.exists("small.json"):
    small = [{"name": f"Small {i:06d}", "badges": {k: {"owned": True} for k in keys[i % 50:i % 50 + 3]}}
             for i in range(100000)]
    with open("small.json", "w") as f:
        json.dump({"format": "badger-export", "version": 1, "createdAt": "2026-12-17T20:00:00.000Z",
                   "type": "character", "payload": small}, f)
    print(f"small.json: 100,000 characters, {os.path.getsize('small.json') / 1e6:.1f} MB")

mib = 1024 * 1024
if not os.path.exists("bomb-envelope.json.gz"):
    with open("bomb-envelope.json.gz", "wb") as f:
        f.write(gz_member([envelope.encode()] + [b"[" * mib] * 60, 9))
if not os.path.exists("bomb-balanced.json.gz"):
    half = 31 * mib // 2
    with open("bomb-balanced.json.gz", "wb") as f:
        f.write(gz_member([(envelope + '{"name": "Deep", "x": ').encode()] + [b"[" * mib] * (half // mib)
                          + [b"]" * mib] * (half // mib) + [b', "badges": {}}]}'], 9))
if not os.path.exists("bomb-brackets.json"):
    with open("bomb-brackets.json", "wb") as f:
        for _ in range(200):
            f.write(b"[" * 1000000)
if not os.path.exists("bomb-small.gz"):
    with open("bomb-small.gz", "wb") as f:
        f.write(gz_member([b"{"] + [b" " * mib] * 10, 9))
if not os.path.exists("bomb-large.gz"):
    member = gz_member([b" " * mib] * 1024, 9)
    with open("bomb-large.gz", "wb") as f:
        f.write(gz_member([b"{"], 9))
        for _ in range(5):
            f.write(member)
for name in ["bomb-envelope.json.gz", "bomb-balanced.json.gz", "bomb-brackets.json", "bomb-small.gz", "bomb-large.gz"]:
    print(f"{name}: {os.path.getsize(name):,} bytes")
