#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# The whole system while the screen saver runs, measured from outside the program:
#
#  X11      the program as an XScreenSaver display mode (--root, drawing into
#           $XSCREENSAVER_WINDOW, a window covering a private Xvfb), beside the
#           XScreenSaver display modes bouboule and starfish when installed, each
#           in the same kind of window: CPU of the program and of the X server,
#           the program's peak RSS (VmHWM) and its ticks per second.
#  Wayland  the program full screen (/s, SDL_VIDEODRIVER=wayland) under weston
#           (pixman renderer) nested in a private Xvfb: CPU of the program and
#           of the compositor (weston and its shell client), of the Xvfb that
#           shows weston, peak RSS, ticks per second and the program's window
#           updates per second.
#  Web      the web page (build/web, cmake --preset web) in headless Chromium
#           with software rendering, its canvas at --size: CPU of Chromium's
#           renderer and GPU processes (bench/webpage.py) and the page's ticks
#           per second, beside the first program's CPU (with the X server's)
#           in the X11 table.
#  Start-up the time from the program's fork to its first drawing into the
#           window and to the first stars on it (--root under Xvfb; bench/firstframe.c).
#
#   bench/system.sh [--program NAME=PATH]... [--stars "64 10"] [--seconds 10]
#                   [--rounds 3] [--size 1920x1080] [--wayland-size 1280x720]
#                   [--hacks "bouboule starfish"] [--startup-runs 5]
#                   [--only x11,wayland,startup,hidpi,wayland-hidpi,web] [--args "ARGS"]
#                   [--web DIR]
#                   [--args-for NAME "ARGS"] [--warmup 2] [--tick-symbol StepStars]
#
# Several programs (e.g. --program before=PATH --program after=PATH) are measured
# in the same run, one after the other in turns, every round and star count. The
# star count goes into CONTROL.INI in a private $XDG_CONFIG_HOME; --args adds
# arguments to every run of the programs (not of the XScreenSaver modes), with
# @STARS@ standing for the star count. Each measurement starts the program
# afresh, waits --warmup seconds, then measures --seconds seconds. Tables are
# markdown on stdout (median of the rounds, min–max when they differ); progress
# and the single runs go to stderr. CPU is user plus system time from
# /proc/PID/stat over the measured interval, as a share of one core.
#
# Ticks per second: the program's tick function (--tick-symbol, default
# StepStars) gets a uprobe and `perf stat` counts its calls in the program over
# the measured interval: counted by the kernel, nothing in the program changes,
# and a hit costs a few microseconds (25 a second: well under 0.1 % of a core).
# Window updates per second on Wayland are counted the same way: calls from the
# program into SDL_UpdateWindowSurface, SDL_UpdateWindowSurfaceRects and
# SDL_RenderPresent. Needs root for the probes; without them those columns say n/a.
#
# HiDPI    --root with 64 stars on a 3840x2160 Xvfb at Xft.dpi 192 (a zoom of 2:
#           the field runs at 1920x1080 and every copy to the window is enlarged
#           by the program), beside the same program at 1920x1080 without
#           Xft.dpi, in the same rounds; the last column is the CPU of both
#           together against the 1920x1080 run.
# Wayland HiDPI (wayland-hidpi) /s with 64 stars on weston with one output of
#           3840x2160 at scale 2 (the program copies each pixel as a 2 x 2
#           block of a buffer at the device size), beside 1920x1080 at scale
#           1: program and compositor CPU, and both together against the
#           1920x1080 run.
#
# Every Xvfb picks its own display (-displayfd).
set -uo pipefail
source "$(dirname "$0")/lib.bash"

# What the measurements need beyond the build; installed when missing.
packages=(xvfb x11-utils gcc libc6-dev libx11-dev libxext-dev libxdamage-dev
          linux-perf weston xscreensaver-data xscreensaver-data-extra)
hack_dir=/usr/libexec/xscreensaver

names=() paths=()
declare -A extra_for=()
stars_list="64 10"
seconds=10
warmup=2
rounds=3
size=1920x1080
wayland_size=1280x720
hacks="bouboule starfish"
startup_runs=5
only=x11,wayland,startup,hidpi,wayland-hidpi,web
web_dir=$root/build/web
all_args=
tick_symbol=StepStars
while [ $# -gt 0 ]; do
  case $1 in
    --program)
      [[ $2 == *=* ]] && { names+=("${2%%=*}"); paths+=("${2#*=}"); } ||
        { names+=("$(basename "$2")"); paths+=("$2"); }
      shift 2 ;;
    --stars) stars_list=${2//,/ }; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --warmup) warmup=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --wayland-size) wayland_size=$2; shift 2 ;;
    --hacks) hacks=${2//,/ }; shift 2 ;;
    --startup-runs) startup_runs=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --args) all_args=$2; shift 2 ;;
    --args-for) extra_for[$2]=$3; shift 3 ;;
    --tick-symbol) tick_symbol=$2; shift 2 ;;
    --web) web_dir=$2; shift 2 ;;
    -h | --help) sed -n '2,47p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) die "unknown option $1 (see --help)" ;;
  esac
done
if [ ${#names[@]} -eq 0 ]; then
  names=(current)
  paths=("$root/build/native/ruvelin")
fi
for i in "${!paths[@]}"; do
  [ -x "${paths[i]}" ] || die "no program at ${paths[i]}"
  paths[i]=$(realpath "${paths[i]}")
done
wants() { [[ ,$only, == *,$1,* ]]; }

ensure_packages "${packages[@]}" || die "cannot install ${packages[*]}"
build_helpers

present_hacks=()
for h in $hacks; do
  [ -x "$hack_dir/$h" ] && present_hacks+=("$h") || note "no $hack_dir/$h: left out"
done

# ---- probes ----------------------------------------------------------------------

probe_group=rvbench$$
probes_ok=0
declare -A tick_event=()
update_events=
remove_probes() { [ $probes_ok = 1 ] && perf probe -q -d "$probe_group:*" >/dev/null 2>&1; }
bench_cleanup_hooks+=(remove_probes)

setup_probes() {
  command -v perf >/dev/null || return 1
  [ "$(id -u)" -eq 0 ] || return 1
  if [ ! -e /sys/kernel/tracing/uprobe_events ]; then
    mount -t tracefs nodev /sys/kernel/tracing 2>/dev/null || return 1
  fi
  local i symbol sdl fn
  probes_ok=1
  for i in "${!paths[@]}"; do
    # The tick function's own name in the symbol table (C++ names are mangled).
    symbol=$(nm "${paths[i]}" 2>/dev/null | awk -v s="$tick_symbol" '$2 ~ /^[Tt]$/ && $3 ~ s { print $3; exit }')
    if [ -n "$symbol" ] &&
       perf probe -q -x "${paths[i]}" --no-demangle -a "$probe_group:tick$i=$symbol" >/dev/null 2>&1; then
      tick_event[$i]=$probe_group:tick$i
    else
      note "no uprobe on $tick_symbol in ${paths[i]}: its ticks are not counted"
    fi
  done
  sdl=$(ldd "${paths[0]}" | awk '$1 ~ /^libSDL2-2\.0\.so/ { print $3 }')
  if [ -n "$sdl" ]; then
    sdl=$(realpath "$sdl")
    for fn in SDL_UpdateWindowSurface SDL_UpdateWindowSurfaceRects SDL_RenderPresent; do
      perf probe -q -x "$sdl" -a "$probe_group:$fn=$fn" >/dev/null 2>&1 &&
        update_events+=${update_events:+,}$probe_group:$fn
    done
  fi
}
setup_probes || note "no uprobes (needs root and perf): ticks per second are not counted"

# ---- one measured run ------------------------------------------------------------

# Measures the running process $1 over $seconds after $warmup: sets m_prog,
# m_other (CPU share of the processes in $2, a space-separated list, summed),
# m_host (of process $3, or empty), m_hwm (kB), m_ticks, m_updates (per second),
# m_alive (0 when the program ended). $4 is the tick event, $5 the update events.
measure() {
  local pid=$1 others=$2 host=$3 tick=$4 updates=$5
  local p0 p1 o0=0 o1=0 h0=0 h1=0 t0 t1 q perf_out=$work/perf.csv events=
  sleep "$warmup"
  m_alive=1
  kill -0 "$pid" 2>/dev/null || { m_alive=0; return; }
  [ -n "$tick" ] && events=$tick
  [ -n "$updates" ] && events+=${events:+,}$updates
  p0=$(cpu_ticks "$pid")
  for q in $others; do o0=$((o0 + $(cpu_ticks "$q"))); done
  [ -n "$host" ] && h0=$(cpu_ticks "$host")
  t0=$(date +%s%N)
  rm -f "$perf_out"
  if [ -n "$events" ]; then
    perf stat -x, -o "$perf_out" -e "$events" -p "$pid" -- sleep "$seconds" 2>/dev/null
  else
    sleep "$seconds"
  fi
  p1=$(cpu_ticks "$pid")
  for q in $others; do o1=$((o1 + $(cpu_ticks "$q"))); done
  [ -n "$host" ] && h1=$(cpu_ticks "$host")
  t1=$(date +%s%N)
  m_hwm=$(status_kb "$pid" VmHWM)
  kill -0 "$pid" 2>/dev/null || m_alive=0
  local wall
  wall=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", (b - a) / 1e9 }')
  share() { awk -v d="$1" -v hz="$clock_ticks" -v w="$wall" 'BEGIN { printf "%.1f", d / hz / w * 100 }'; }
  m_prog=$(share $((p1 - p0)))
  m_other=$(share $((o1 - o0)))
  m_host=
  [ -n "$host" ] && m_host=$(share $((h1 - h0)))
  # perf stat measures its own `sleep $seconds`, so its counts are per that time.
  m_ticks=n/a m_updates=n/a
  if [ -n "$tick" ] && [ -s "$perf_out" ]; then
    m_ticks=$(awk -F, -v e="$tick" -v s="$seconds" '$3 == e && $1 ~ /^[0-9]+$/ { printf "%.1f", $1 / s }' "$perf_out")
  fi
  if [ -n "$updates" ] && [ -s "$perf_out" ]; then
    m_updates=$(awk -F, -v e="$tick" -v s="$seconds" '$3 != e && $3 ~ /:SDL_/ && $1 ~ /^[0-9]+$/ { n += $1; seen = 1 }
                 END { if (seen) printf "%.1f", n / s }' "$perf_out")
  fi
  : "${m_ticks:=n/a}" "${m_updates:=n/a}"
}

# Results: results[section|row|metric] holds one value per round, space-separated.
declare -A results=()
rows_x11=() rows_wl=() rows_start=() rows_hidpi=() rows_wlhidpi=() rows_web=()
record() { results[$1|$2|$3]+="${results[$1|$2|$3]:+ }$4"; }
add_row() {
  local -n list=$1
  local r
  for r in "${list[@]}"; do [ "$r" = "$2" ] && return; done
  list+=("$2")
}

# The arguments of program $1 for $2 stars.
program_args() {
  local text="$all_args ${extra_for[${names[$1]}]:-}"
  text=${text//@STARS@/$2}
  echo "$text"
}

# The order of the programs in round $1: turned by one every round.
order() {
  local n=${#names[@]} k
  for ((k = 0; k < n; k++)); do echo $(((k + $1) % n)); done
}

run_x11_program() {
  local i=$1 stars=$2 config pid row args
  row="${names[i]}|$stars"
  add_row rows_x11 "$row"
  make_window "$size"
  config=$(make_config "$stars")
  read -ra args <<<"$(program_args "$i" "$stars")"
  XDG_CONFIG_HOME=$config XSCREENSAVER_WINDOW=$window_hex RUVELIN_SEED=7 \
    "${paths[i]}" --root "${args[@]}" >>"$work/program.log" 2>&1 &
  pid=$!
  bench_started+=("$pid")
  measure "$pid" "$xvfb_pid" "" "${tick_event[$i]:-}" ""
  stop_process "$pid"
  stop_process "$window_pid"
  report_x11 "$row"
}

run_x11_hack() {
  local hack=$1 pid row="$1 (XScreenSaver)|—"
  add_row rows_x11 "$row"
  make_window "$size"
  XSCREENSAVER_WINDOW=$window_hex "$hack_dir/$hack" -root >>"$work/program.log" 2>&1 &
  pid=$!
  bench_started+=("$pid")
  measure "$pid" "$xvfb_pid" "" "" ""
  m_ticks=—
  stop_process "$pid"
  stop_process "$window_pid"
  report_x11 "$row"
}

report_x11() {
  if [ "$m_alive" = 0 ]; then
    note "  x11 $1: the program ended early (see the log below)"
    tail -n 3 "$work/program.log" >&2
    record x11 "$1" ended 1
    return
  fi
  record_x11_measures x11 "$1"
}

# Notes and records one X11 run's measures (program and X server CPU, their
# sum, peak memory, ticks a second) under section $1, row $2.
record_x11_measures() {
  note "  $1 $2: program $m_prog %, X server $m_other %, VmHWM $m_hwm kB, ticks/s $m_ticks"
  record "$1" "$2" prog "$m_prog"
  record "$1" "$2" server "$m_other"
  record "$1" "$2" total "$(awk -v a="$m_prog" -v b="$m_other" 'BEGIN { printf "%.1f", a + b }')"
  record "$1" "$2" hwm "$m_hwm"
  record "$1" "$2" ticks "$m_ticks"
}

# ---- the web page -------------------------------------------------------------------

# The page with $1 stars, its canvas at $size.
run_web() {
  local stars=$1 row="page|$1" renderer gpu ticks
  add_row rows_web "$row"
  read -r renderer gpu ticks < <(python3 "$root/bench/webpage.py" "$web_dir" "$stars" "$size" "$warmup" "$seconds" \
                                   2>>"$work/program.log")
  note "  web $stars stars: renderer ${renderer:-n/a} %, GPU process ${gpu:-n/a} %, ticks/s ${ticks:-n/a}"
  record web "$row" renderer "${renderer:-n/a}"
  record web "$row" gpu "${gpu:-n/a}"
  record web "$row" total "$(awk -v a="${renderer:-x}" -v b="${gpu:-x}" 'BEGIN { if (a b ~ /x|n/) print "n/a"; else printf "%.1f", a + b }')"
  record web "$row" ticks "${ticks:-n/a}"
}

# ---- HiDPI -----------------------------------------------------------------------------

# Program $1 with 64 stars at screen $2 ("1920x1080" or "3840x2160"), on the
# Xvfb of that size ($3 its display, $4 its pid).
run_hidpi_program() {
  local i=$1 screen=$2 config pid row args
  row="${names[i]}|$screen"
  add_row rows_hidpi "$row"
  DISPLAY=$3 make_window "$screen"
  config=$(make_config 64)
  read -ra args <<<"$(program_args "$i" 64)"
  DISPLAY=$3 XDG_CONFIG_HOME=$config XSCREENSAVER_WINDOW=$window_hex RUVELIN_SEED=7 \
    "${paths[i]}" --root "${args[@]}" >>"$work/program.log" 2>&1 &
  pid=$!
  bench_started+=("$pid")
  measure "$pid" "$4" "" "${tick_event[$i]:-}" ""
  stop_process "$pid"
  stop_process "$window_pid"
  if [ "$m_alive" = 0 ]; then
    note "  hidpi $row: the program ended early"
    record hidpi "$row" ended 1
    return
  fi
  record_x11_measures hidpi "$row"
}

# ---- Wayland -------------------------------------------------------------------------

weston_pid=
# Weston with one output of $1 device pixels (default --wayland-size) at scale
# $2 (default 1) in an Xvfb of that size. Weston's size options are in the
# output's own units, its window that many times the scale.
start_weston() {
  local output_size=${1:-$wayland_size} scale=${2:-1} config=(--no-config) width height
  width=$((${output_size%x*} / scale)) height=$((${output_size#*x} / scale))
  start_xvfb "$output_size"
  wl_host_pid=$xvfb_pid
  wl_runtime=$(mktemp -d "$work/runtime-XXXXXX")
  chmod 700 "$wl_runtime"
  wl_socket=ruvelin-bench
  if [ "$scale" != 1 ]; then
    printf '[output]\nname=X1\nscale=%s\n' "$scale" >"$wl_runtime/weston.ini"
    config=(--config="$wl_runtime/weston.ini")
  fi
  DISPLAY=$xvfb_display XDG_RUNTIME_DIR=$wl_runtime \
    weston --backend=x11-backend.so --use-pixman --width="$width" --height="$height" \
           --socket="$wl_socket" --idle-time=0 "${config[@]}" >"$work/weston.log" 2>&1 &
  weston_pid=$!
  bench_started+=("$weston_pid")
  for _ in $(seq 100); do
    [ -S "$wl_runtime/$wl_socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -S "$wl_runtime/$wl_socket" ] || { tail -n 20 "$work/weston.log" >&2; die "weston did not start"; }
  sleep 1 # the shell client starts after the socket
}

# weston and the clients it started itself (its desktop shell).
compositor_pids() { echo "$weston_pid $(pgrep -P "$weston_pid" | tr '\n' ' ')"; }

# Program $1 with $2 stars on the running weston; recorded in section $3
# (default wl) under row "NAME|$4" ($4 defaults to the star count).
run_wayland_program() {
  local i=$1 stars=$2 section=${3:-wl} config pid row args
  row="${names[i]}|${4:-$stars}"
  if [ "$section" = wl ]; then add_row rows_wl "$row"; else add_row rows_wlhidpi "$row"; fi
  config=$(make_config "$stars")
  read -ra args <<<"$(program_args "$i" "$stars")"
  env -u DISPLAY XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$wl_runtime" WAYLAND_DISPLAY=$wl_socket \
    SDL_VIDEODRIVER=wayland RUVELIN_SEED=7 "${paths[i]}" /s "${args[@]}" >>"$work/program.log" 2>&1 &
  pid=$!
  bench_started+=("$pid")
  measure "$pid" "$(compositor_pids)" "$wl_host_pid" "${tick_event[$i]:-}" "$update_events"
  stop_process "$pid"
  if [ "$m_alive" = 0 ]; then
    note "  wayland $row: the program ended early"
    tail -n 3 "$work/program.log" >&2
    record "$section" "$row" ended 1
    return
  fi
  note "  $section $row: program $m_prog %, compositor $m_other %, Xvfb $m_host %, VmHWM $m_hwm kB," \
       "ticks/s $m_ticks, updates/s $m_updates"
  record "$section" "$row" prog "$m_prog"
  record "$section" "$row" comp "$m_other"
  record "$section" "$row" total "$(awk -v a="$m_prog" -v b="$m_other" 'BEGIN { printf "%.1f", a + b }')"
  record "$section" "$row" host "$m_host"
  record "$section" "$row" hwm "$m_hwm"
  record "$section" "$row" ticks "$m_ticks"
  record "$section" "$row" updates "$m_updates"
}

# ---- start-up --------------------------------------------------------------------

# One start under firstframe: $1 the row, the rest the command line.
run_startup() {
  local row=$1 out
  shift
  add_row rows_start "$row"
  out=$("$work/firstframe" -s "$size" -t 10 -- "$@" 2>>"$work/program.log")
  local paint lit
  paint=$(sed -n 's/^first_paint=//p' <<<"$out")
  lit=$(sed -n 's/^first_lit=//p' <<<"$out")
  note "  start-up $row: first paint ${paint:-none} ms, first lit ${lit:-none} ms"
  record start "$row" paint "${paint:-n/a}"
  record start "$row" lit "${lit:-n/a}"
}

# ---- tables ------------------------------------------------------------------------

# The median of the values $2.. in printf format $1 (%d or %.1f), with
# "(min–max)" when they differ; n/a when none of them is a number.
summary() {
  local format=$1
  shift
  tr ' ' '\n' <<<"$*" | awk -v d="$format" '/^[0-9.]+$/ { v[n++] = $1 + 0 }
    END {
      if (!n) { print "n/a"; exit }
      for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      m = n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2
      s = sprintf(d, m)
      if (sprintf(d, v[0]) != sprintf(d, v[n - 1])) s = s sprintf(" (" d "–" d ")", v[0], v[n - 1])
      print s
    }'
}
# The cell of section $1, row $2, metric $3.
cell() {
  local v=${results[$1|$2|$3]:-} format=%.1f
  [ "$3" = hwm ] && format=%d
  if [ -n "${results[$1|$2|ended]:-}" ] && [ -z "$v" ]; then echo "ended early"; return; fi
  if [[ $v == —* ]]; then echo "—"; return; fi
  summary "$format" "$v"
}

print_tables() {
  local row name stars
  echo "Measured $(date -u '+%F %H:%M') UTC on $(nproc) cores (load average at the start $start_load);" \
       "$seconds s per run after $warmup s, $rounds rounds in turns; median (min–max). CPU in % of one core."
  for i in "${!names[@]}"; do echo "- ${names[i]}: \`${paths[i]}\`$(program_args "$i" N | sed 's/^ *$//; s/^ *\(..*\)$/ (args: \1)/')"; done
  if [ ${#rows_x11[@]} -gt 0 ]; then
    echo
    echo "#### X11: \`--root\` in a ${size} window on Xvfb"
    echo
    echo "| program | stars | program CPU | X server CPU | together | peak RSS (kB) | ticks/s |"
    echo "|---|---:|---:|---:|---:|---:|---:|"
    for row in "${rows_x11[@]}"; do
      name=${row%%|*} stars=${row#*|}
      echo "| $name | $stars | $(cell x11 "$row" prog) | $(cell x11 "$row" server) | $(cell x11 "$row" total)" \
           "| $(cell x11 "$row" hwm) | $(cell x11 "$row" ticks) |"
    done
  fi
  if [ ${#rows_wl[@]} -gt 0 ]; then
    echo
    echo "#### Wayland: \`/s\` on weston 10 (pixman) nested in Xvfb, ${wayland_size}"
    echo
    echo "| program | stars | program CPU | weston CPU | together | Xvfb under weston | peak RSS (kB) | ticks/s | window updates/s |"
    echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|"
    for row in "${rows_wl[@]}"; do
      name=${row%%|*} stars=${row#*|}
      echo "| $name | $stars | $(cell wl "$row" prog) | $(cell wl "$row" comp) | $(cell wl "$row" total)" \
           "| $(cell wl "$row" host) | $(cell wl "$row" hwm) | $(cell wl "$row" ticks) | $(cell wl "$row" updates) |"
    done
  fi
  if [ ${#rows_hidpi[@]} -gt 0 ]; then
    echo
    echo "#### HiDPI: \`--root\` with 64 stars in a window covering Xvfb; 3840x2160 at Xft.dpi 192 (a zoom of 2)"
    echo
    echo "| program | screen | Xft.dpi | program CPU | X server CPU | together | together / 1920x1080 | peak RSS (kB) | ticks/s |"
    echo "|---|---|---:|---:|---:|---:|---:|---:|---:|"
    for row in "${rows_hidpi[@]}"; do
      name=${row%%|*} screen=${row#*|}
      local base=${results[hidpi|$name|1920x1080|total]:-} ratio=—
      if [ "$screen" = 3840x2160 ] && [ -n "$base" ]; then
        ratio=$(awk -v a="$(cell hidpi "$row" total | cut -d' ' -f1)" -v b="$(summary %.1f "$base" | cut -d' ' -f1)" \
          'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }')
      fi
      echo "| $name | $screen | $([ "$screen" = 3840x2160 ] && echo 192 || echo —) | $(cell hidpi "$row" prog)" \
           "| $(cell hidpi "$row" server) | $(cell hidpi "$row" total) | $ratio | $(cell hidpi "$row" hwm)" \
           "| $(cell hidpi "$row" ticks) |"
    done
  fi
  if [ ${#rows_wlhidpi[@]} -gt 0 ]; then
    echo
    echo "#### Wayland HiDPI: \`/s\` with 64 stars on weston (pixman), one output at 3840x2160, scale 2, beside 1920x1080, scale 1"
    echo
    echo "| program | output | program CPU | weston CPU | together | against 1920x1080 | peak RSS (kB) | ticks/s |"
    echo "|---|---|---:|---:|---:|---:|---:|---:|"
    for row in "${rows_wlhidpi[@]}"; do
      local screen=${row#*|} base ratio=—
      name=${row%%|*}
      base=${results[wlhidpi|$name|1920x1080:1|total]:-}
      if [ "$screen" != 1920x1080:1 ] && [ -n "$base" ]; then
        ratio=$(awk -v a="$(cell wlhidpi "$row" total | cut -d' ' -f1)" -v b="$(summary %.1f "$base" | cut -d' ' -f1)" \
          'BEGIN { if (b > 0) printf "%.2f", a / b; else print "—" }')
      fi
      echo "| $name | ${screen%:*}, scale ${screen#*:} | $(cell wlhidpi "$row" prog) | $(cell wlhidpi "$row" comp)" \
           "| $(cell wlhidpi "$row" total) | $ratio | $(cell wlhidpi "$row" hwm) | $(cell wlhidpi "$row" ticks) |"
    done
  fi
  if [ ${#rows_web[@]} -gt 0 ]; then
    echo
    echo "#### Web page: headless Chromium, software rendering, canvas ${size} (\`${web_dir}\`)"
    echo
    echo "| stars | renderer CPU | GPU process CPU | together | ticks/s | native ${names[0]}: program with X server (X11 table) |"
    echo "|---:|---:|---:|---:|---:|---:|"
    for row in "${rows_web[@]}"; do
      stars=${row#*|}
      local native=n/a
      [ -n "${results[x11|${names[0]}|$stars|total]:-}" ] && native=$(cell x11 "${names[0]}|$stars" total)
      echo "| $stars | $(cell web "$row" renderer) | $(cell web "$row" gpu) | $(cell web "$row" total)" \
           "| $(cell web "$row" ticks) | $native |"
    done
  fi
  if [ ${#rows_start[@]} -gt 0 ]; then
    echo
    echo "#### Start-up: \`--root\` in a ${size} window on Xvfb, ms from fork ($startup_runs starts each)"
    echo
    echo "| program | stars | first paint | first stars (first lit pixel) |"
    echo "|---|---:|---:|---:|"
    for row in "${rows_start[@]}"; do
      name=${row%%|*} stars=${row#*|}
      echo "| $name | $stars | $(cell start "$row" paint) | $(cell start "$row" lit) |"
    done
  fi
}

# ---- the run -----------------------------------------------------------------------

start_load=$(cut -d' ' -f1-3 /proc/loadavg)

if wants x11 || wants startup; then
  start_xvfb "$size"
  x11_display=$xvfb_display
  x11_pid=$xvfb_pid
fi

if wants x11; then
  note "X11, $size"
  for ((round = 0; round < rounds; round++)); do
    for stars in $stars_list; do
      for i in $(order "$round"); do
        DISPLAY=$x11_display xvfb_pid=$x11_pid run_x11_program "$i" "$stars"
      done
    done
    for h in "${present_hacks[@]}"; do DISPLAY=$x11_display xvfb_pid=$x11_pid run_x11_hack "$h"; done
  done
fi

if wants startup; then
  note "start-up, $size"
  for ((run = 0; run < startup_runs; run++)); do
    for stars in $stars_list; do
      for i in $(order "$run"); do
        config=$(make_config "$stars")
        read -ra args <<<"$(program_args "$i" "$stars")"
        DISPLAY=$x11_display XDG_CONFIG_HOME=$config RUVELIN_SEED=7 \
          run_startup "${names[i]}|$stars" "${paths[i]}" --root "${args[@]}"
      done
    done
    for h in "${present_hacks[@]}"; do
      DISPLAY=$x11_display run_startup "$h (XScreenSaver)|—" "$hack_dir/$h" -root
    done
  done
fi

if wants hidpi; then
  note "HiDPI, 1920x1080 and 3840x2160 at Xft.dpi 192"
  start_xvfb 1920x1080
  low_display=$xvfb_display low_pid=$xvfb_pid
  start_xvfb 3840x2160
  high_display=$xvfb_display high_pid=$xvfb_pid
  echo "Xft.dpi: 192" | DISPLAY=$high_display xrdb -nocpp -merge
  for ((round = 0; round < rounds; round++)); do
    for i in $(order "$round"); do
      run_hidpi_program "$i" 1920x1080 "$low_display" "$low_pid"
      run_hidpi_program "$i" 3840x2160 "$high_display" "$high_pid"
    done
  done
fi

if wants wayland-hidpi; then
  note "Wayland HiDPI, 1920x1080 at scale 1 and 3840x2160 at scale 2"
  for screen in 1920x1080:1 3840x2160:2; do
    start_weston "${screen%:*}" "${screen#*:}"
    for ((round = 0; round < rounds; round++)); do
      for i in $(order "$round"); do run_wayland_program "$i" 64 wlhidpi "$screen"; done
    done
    stop_process "$weston_pid"
    stop_process "$wl_host_pid"
  done
fi

if wants wayland; then
  note "Wayland, $wayland_size"
  start_weston
  for ((round = 0; round < rounds; round++)); do
    for stars in $stars_list; do
      for i in $(order "$round"); do run_wayland_program "$i" "$stars"; done
    done
  done
fi

if wants web; then
  if [ -s "$web_dir/ruvelin.wasm" ] && command -v chromium >/dev/null; then
    note "web page, $size"
    for ((round = 0; round < rounds; round++)); do
      for stars in $stars_list; do run_web "$stars"; done
    done
  else
    note "no web build in $web_dir (cmake --preset web) or no chromium: the web page is left out"
  fi
fi

print_tables
