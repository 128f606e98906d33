#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# The recorder with --zoom N: every frame is the frame of the same seed and tick
# at the window size / N (rounded up), every pixel enlarged to N x N, cut to the
# window. Also for a size that N does not divide.
#
#   tests/record/zoom.sh <path-to-ruvelin-record>
set -uo pipefail
record=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for zoom in 2 3; do
  width=250 height=170
  logical=$(((width + zoom - 1) / zoom))x$(((height + zoom - 1) / zoom))
  "$record" --size ${width}x$height --stars 40 --seed 11 --ticks 30 --zoom $zoom --output "$work/zoomed.gif" >/dev/null &&
    "$record" --size "$logical" --stars 40 --seed 11 --ticks 30 --output "$work/logical.gif" >/dev/null || {
    echo "FAIL zoom $zoom: the recorder failed"
    failed=1
    continue
  }
  convert "$work/zoomed.gif" -coalesce rgb:"$work/zoomed.rgb"
  convert "$work/logical.gif" -coalesce -sample "$((zoom * 100))%" -crop ${width}x$height+0+0 +repage rgb:"$work/enlarged.rgb"
  lit=$(tr -d '\0' <"$work/zoomed.rgb" | wc -c)
  if [ "$lit" -eq 0 ]; then
    echo "FAIL zoom $zoom: no stars recorded"
    failed=1
  elif cmp -s "$work/zoomed.rgb" "$work/enlarged.rgb" && [ -s "$work/zoomed.rgb" ]; then
    echo "PASS zoom $zoom: 30 frames of ${width}x$height are the $logical frames enlarged"
  else
    echo "FAIL zoom $zoom: the frames differ from the $logical frames enlarged"
    failed=1
  fi
done
exit $failed
