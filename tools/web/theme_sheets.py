#!/usr/bin/env python3
"""Prints the sprite sheets the themes of an asset folder name: on the first
line every theme's sheets, on the second the default theme's (the theme list's
DefaultThemeID), names without ".plist", separated by spaces.

    theme_sheets.py ASSET_DIR
"""
import pathlib
import plistlib
import sys

assets = pathlib.Path(sys.argv[1])
listing = plistlib.loads((assets / "themes.plist").read_bytes())
every, default = [], []
for entry in listing.get("Themes", []):
    theme = plistlib.loads((assets / listing.get("Path", "themes") / entry["ThemeFileName"]).read_bytes())
    sheets = [name for name in theme.get("Textures", []) if isinstance(name, str)]
    every += [name for name in sheets if name not in every]
    if theme.get("ID") == listing.get("DefaultThemeID"):
        default = sheets
print(" ".join(every))
print(" ".join(default))
