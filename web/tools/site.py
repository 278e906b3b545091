#!/usr/bin/python3
"""Assembles the browser build's site folder beside the program that
Emscripten wrote there: the page's files, the built content (copied from
the native build, never built again), the content index, the sound lengths
and the course font as WOFF2 subsets of the characters the course shows.

Usage: site.py SOURCE_DIR BUILT_CONTENT SITE_DIR"""
import hashlib
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sound_lengths  # noqa: E402

PAGE_FILES = ["index.html", "host.js", "manifest.webmanifest", "tally.svg"]
FONTS = {
    "course.woff2": "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "course-bold.woff2": "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
}
FONT_NUMBER = 2  # Noto Sans CJK SC inside the collections
# Files whose characters can be shown: module sources, tables, art, code.
TEXT_SUFFIXES = (".tsrc", ".tsv", ".svg", ".cpp", ".h")


def copy_if_changed(src, dst):
    if os.path.exists(dst):
        s, d = os.stat(src), os.stat(dst)
        if s.st_size == d.st_size and int(s.st_mtime) == int(d.st_mtime):
            return
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copy2(src, dst)


def copy_content(built, site):
    """The built modules and sounds; returns {path: size}."""
    files = {}
    target = os.path.join(site, "content")
    for folder, dirs, names in os.walk(built):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in sorted(names):
            if not name.endswith((".tmod", ".mp3")):
                continue
            src = os.path.join(folder, name)
            rel = os.path.relpath(src, built).replace(os.sep, "/")
            copy_if_changed(src, os.path.join(target, rel))
            files[rel] = os.path.getsize(src)
    # Files of an older build that the content no longer has.
    for folder, _, names in os.walk(target):
        for name in names:
            rel = os.path.relpath(os.path.join(folder, name), target).replace(os.sep, "/")
            if rel.endswith((".tmod", ".mp3")) and rel not in files:
                os.remove(os.path.join(folder, name))
    return files


def shown_characters(source):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.update("，。！？、；：“”‘’（）《》…—·×÷＋－＝")
    for top in ("content", "src/engine", "src/course"):
        for folder, _, names in os.walk(os.path.join(source, top)):
            for name in names:
                if name.endswith(TEXT_SUFFIXES):
                    with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                        chars.update(c for c in f.read() if ord(c) >= 0x80)
    return "".join(sorted(c for c in chars if c.isprintable()))


def make_fonts(source, site):
    from fontTools import subset
    from fontTools.ttLib import TTCollection

    text = shown_characters(source)
    stamp = hashlib.sha256(text.encode()).hexdigest()
    folder = os.path.join(site, "fonts")
    os.makedirs(folder, exist_ok=True)
    stamp_file = os.path.join(folder, ".characters")
    if os.path.exists(stamp_file) and open(stamp_file).read() == stamp and all(
        os.path.exists(os.path.join(folder, n)) for n in FONTS
    ):
        return
    for name, collection in FONTS.items():
        font = TTCollection(collection).fonts[FONT_NUMBER]
        options = subset.Options()
        options.flavor = "woff2"
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.notdef_outline = True
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
        font.flavor = "woff2"
        font.save(os.path.join(folder, name))
    with open(stamp_file, "w") as f:
        f.write(stamp)


def site_files(site):
    out = []
    for folder, dirs, names in os.walk(site):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in sorted(names):
            if not name.startswith(".") and name != "sw.js":
                out.append(os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/"))
    return out


def main():
    source, built, site = sys.argv[1:4]
    web = os.path.join(source, "web")
    for name in PAGE_FILES:
        shutil.copyfile(os.path.join(web, name), os.path.join(site, name))
    if not os.path.exists(os.path.join(built, "start.tmod")):
        sys.exit("site.py: no built content in " + built)
    files = copy_content(built, site)
    with open(os.path.join(site, "content", "index.json"), "w") as f:
        json.dump({"files": files}, f, separators=(",", ":"))
    lib = sound_lengths.open_library()
    lengths = {}
    for rel in files:
        if rel.endswith(".mp3"):
            ms = sound_lengths.length_ms(lib, os.path.join(built, rel))
            if ms is not None:
                lengths[rel] = ms
    with open(os.path.join(site, "content", "sound-lengths.json"), "w") as f:
        json.dump(lengths, f, separators=(",", ":"))
    make_fonts(source, site)
    # The release: every file's content; the shell that works offline at once.
    digest = hashlib.sha256()
    for rel in site_files(site):
        digest.update(rel.encode())
        with open(os.path.join(site, rel), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    shell = ["./", "index.html", "host.js", "tally.js", "tally.wasm", "manifest.webmanifest", "tally.svg",
             "fonts/course.woff2", "fonts/course-bold.woff2", "content/index.json", "content/start.tmod"]
    with open(os.path.join(web, "sw.js")) as f:
        worker = f.read()
    worker = worker.replace("@RELEASE@", digest.hexdigest()[:16]).replace("@SHELL@", json.dumps(shell))
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write(worker)


if __name__ == "__main__":
    main()
