#!/usr/bin/env python3
"""Finishes the linked web page: writes the sizes of its downloads into the page (so the loading
bar can count every one of them, whatever the server compresses) and stores a gzip copy of each
file beside it for servers that send precompressed files.

usage: finish-page.py FOLDER NAME        (NAME.html, NAME.js, NAME.wasm, NAME.data)
"""
import gzip
import json
import os
import sys

PLACEHOLDER = "/*SCRUBIN_DOWNLOAD_SIZES*/{}"


def compress(path):
    with open(path, "rb") as f:
        data = f.read()
    packed = gzip.compress(data, compresslevel=9, mtime=0)
    # Written under a temporary name first: a server never sees half a file.
    temporary = path + ".gz.part"
    with open(temporary, "wb") as f:
        f.write(packed)
    os.replace(temporary, path + ".gz")
    return len(data), len(packed)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    folder, name = sys.argv[1], sys.argv[2]
    page = os.path.join(folder, name + ".html")
    downloads = {}
    for suffix in (".js", ".wasm", ".data"):
        path = os.path.join(folder, name + suffix)
        if os.path.isfile(path):
            downloads[name + suffix] = os.path.getsize(path)
    with open(page, encoding="utf-8") as f:
        html = f.read()
    if PLACEHOLDER in html:
        html = html.replace(PLACEHOLDER, "/*SCRUBIN_DOWNLOAD_SIZES*/" + json.dumps(downloads, sort_keys=True))
    elif "/*SCRUBIN_DOWNLOAD_SIZES*/" not in html:
        print(f"finish-page: {page} has no place for the download sizes", file=sys.stderr)
        return 1
    with open(page, "w", encoding="utf-8") as f:
        f.write(html)
    total, packed = 0, 0
    for file in [name + ".html"] + sorted(downloads):
        size, small = compress(os.path.join(folder, file))
        total += size
        packed += small
    print(f"finish-page: {total / 1e6:.2f} MB, {packed / 1e6:.2f} MB gzipped")
    return 0


if __name__ == "__main__":
    sys.exit(main())
