# Sourced by the package checks: start_xvfb WORK-DIR [SCREEN] starts a private
# Xvfb on a display number the server picks itself (-displayfd), exports
# DISPLAY and sets xvfb_pid; the caller kills it. Returns 1 when no server
# answers within 30 s.
start_xvfb() {
  local work=$1 screen=${2:-1024x768x24} n=
  : >"$work/xvfb.display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/xvfb.display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 300); do
    read -r n <"$work/xvfb.display" && [ -n "$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  [ -n "$n" ] || return 1
  export DISPLAY=":$n"
}
