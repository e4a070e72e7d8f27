# Sourced by the scripts that need a virtual X display.
# start_virtual_display FIRST LAST XVFB_ARGS...: starts Xvfb with those arguments on the first free
# display number from FIRST to LAST, waits until it answers, and sets DISPLAY and XVFB_PID.
# Returns 1 when no display could be started.
start_virtual_display() {
  local first=$1 last=$2 n
  shift 2
  for n in $(seq "$first" "$last"); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      Xvfb ":$n" "$@" -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      export DISPLAY=":$n"
      for _ in $(seq 1 50); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
      done
      kill "$XVFB_PID" 2>/dev/null || true
    fi
  done
  return 1
}

# Whether DISPLAY names an X server that answers.
display_answers() { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }
