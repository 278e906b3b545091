#!/usr/bin/env python3
"""Writes the seed corpus of the module reader's fuzz target.

The files are built from the layout in docs/module-format.md, independently
of the C++ writer, so the corpus also checks that the document and the
reader agree. Files named valid-* must read; every other file must be
rejected (the regular test `ModuleBadInput.FuzzCorpus` checks both).
Usage: fuzz/make_corpus.py [OUTDIR]   (default: fuzz/corpus next to this script)
"""
import json
import os
import struct
import sys


def module(header, blobs=b"", version=1):
    text = json.dumps(header, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    return b"TALLYMOD" + struct.pack("<IIQ", version, len(text), len(blobs)) + text + blobs


def tiny():
    return {"root": "main", "blobs": [], "symbols": [{"name": "main", "class": "Clip", "frames": [{}]}]}


def typical():
    png = b"\x89PNG\r\n\x1a\n" + bytes(range(24))
    mp3 = b"ID3" + bytes(40)
    square = {"paths": [{"d": [["M", 0, 0], ["L", 40, 0], ["L", 40, 40], ["L", 0, 40], ["Z"]],
                         "fill": {"kind": "solid", "rgb": 16711680, "alpha": 1},
                         "stroke": {"paint": {"kind": "solid", "rgb": 0, "alpha": 1}, "width": 2,
                                    "cap": "round", "join": "miter", "miterLimit": 4}}]}
    curve = {"paths": [{"d": [["M", 0, 0], ["Q", 10, -10, 20, 0], ["C", 25, 5, 30, 10, 20, 20],
                              ["A", 10, 10, 5, 5, 0, 270], ["Z"]],
                        "fill": {"kind": "linear", "p0": [0, 0], "p1": [20, 0],
                                 "stops": [[0, 255, 1], [1, 65280, 0.5]]},
                        "evenOdd": True, "opacity": 0.5},
                       {"d": [["M", -5, -5], ["L", 5, 5]],
                        "fill": {"kind": "radial", "p0": [0, 0], "p1": [1, 1], "r": 5,
                                 "stops": [[0, 16777215, 1], [1, 0, 1]]}}]}
    return {
        "root": "game1", "variant": "L3", "frameRate": 24, "width": 1024, "height": 768,
        "blobs": [[0, len(png)], [len(png), len(mp3)]],
        "images": [{"id": "apple", "width": 8, "height": 8, "blob": 0}],
        "sounds": [{"name": "jingle", "durationMs": 480, "blob": 1}],
        "texts": [{"text": "一二三 123", "font": "Noto Sans CJK SC", "size": 28, "rgb": 3355443,
                   "bold": True, "align": "center", "width": 120, "height": 36}],
        "shapes": [square, curve],
        "symbols": [
            {"name": "game1", "class": "Codes.game1",
             "labels": [["start", 1], ["done", 2]],
             "frames": [
                 {"place": [{"key": 1, "kind": "shape", "ref": 1},
                            {"key": 2, "name": "btn0", "kind": "symbol", "ref": 1,
                             "matrix": [1, 0, 0, 1, 100, 200]},
                            {"key": 3, "name": "btn1", "kind": "symbol", "ref": 1,
                             "matrix": [0.5, 0, 0, 0.5, 300, 200],
                             "color": [1, 1, 1, 1, 0, 0, 0, 0], "visible": False},
                            {"key": 4, "name": "txt", "kind": "text", "ref": 0},
                            {"key": 5, "name": "mcApple", "kind": "image", "ref": 0}],
                  "sounds": [0]},
                 {"place": [{"key": 1, "kind": "shape", "ref": 1}]}]},
            {"name": "Tile", "class": "pexa.ButtonBase",
             "frames": [{"place": [{"key": 1, "kind": "shape", "ref": 0}], "stop": True},
                        {"place": [{"key": 1, "kind": "shape", "ref": 0,
                                    "color": [0, 0, 0, 1, 255, 0, 0, 0]}]}]},
        ],
    }, png + mp3


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    os.makedirs(out, exist_ok=True)
    header, blobs = typical()
    good = module(header, blobs)
    files = {
        "valid-tiny.tmod": module(tiny()),
        "valid-typical.tmod": good,
        "truncated-preamble.tmod": good[:20],
        "truncated-header.tmod": good[:120],
        "truncated-blobs.tmod": good[:-5],
        "newer-version.tmod": module(tiny(), version=2),
        "wrong-magic.tmod": b"TALLYMOX" + module(tiny())[8:],
    }
    cycle = tiny()
    cycle["symbols"][0]["frames"] = [{"place": [{"key": 1, "kind": "symbol", "ref": 0}]}]
    files["cycle.tmod"] = module(cycle)
    bad_ref = tiny()
    bad_ref["symbols"][0]["frames"] = [{"place": [{"key": 1, "kind": "shape", "ref": 4}]}]
    files["bad-reference.tmod"] = module(bad_ref)
    # Symbols each placing the next (a chain) or four of the next (a fan-out):
    # at the limits of docs/module-format.md they read, past them they do not.
    def nested(levels, width):
        symbols = [{"name": "s%d" % i, "class": "Clip",
                    "frames": [{"place": [{"key": k + 1, "kind": "symbol", "ref": i + 1} for k in range(width)]
                                if i + 1 < levels else []}]} for i in range(levels)]
        return module({"root": "s0", "blobs": [], "symbols": symbols})
    files["valid-chain-64.tmod"] = nested(64, 1)
    files["deep-chain-65.tmod"] = nested(65, 1)
    files["valid-fan-4x7.tmod"] = nested(7, 4)
    files["fan-4x8.tmod"] = nested(8, 4)
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
