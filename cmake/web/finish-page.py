#!/usr/bin/env python3
"""Finishes the linked web page into a folder a static host can serve as it is (FOLDER/site/):

  index.html              the page, with the names and sizes of its downloads and the game's
                          picture written in
  scrubin.<hash>.js       the runtime, the code and the data file under names that change with
  scrubin.<hash>.wasm     their contents, so a host may let browsers keep them for good
  scrubin.<hash>.data
  sw.js                   the service worker (this build's version and file list written in)
  manifest.webmanifest    name, icons, portrait, full screen, colours
  icon-*.png, apple-touch-icon.png, favicon.ico
                          the game's icon at the sizes phones and browsers ask for

Every text and binary file also gets a brotli (.br, when the `brotli` tool is there) and a gzip
(.gz) copy beside it for hosts that send precompressed files. Files of earlier builds are removed.

usage: finish-page.py FOLDER NAME SOURCE_DIR     (FOLDER/NAME.html, .js, .wasm, .data)
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

DOWNLOADS_PLACEHOLDER = "/*SCRUBIN_DOWNLOADS*/{}"
PICTURE_PLACEHOLDER = "<!--SCRUBIN_PICTURE-->"
WORKER_PLACEHOLDER = "/*SCRUBIN_WORKER*/{}"
THEME = "#10252b"
ICON_BACKGROUND = "#246e6a"
# (file, pixels, maskable): the sizes Android asks for, iOS's home screen icon, and a maskable one
# whose picture keeps inside the middle 80 % that every mask leaves.
ICONS = [("icon-192.png", 192, False), ("icon-512.png", 512, False), ("icon-maskable-512.png", 512, True),
         ("apple-touch-icon.png", 180, False)]
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest", ".ico", ".svg")


def content_hash(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()[:12]


def write_atomic(path, data):
    # Written under a temporary name first: a server never sees half a file.
    temporary = path + ".part"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


def compress(path, brotli):
    with open(path, "rb") as f:
        data = f.read()
    write_atomic(path + ".gz", gzip.compress(data, compresslevel=9, mtime=0))
    sizes = {"raw": len(data), "gz": os.path.getsize(path + ".gz")}
    if brotli:
        subprocess.run([brotli, "--force", "--best", "--output=" + path + ".br.part", path], check=True)
        # The tool gives its output the input's time (to the second): a server would take the
        # copy for an older one. It is made now.
        os.utime(path + ".br.part")
        os.replace(path + ".br.part", path + ".br")
        sizes["br"] = os.path.getsize(path + ".br")
    return sizes


def render_icons(svg, site):
    """The PNG icons and favicon.ico from the game's SVG icon (ImageMagick's convert, or
    rsvg-convert for the PNGs); the names written, or [] with a warning when no tool is there."""
    convert = shutil.which("convert")
    if not convert:
        print("finish-page: ImageMagick's convert is missing; the page has no icons", file=sys.stderr)
        return []
    written = []
    for name, size, maskable in ICONS:
        out = os.path.join(site, name)
        if maskable:
            inner = int(size * 0.8)
            command = [convert, "-background", "none", "-density", "600", svg, "-resize", f"{inner}x{inner}",
                       "-background", ICON_BACKGROUND, "-gravity", "center", "-extent", f"{size}x{size}"]
        else:
            command = [convert, "-background", "none", "-density", "600", svg, "-resize", f"{size}x{size}"]
        subprocess.run(command + ["-depth", "8", "PNG32:" + out + ".part"], check=True)
        os.replace(out + ".part", out)
        written.append(name)
    favicon = os.path.join(site, "favicon.ico")
    subprocess.run([convert, "-background", "none", "-density", "300", svg, "-define",
                    "icon:auto-resize=48,32,16", "ICO:" + favicon + ".part"], check=True)
    os.replace(favicon + ".part", favicon)
    written.append("favicon.ico")
    return written


def manifest(icons):
    entries = []
    for name, size, maskable in ICONS:
        if name in icons and name != "apple-touch-icon.png":
            entries.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png",
                            "purpose": "maskable" if maskable else "any"})
    return {
        "name": "Scrub In",
        "short_name": "Scrub In",
        "description": "A casual surgery game: clean, cut, stitch and send your patients home.",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "display_override": ["fullscreen", "standalone"],
        "orientation": "portrait",
        "theme_color": THEME,
        "background_color": THEME,
        "icons": entries,
    }


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    folder, name, source = sys.argv[1:4]
    site = os.path.join(folder, "site")
    os.makedirs(site, exist_ok=True)
    brotli = shutil.which("brotli")
    if not brotli:
        print("finish-page: the brotli tool is missing; only gzip copies are written", file=sys.stderr)

    # The downloads under names that change with their contents.
    downloads, sizes, keep = {}, {}, set()
    for kind in ("js", "wasm", "data"):
        built = os.path.join(folder, f"{name}.{kind}")
        if not os.path.isfile(built):
            print(f"finish-page: {built} is missing", file=sys.stderr)
            return 1
        stamped = f"{name}.{content_hash(built)}.{kind}"
        if not os.path.isfile(os.path.join(site, stamped)):
            shutil.copyfile(built, os.path.join(site, stamped + ".part"))
            os.replace(os.path.join(site, stamped + ".part"), os.path.join(site, stamped))
        downloads[kind] = stamped
        sizes[stamped] = os.path.getsize(built)
        keep.add(stamped)

    icons = render_icons(os.path.join(source, "assets", "art", "icon", "scrubin.svg"), site)
    keep.update(icons)
    write_atomic(os.path.join(site, "manifest.webmanifest"),
                 (json.dumps(manifest(icons), indent=2) + "\n").encode("utf-8"))
    keep.add("manifest.webmanifest")

    with open(os.path.join(folder, name + ".html"), encoding="utf-8") as f:
        html = f.read()
    if DOWNLOADS_PLACEHOLDER not in html or PICTURE_PLACEHOLDER not in html:
        print(f"finish-page: {name}.html has no place for the downloads or the picture", file=sys.stderr)
        return 1
    with open(os.path.join(source, "assets", "art", "icon", "scrubin.svg"), encoding="utf-8") as f:
        picture = f.read().strip()
    picture = picture.replace("<svg ", '<svg class="picture" aria-hidden="true" ', 1)
    html = html.replace(DOWNLOADS_PLACEHOLDER, "/*SCRUBIN_DOWNLOADS*/" + json.dumps(
        {"script": downloads["js"], "wasm": downloads["wasm"], "data": downloads["data"], "sizes": sizes},
        sort_keys=True))
    html = html.replace(PICTURE_PLACEHOLDER, picture)
    write_atomic(os.path.join(site, "index.html"), html.encode("utf-8"))
    keep.add("index.html")

    # The worker caches exactly this build's files; its version changes whenever any of them does.
    cached = ["./", downloads["js"], downloads["wasm"], downloads["data"], "manifest.webmanifest"] + icons
    version = hashlib.sha256(html.encode("utf-8") + "".join(sorted(keep)).encode("utf-8")).hexdigest()[:12]
    with open(os.path.join(source, "web", "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    if WORKER_PLACEHOLDER not in worker:
        print("finish-page: web/sw.js has no place for the version", file=sys.stderr)
        return 1
    worker = worker.replace(WORKER_PLACEHOLDER, "/*SCRUBIN_WORKER*/" + json.dumps({"version": version, "files": cached}))
    write_atomic(os.path.join(site, "sw.js"), worker.encode("utf-8"))
    keep.add("sw.js")

    # Earlier builds' files (and their compressed copies) go.
    for entry in os.listdir(site):
        base = entry[:-3] if entry.endswith((".br", ".gz")) else entry
        if base not in keep or entry.endswith(".part"):
            os.remove(os.path.join(site, entry))

    totals = {"raw": 0, "gz": 0, "br": 0}
    for entry in sorted(keep):
        if entry.endswith(COMPRESSED) or entry == "sw.js":
            got = compress(os.path.join(site, entry), brotli)
            for key in totals:
                totals[key] += got.get(key, got["gz"] if key == "br" else 0)
        else:
            for key in totals:
                totals[key] += os.path.getsize(os.path.join(site, entry))
    summary = f"finish-page: {site}: {totals['raw'] / 1e6:.2f} MB, {totals['gz'] / 1e6:.2f} MB gzipped"
    if brotli:
        summary += f", {totals['br'] / 1e6:.2f} MB brotli"
    print(summary + f" (version {version})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
