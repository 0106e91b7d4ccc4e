#!/usr/bin/env python3
"""Prints every character above U+2E7F (CJK and beyond) that the property
lists below a folder hold, once each: the characters the game's own texts
need from the Japanese font."""
import pathlib
import sys

found = set()
for path in sorted(pathlib.Path(sys.argv[1]).rglob("*.plist")):
    try:
        text = path.read_text(encoding="utf-8")
    except (OSError, UnicodeDecodeError) as error:
        print(f"web: {path}: {error}", file=sys.stderr)
        continue
    found.update(ch for ch in text if ord(ch) >= 0x2E80)
print("".join(sorted(found)))
