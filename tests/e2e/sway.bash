# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Headless sway (drawing with pixman, one 800x600 output HEADLESS-1) for the
# Wayland end-to-end scripts, sourced after common.bash. sway refuses to run
# as root, so as root sway and the program run as an ordinary user
# ($RUVELIN_TEST_USER, default ruvelin-test, made when missing). Sets
# user_work (the user's folder, with the program linked as
# $user_work/ruvelin), runtime (its XDG_RUNTIME_DIR), socket (sway's
# WAYLAND_DISPLAY), ipc (its IPC socket); `as` runs a command as that user in
# that environment, `sway_ipc` runs swaymsg there. When sway does not start,
# the script fails and ends here. start_as_user starts a program as the user.

use_ordinary_user
user_work=$(mktemp -d)
chmod 755 "$user_work"
runtime=$user_work/runtime
mkdir -p "$runtime" "$user_work/home/.config"
ln -s "$program" "$user_work/ruvelin"
printf 'output HEADLESS-1 resolution 800x600 position 0 0\n' >"$user_work/sway.config"
[ "$(id -u)" -eq 0 ] && chown -R "$user" "$user_work"
chmod 700 "$runtime"
as() {
  "${as_user[@]}" env -i HOME="$user_work/home" XDG_CONFIG_HOME="$user_work/home/.config" XDG_RUNTIME_DIR="$runtime" \
    LANG=C.UTF-8 PATH=/usr/local/bin:/usr/bin:/bin RUVELIN_SEED=20240601 "$@"
}
sway_pid=
# sway is the child of runuser, which does not pass a SIGTERM on to it.
user_cleanup() {
  if [ -n "$sway_pid" ]; then
    pkill -TERM -P "$sway_pid" 2>/dev/null
    kill "$sway_pid" 2>/dev/null
    wait "$sway_pid" 2>/dev/null
  fi
  rm -rf "$user_work"
}
cleanup_hooks+=(user_cleanup)

as env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$user_work/sway.config" >"$work/sway.log" 2>&1 &
sway_pid=$!
for _ in $(seq 100); do
  compgen -G "$runtime/sway-ipc.*.sock" >/dev/null && compgen -G "$runtime/wayland-[0-9]" >/dev/null && break
  sleep 0.1
done
ipc=$(compgen -G "$runtime/sway-ipc.*.sock" | head -n 1)
socket=$(compgen -G "$runtime/wayland-[0-9]" | head -n 1)
if [ -z "$ipc" ] || [ -z "$socket" ]; then
  fail "sway starts" "no sockets in $runtime: $(tail -n 3 "$work/sway.log")"
  e2e_summary
  exit
fi
socket=$(basename "$socket")
sway_ipc() { as env SWAYSOCK="$ipc" swaymsg "$@"; }

# Runs the command $2... as the user, in the background, its output added to
# $work/program.log; sets $runner (the process that started it) and
# $user_pid (the command's own, whose command line starts with $1; empty when
# none came within 10 s).
start_as_user() {
  local start=$1
  shift
  as "$@" >>"$work/program.log" 2>&1 &
  runner=$!
  started+=("$runner")
  user_pid=
  for _ in $(seq 100); do
    user_pid=$(pgrep -u "$user" -f "^$start" | head -n 1)
    [ -n "$user_pid" ] && break
    sleep 0.1
  done
}
