#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# A long real-time run of the program as an XScreenSaver display mode (--root,
# drawing into $XSCREENSAVER_WINDOW) on a private Xvfb, with the program's
# memory sampled at a fixed interval. Prints a markdown table (elapsed time,
# VmRSS, VmHWM, CPU so far) and a closing line with the growth of VmRSS after the
# first sample at one minute or later.
#
#   bench/rss-run.sh [--program PATH] [--duration SECONDS] [--interval SECONDS]
#                    [--size WxH] [--stars N] [-- EXTRA PROGRAM ARGS]
#
# Defaults: build/native/ruvelin, 3600 s, every 60 s, 1920x1080, 64 stars. Exits
# non-zero when the program ends before the duration is over.
set -uo pipefail
source "$(dirname "$0")/lib.bash"

# What the run needs beyond the build: Xvfb, xdpyinfo, a C compiler and Xlib.
packages=(xvfb x11-utils gcc libc6-dev libx11-dev libxext-dev libxdamage-dev)

program=$root/build/native/ruvelin
duration=3600
interval=60
size=1920x1080
stars=64
extra=()
while [ $# -gt 0 ]; do
  case $1 in
    --program) program=$2; shift 2 ;;
    --duration) duration=$2; shift 2 ;;
    --interval) interval=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --stars) stars=$2; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    -h | --help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) die "unknown option $1" ;;
  esac
done
[ -x "$program" ] || die "no program at $program"
program=$(realpath "$program")

ensure_packages "${packages[@]}" || die "cannot install ${packages[*]}"
build_helpers
start_xvfb "$size"
export DISPLAY=$xvfb_display
make_window "$size"

config=$(make_config "$stars")
XDG_CONFIG_HOME=$config XSCREENSAVER_WINDOW=$window_hex RUVELIN_SEED=7 \
  "$program" --root "${extra[@]}" >"$work/program.log" 2>&1 &
pid=$!
bench_started+=("$pid")

echo "rss-run: $(basename "$program") --root ${extra[*]}, ${size}, $stars stars, $duration s, started $(date -u '+%F %T') UTC"
echo "program: $program"
echo
echo "| elapsed | VmRSS (kB) | VmHWM (kB) | CPU so far (s) |"
echo "|---:|---:|---:|---:|"

start=$(date +%s)
first_rss= baseline= largest=0 status=0
sleep 2
elapsed=$(($(date +%s) - start))
while :; do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo
    echo "the program ended after ${elapsed} s:"
    tail -n 5 "$work/program.log"
    status=1
    break
  fi
  rss=$(status_kb "$pid" VmRSS)
  hwm=$(status_kb "$pid" VmHWM)
  cpu=$(awk -v t="$(cpu_ticks "$pid")" -v hz="$clock_ticks" 'BEGIN { printf "%.2f", t / hz }')
  printf '| %d:%02d | %s | %s | %s |\n' $((elapsed / 60)) $((elapsed % 60)) "$rss" "$hwm" "$cpu"
  [ -z "$first_rss" ] && first_rss=$rss
  if [ -z "$baseline" ] && [ "$elapsed" -ge 60 ]; then
    baseline=$rss
  elif [ -n "$baseline" ] && [ "$rss" -gt "$largest" ]; then
    largest=$rss
  fi
  [ "$elapsed" -ge "$duration" ] && break
  # The next sample on the interval's grid, or at the end.
  next=$(((elapsed / interval + 1) * interval))
  [ "$next" -gt "$duration" ] && next=$duration
  sleep $((start + next - $(date +%s))) 2>/dev/null
  elapsed=$(($(date +%s) - start))
done

echo
if [ -n "$baseline" ] && [ "$largest" -gt 0 ]; then
  echo "VmRSS: $first_rss kB at start, $baseline kB at one minute, at most $largest kB after it" \
       "($((largest - baseline)) kB more than at one minute)"
fi
stop_process "$pid"
exit $status
