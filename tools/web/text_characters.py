#!/usr/bin/env python3
"""Prints every character that the property lists below a folder hold, once
each: the characters the game's own texts need from its fonts."""
import pathlib
import sys

found = set()
for path in sorted(pathlib.Path(sys.argv[1]).rglob("*.plist")):
    try:
        text = path.read_text(encoding="utf-8")
    except (OSError, UnicodeDecodeError) as error:
        print(f"web: {path}: {error}", file=sys.stderr)
        continue
    found.update(ch for ch in text if ord(ch) >= 0x20)
print("".join(sorted(found)))
