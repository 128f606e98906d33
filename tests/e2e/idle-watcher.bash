# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# What the idle watcher's end-to-end scripts (when-idle*.sh) share, sourced
# after common.bash. They set $watcher (the watcher's process) and
# $input_ms (a time just before the last input, from uptime_ms); the watcher
# is started with an idle time of 3 s.

idle_ms=3000

# Milliseconds since boot, the clock of the start times in /proc/PID/stat.
uptime_ms() { awk '{ printf "%d\n", $1 * 1000 }' /proc/uptime; }
clock_ticks=$(getconf CLK_TCK)
started_ms() { awk -v t="$clock_ticks" '{ sub(/.*\) /, ""); printf "%d\n", $20 * 1000 / t }' "/proc/$1/stat" 2>/dev/null; }

# Waits up to $1 seconds for the watcher's saver; sets $saver (empty if none).
wait_for_saver() {
  local limit=$(($(now_ms) + $1 * 1000 * wait_scale))
  saver=
  while [ "$(now_ms)" -lt $limit ] && kill -0 "$watcher" 2>/dev/null; do
    saver=$(pgrep -P "$watcher" | head -n 1)
    [ -n "$saver" ] && return 0
    sleep 0.05
  done
  return 1
}

# Waits up to $2 seconds for process $1 to end.
wait_gone() {
  local limit=$(($(now_ms) + $2 * 1000 * wait_scale))
  while kill -0 "$1" 2>/dev/null && [ "$(now_ms)" -lt $limit ]; do sleep 0.05; done
  ! kill -0 "$1" 2>/dev/null
}

# The saver $saver started the idle time after the last input, within a
# second (stretched as the waits are); $1 names the check.
saver_on_time() {
  local delay=$(($(started_ms "$saver") - input_ms))
  echo "saver $saver started ${delay} ms after the last input"
  # Start times count in clock ticks: 20 ms of rounding either way.
  if [ "$delay" -ge $((idle_ms - 20)) ] && [ "$delay" -le $((idle_ms + 1000 * wait_scale)) ]; then
    pass "$1: the saver ${delay} ms after the last input"
  else
    fail "$1" "the saver came ${delay} ms after the last input, not 3 s to 4 s"
  fi
}

# Checks that the watcher starts no saver for two idle times and more while
# the command $2... runs once a second (or, without one, just waits); $1 names
# the check.
no_saver_while() {
  local name=$1 until=$(($(now_ms) + 2 * idle_ms + 1500)) kept_off=yes
  shift
  while [ "$(now_ms)" -lt $until ]; do
    [ $# -gt 0 ] && "$@"
    for _ in $(seq 10); do
      [ -n "$(pgrep -P "$watcher")" ] && kept_off=no
      sleep 0.1
    done
  done
  check "$name" "$kept_off" yes
}

# A saver other than $1 (the one before) on time; $2 names the check.
saver_again() {
  if wait_for_saver 10 && [ "$saver" != "$1" ]; then
    saver_on_time "$2"
  else
    fail "$2: the saver again" "none came"
  fi
}

# SIGTERM ends the watcher with 0, and its saver; $1 is the process to wait
# for (the watcher, or what started it and passes its status on).
end_watcher() {
  kill -TERM "$watcher"
  wait_exit "$1" 15
  check "SIGTERM ends the watcher with 0" "$status" 0
  if wait_gone "$saver" 5; then pass "SIGTERM ends its saver"; else fail "SIGTERM ends its saver" "it runs"; fi
}
