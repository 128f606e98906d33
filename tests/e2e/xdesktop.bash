# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Helpers of the end-to-end scripts that start X servers and window managers
# of their own and look at the saver's windows there; sourced after
# common.bash:
#
#   source "$(dirname "$0")/xdesktop.bash"
#
# The program's profile goes to a folder of the script's own.

export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"

# X servers of the script's own, ended with SIGTERM so that they remove their
# locks.
servers=()
servers_made=0
servers_cleanup() {
  local p
  for ((i = ${#servers[@]} - 1; i >= 0; i--)); do kill "${servers[i]}" 2>/dev/null; done
  for p in "${servers[@]}"; do wait "$p" 2>/dev/null; done
}
cleanup_hooks+=(servers_cleanup)

# Starts an X server (the command and its arguments, without -displayfd or
# -noreset) and sets $server (its display) and $server_pid; false when it does
# not answer.
start_server() {
  local fd_file
  servers_made=$((servers_made + 1))
  fd_file=$work/displayfd-$servers_made
  : >"$fd_file"
  "$@" -noreset -displayfd 3 3>"$fd_file" >"$work/server-$servers_made.log" 2>&1 &
  server_pid=$!
  servers+=("$server_pid")
  for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.1; done
  server=:$(head -n 1 "$fd_file")
  [ "$server" != : ] && DISPLAY=$server xdpyinfo >/dev/null 2>&1
}

# The saver's window on $DISPLAY once it is mapped (up to a minute); empty when
# none or when the program has ended.
saver_window() {
  local id
  for _ in $(seq 600); do
    for id in $(xdotool search --name '^Ruvelin$' 2>/dev/null); do
      xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && { echo "$id"; return; }
    done
    kill -0 "$pid" 2>/dev/null || return
    sleep 0.1
  done
}

# Starts window manager $1 on $DISPLAY with its output in $2 and sets $wm_pid;
# it runs once it has framed the xlogo already on the screen (up to 20 s).
start_wm() {
  local logo
  $1 >"$2" 2>&1 &
  wm_pid=$!
  started+=("$wm_pid")
  for _ in $(seq 200); do
    logo=$(xdotool search --class xlogo 2>/dev/null | head -n 1)
    [ -n "$logo" ] && ! xwininfo -tree -id "$logo" | grep -q 'Parent window id: .*(the root window)' && return
    kill -0 "$wm_pid" 2>/dev/null || return
    sleep 0.1
  done
}

# A window's place on the screen, as WxH+X+Y.
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^  Width/ { w = $NF } /^  Height/ { h = $NF } END { printf "%sx%s+%s+%s", w, h, x, y }'
}

# The share (0..1) of pixels of a screenshot's part WxH+X+Y that are not black.
lit_share() { convert "$1" -crop "$2" +repage -colorspace gray -threshold 2% -format '%[fx:mean]' info:; }
less_than() { [[ $1 =~ ^[0-9.e+-]+$ ]] && awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# Takes screenshots to $1 until every part given after it shows stars (up to 20 s,
# stretched as wait_for_pixels stretches its limits):
# until the first does, then again while another does not.
wait_for_stars_in() {
  local file=$1 first=$2 part all limit
  shift 2
  limit=$(($(now_ms) + 20000 * wait_scale))
  while wait_for_pixels "$file" 200 $(((limit - $(now_ms)) / 1000 / wait_scale + 1)) "$first"; do
    all=1
    for part in "$@"; do
      [ "$(count_pixels "$file" "$part")" -gt 200 ] || all=0
    done
    [ $all = 1 ] && return 0
    [ "$(now_ms)" -lt $limit ] || return 1
    sleep 0.2
  done
  return 1
}

# Runs /s on $DISPLAY, waits for its window, sends the xdotool input that
# follows and checks that it ends with 0; $1 names the case.
ends_on() {
  local name=$1
  shift
  launch /s
  if [ -z "$(saver_window)" ]; then
    fail "$name: /s ends with 0 on xdotool $*" "no saver window"
    wait_exit "$pid" 1
    return
  fi
  settle
  xdotool "$@"
  wait_exit "$pid" 10
  check "$name: /s ends with 0 on xdotool $*" "$status" 0
}

