#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Builds both Windows release builds, the zip that holds them and the installer:
# build/win64/ruvelin-<version>-windows.zip (64-bit/ruvelin.scr, 32-bit/ruvelin.scr, INSTALL.txt)
# and build/win64/ruvelin-<version>-setup.exe.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
for preset in mingw32 mingw64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target ruvelin
done
cmake --build --preset mingw64 --target windows-zip windows-installer
ls -l build/win64/ruvelin-*-windows.zip build/win64/ruvelin-*-setup.exe
