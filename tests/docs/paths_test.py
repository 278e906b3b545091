#!/usr/bin/env python3
"""Every repository path that docs/ and the README files name exists.

A path is a word in backticks, or a plain word, that holds a '/' and ends in
a source or data file's extension or in '/'. It counts as present when it
names a file or folder of the repository from the top, from the folder of
the page, or as the tail of a path in the repository (`qingjing/rows.cpp`
for src/course/Codes/activities/qingjing/rows.cpp). A placeholder (`<kind>`)
or a '*' matches any one name. Paths of the built content root or of build
folders (.tmod, .mp3, .json, build/, dot folders) are not repository paths
and are passed over. In a README below the top, a file named without a
folder (`Script.h`) is one of that folder's files, or of the folders below it.

Usage: paths_test.py REPO_ROOT
"""
import fnmatch
import pathlib
import re
import subprocess
import sys

EXTENSIONS = (".cpp", ".h", ".md", ".py", ".sh", ".tsv", ".tsrc", ".txt", ".svg", ".cmake",
              ".script", ".expected", ".say", ".sfx", ".png", ".desktop", ".xml")
SKIP_PREFIXES = ("build", "/", "http", "~", "../", ".", "Volume6/", "$", "usr/", "any/", "OUTPUT_DIR", "sounds/")
WORD = re.compile(r"[A-Za-z0-9_.<>*{}\-/]+")


def repository_files(root):
    try:
        out = subprocess.run(["git", "-C", str(root), "ls-files", "--cached", "--others", "--exclude-standard"], check=True, capture_output=True,
                             text=True).stdout.split("\n")
        files = [f for f in out if f]
    except (OSError, subprocess.CalledProcessError):
        files = [str(p.relative_to(root)) for p in root.rglob("*") if p.is_file() and ".git" not in p.parts]
    folders = set()
    for f in files:
        parts = f.split("/")
        for i in range(1, len(parts)):
            folders.add("/".join(parts[:i]) + "/")
    return files, folders


def candidates(text):
    # Quoted messages ("a.tsrc:3: error: ..."), kept to their line breaks.
    text = re.sub(r"`[^`]*(error|warning):[^`]*`", lambda m: "\n" * m.group(0).count("\n"), text)
    fenced = False
    for line_no, line in enumerate(text.split("\n"), 1):
        # Examples in fenced blocks.
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        if fenced:
            continue
        for word in WORD.findall(line):
            word = word.rstrip(".,:;)")
            if "/" not in word or word.startswith(SKIP_PREFIXES) or "//" in word:
                continue
            if not (word.endswith("/") or word.endswith(EXTENSIONS)):
                continue
            yield line_no, word


def pattern_of(word):
    # "<kind>", "{a,b}", "NAME", "SOURCE_DIR" and the N of "lessionN" or "vN"
    # stand for one name or a part of it.
    word = re.sub(r"<[^>]*>|\{[^}]*\}", "*", word)
    word = re.sub(r"\b[A-Z][A-Z_]+\b", "*", word)
    return re.sub(r"(?<=[a-z_])N(?![A-Za-z])", "*", word)


def present(word, page_dir, files, folders):
    pattern = pattern_of(word)
    names = folders if pattern.endswith("/") else files
    for base in ("", page_dir + "/" if page_dir else ""):
        full = base + pattern
        if any(fnmatch.fnmatchcase(n, full) for n in names):
            return True
    return any(fnmatch.fnmatchcase(n, "*/" + pattern) for n in names)


BARE = re.compile(r"`([A-Za-z0-9_]+\.(?:h|cpp|py|sh))`")


def bare_names(text):
    for line_no, line in enumerate(text.split("\n"), 1):
        for name in BARE.findall(line):
            yield line_no, name


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    files, folders = repository_files(root)
    pages = [f for f in files if f.startswith("docs/") and f.endswith(".md")]
    pages += [f for f in files if f.endswith("README.md")]
    missing = []
    for page in sorted(set(pages)):
        page_dir = str(pathlib.PurePosixPath(page).parent)
        page_dir = "" if page_dir == "." else page_dir
        text = (root / page).read_text(encoding="utf-8")
        for line_no, word in candidates(text):
            if not present(word, page_dir, files, folders):
                missing.append(f"{page}:{line_no}: no {word} in the repository")
        if page.endswith("README.md") and page_dir:
            for line_no, name in bare_names(text):
                pattern = page_dir + "/*" + pattern_of(name)
                if not any(f.startswith(page_dir + "/") and fnmatch.fnmatchcase(f, pattern) for f in files):
                    missing.append(f"{page}:{line_no}: no {name} in {page_dir}/")
    for m in missing:
        print(m)
    print(f"{len(pages)} pages read, {len(missing)} missing path(s)")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
