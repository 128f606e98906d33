#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Gives every file git tracks the two SPDX lines that `reuse lint` looks for,
# in the comment syntax of its kind: after a #! line or an XML declaration,
# before everything else. A line a file already carries is not added again,
# so running it again changes nothing; files that cannot carry a
# comment are listed in .reuse/dep5 instead.
#
#   python3 scripts/spdx-headers.py [--check]    (--check: list the files that lack the lines, exit 1 if any)
import fnmatch
import os
import subprocess
import sys

# Split so that licence scanners do not take this file's own text for its header.
COPYRIGHT = "SPDX-" "FileCopyrightText: 2026 The Ruvelin authors"
LICENSE = "SPDX-" "License-Identifier: MIT"

# (patterns, comment) in order; the first match decides. None: the file is
# covered by .reuse/dep5 or is a licence text.
STYLES = [
    (["LICENSE", "LICENSES/*", ".reuse/*"], None),
    (["*.cpp", "*.h", "*.c", "*.rc", "*.rc.in", "*.h.in"], ("// ", "")),
    (["*.sh", "*.bash", "*.py", "*.cmake", "CMakeLists.txt", "*/CMakeLists.txt", ".gitignore", ".clang-format",
      "*.supp", "*.desktop.in", ".ci/*", "debian/rules", "debian/control", "debian/tests/*",
      "debian/*.lintian-overrides", "*.nsi", "packaging/ruvelin-add-to-xscreensaver"], ("# ", "")),
    (["*.xml", "*.manifest"], ("<!-- ", " -->")),
    (["*.md"], ("<!-- ", " -->")),
    (["man/*.in"], ('.\\" ', "")),
]


def style_of(path):
    for patterns, style in STYLES:
        if any(fnmatch.fnmatch(path, p) for p in patterns):
            return style, True
    return None, False


def dep5_covers(path):
    covered = []
    with open(".reuse/dep5", encoding="utf-8") as dep5:
        for line in dep5:
            if line.startswith("Files:"):
                covered += line[len("Files:"):].split()
            elif line.startswith(" ") and covered is not None and not line.strip().startswith("."):
                covered += line.split()
    return any(fnmatch.fnmatch(path, p) for p in covered)


def main():
    check = "--check" in sys.argv[1:]
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    files = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"], check=True,
                           capture_output=True).stdout.decode().split("\0")
    missing = []
    for path in sorted(f for f in files if f and os.path.isfile(f) and not os.path.islink(f)):
        style, known = style_of(path)
        if style is None:
            if not known and not dep5_covers(path):
                missing.append(path + " (no comment syntax known: add it here or to .reuse/dep5)")
            continue
        with open(path, encoding="utf-8", newline="") as f:
            text = f.read()
        # Where .reuse/dep5 states the copyright (platform/, which names no
        # product), the file carries the licence line alone.
        lines_for_file = (LICENSE,) if dep5_covers(path) else (COPYRIGHT, LICENSE)
        wanted = [line for line in lines_for_file if line not in text[:2000]]
        if not wanted:
            continue
        if check:
            missing.append(path)
            continue
        newline = "\r\n" if "\r\n" in text[:500] else "\n"
        start, end = style
        header = "".join(start + line + end + newline for line in wanted)
        lines = text.splitlines(keepends=True)
        keep = 1 if lines and (lines[0].startswith("#!") or lines[0].startswith("<?xml")) else 0
        # A comment right below would read as one with the header (lintian takes
        # the comment above an override for its reason), so a blank line parts them.
        if len(wanted) == 2 and len(lines) > keep and lines[keep].startswith(start.rstrip()):
            header += newline
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write("".join(lines[:keep]) + header + "".join(lines[keep:]))
        print("added to", path)
    for path in missing:
        print("missing:", path)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
