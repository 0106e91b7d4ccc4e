#!/usr/bin/env python3
"""Prints every character the game's texts need from its fonts, once each:
those of the property lists below an asset folder (the string tables, the
themes, the packs) and those the program's sources write as \\uXXXX escapes
in their strings (the stars of a result, for example).

    text_characters.py ASSET_DIR SOURCE_DIR
"""
import pathlib
import re
import sys

found = set()
for path in sorted(pathlib.Path(sys.argv[1]).rglob("*.plist")):
    try:
        text = path.read_text(encoding="utf-8")
    except (OSError, UnicodeDecodeError) as error:
        print(f"web: {path}: {error}", file=sys.stderr)
        continue
    found.update(ch for ch in text if ord(ch) >= 0x20)
for path in sorted(pathlib.Path(sys.argv[2]).rglob("*.cpp")):
    for escape in re.findall(r"\\u([0-9A-Fa-f]{4})", path.read_text(encoding="utf-8", errors="replace")):
        found.add(chr(int(escape, 16)))
print("".join(sorted(found)))
