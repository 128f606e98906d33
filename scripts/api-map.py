#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT
"""Prints, as a markdown table, the file of platform/ that implements each Win32 function
that platform/win32.h declares, grouped by folder: the map in platform/README.md."""
import pathlib, re, sys
root = pathlib.Path(__file__).resolve().parent.parent / "platform"
declared = re.findall(r"WINAPI\s+\*?(\w+)\s*\(", (root / "win32.h").read_text())
where = {}
for source in sorted(root.rglob("*.cpp")):
    for name in re.findall(r"^[\w\s\*]*?WINAPI\s+\*?(\w+)\s*\(", source.read_text(), re.M):
        where.setdefault(name, source.relative_to(root).as_posix())
rows = {}
for name in declared:
    if name == "WinMain":
        continue
    rows.setdefault(where.get(name, "(missing)"), []).append(name)
print("| File | Functions |\n|---|---|")
for path in sorted(rows):
    print(f"| `{path}` | {', '.join('`' + n + '`' for n in sorted(rows[path]))} |")
missing = rows.get("(missing)")
sys.exit(1 if missing else 0)
