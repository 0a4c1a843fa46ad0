#!/usr/bin/env python3
"""Writes the characters the game can show, for subsetting its fonts.

The game shows the texts of its scenes, templates and data assets (every JSON string under the
given folders) and texts built in code from printable ASCII (numbers, "Level 3", coin counts).
Printable ASCII and a few typographic marks are always kept so that numbers and punctuation built
at run time never miss a glyph.

usage: font-text.py OUTPUT FOLDER...
"""
import json
import os
import sys

ALWAYS = "".join(chr(c) for c in range(0x20, 0x7F)) + "\u00a0\u00b0\u00d7\u2013\u2014\u2018\u2019\u201c\u201d\u2022\u2026\u2713"


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from strings(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings(item)


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    output, folders = sys.argv[1], sys.argv[2:]
    chars = set(ALWAYS)
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith(".json"):
                    continue
                path = os.path.join(root, name)
                try:
                    with open(path, encoding="utf-8") as f:
                        document = json.load(f)
                except (OSError, ValueError) as error:
                    print(f"font-text: skipping {path}: {error}", file=sys.stderr)
                    continue
                for text in strings(document):
                    chars.update(c for c in text if c.isprintable() or c == " ")
    text = "".join(sorted(chars))
    # Only rewrite on change, so the fonts are subset again only when the texts change.
    try:
        with open(output, encoding="utf-8") as f:
            if f.read() == text:
                return 0
    except OSError:
        pass
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
