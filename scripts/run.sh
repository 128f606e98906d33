#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Installs what is missing, builds Ruvelin natively and runs it full screen.
# Any arguments are passed to the program instead of /s (for example /c or /p ID).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset native >/dev/null
cmake --build --preset native --target ruvelin
if [ $# -eq 0 ]; then set -- /s; fi
exec build/native/ruvelin "$@"
