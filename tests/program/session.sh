# The display, the window manager's place and the helpers that the scripts driving the real
# program share: sourced by drive_program.sh and drive_by_keyboard.sh after they have set
# `pelorin` (the program to run). Starts a virtual display of its own (exit status 77,
# skipped, when none can be started) and ends it, the window manager and the program at
# exit.
set -uo pipefail
# xdotool reads window titles through the C library's locale: without a UTF-8 locale it
# cannot match the Cyrillic titles it waits for (an environment with no LANG at all).
export LC_ALL=C.UTF-8

timeout_s=${PELORIN_E2E_TIMEOUT:-30}

started=$(date +%s%N)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/pelorin-e2e.XXXXXX")
work="$tmp/work"
mkdir -p "$work" "$tmp/home" "$tmp/runtime"
chmod 700 "$tmp/runtime"
xvfb_pid=
wm_pid=
app_pid=
keep=0
# Further helpers of a script (a bus), ended with the rest.
helper_pids=()

cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  for pid in "${helper_pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$app_pid" ] && wait "$app_pid" 2>/dev/null
  [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  if [ "$keep" = 1 ]; then
    echo "The files of the run are kept in $tmp"
  else
    rm -rf "$tmp"
  fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  keep=1
  if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null 2>&1; then
    import -window root "$tmp/failure.png" 2>/dev/null &&
      echo "Screenshot of the display: $tmp/failure.png" >&2
    echo "Windows shown:" >&2
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
      echo "  $(xdotool getwindowname "$id" 2>/dev/null)" >&2
    done
  fi
  if [ -s "$tmp/pelorin.log" ]; then
    echo "--- program output ---" >&2
    cat "$tmp/pelorin.log" >&2
  fi
  exit 1
}

step() { echo "== $*"; }

for tool in xdotool iconv openbox xprop import; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/deps.sh installs it)"
done

# --- a display of our own ---------------------------------------------------------------

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed, so the program cannot be shown"
  exit 77
fi
# -displayfd makes the server choose a free display number and report it once it listens.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
  3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 </dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$tmp/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if ! [ -s "$tmp/display" ]; then
  echo "SKIPPED: Xvfb cannot start a display:"
  cat "$tmp/xvfb.log"
  exit 77
fi
export DISPLAY=":$(tr -d '[:space:]' <"$tmp/display")"
export QT_QPA_PLATFORM=xcb
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_RUNTIME_DIR="$tmp/runtime"
unset WAYLAND_DISPLAY
# In a sanitized build: leaks of the system libraries behind Qt's X11 platform are not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$(realpath "$0")")/lsan.supp"
step "display $DISPLAY"

# --- helpers ----------------------------------------------------------------------------

alive() { kill -0 "$app_pid" 2>/dev/null; }

# Waits until a window with exactly this title is shown and stores its id in the variable.
window() {
  local var=$1 title=$2 id deadline=$((SECONDS + timeout_s))
  for (( ; ; )); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && break
    alive || fail "the program ended while waiting for window \"$title\""
    [ "$SECONDS" -lt "$deadline" ] || fail "no window \"$title\" within $timeout_s s"
    sleep 0.05
  done
  printf -v "$var" '%s' "$id"
}

# Waits until no window with this title is shown.
gone() {
  local title=$1 deadline=$((SECONDS + timeout_s))
  while xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || fail "window \"$title\" still shown after $timeout_s s"
    sleep 0.05
  done
}

# Gives the window the keyboard focus: directly while no window manager runs, through the
# window manager (as a click would) once one does.
focus() {
  if [ -z "$wm_pid" ]; then
    xdotool windowfocus --sync "$1" || fail "cannot focus window $1"
    return
  fi
  until_true "window $1 active" activated "$1"
}
activated() {
  xdotool windowactivate "$1" 2>/dev/null
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}
keys() { xdotool key --clearmodifiers "$@"; }
typed() { xdotool type --delay 15 "$1"; }
click() { xdotool mousemove --sync --window "$1" "$2" "$3" click 1; }

# A data file as UTF-8 text with LF line ends.
utf8() { iconv -f CP1251 -t UTF-8 "$1" | tr -d '\r'; }

# Waits until the command succeeds.
until_true() {
  local what=$1 deadline=$((SECONDS + timeout_s))
  shift
  until "$@"; do
    alive || fail "the program ended while waiting for: $what"
    [ "$SECONDS" -lt "$deadline" ] || fail "not within $timeout_s s: $what"
    sleep 0.05
  done
}

has_line() { [ -f "$2" ] && utf8 "$2" | grep -qx -- "$1"; }

# Starts openbox and waits until it manages the display; from then on focus() goes through it.
start_window_manager() {
  openbox --sm-disable >"$tmp/openbox.log" 2>&1 </dev/null &
  wm_pid=$!
  wm_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  until_true "openbox manages the display" wm_runs
}

# Ctrl+Q in the main window (whose id is in `main`): the program ends, with status 0.
ctrl_q() {
  focus "$main"
  keys ctrl+q
  local deadline=$((SECONDS + timeout_s)) status
  while alive; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the program did not end within $timeout_s s of Ctrl+Q"
    sleep 0.05
  done
  wait "$app_pid"
  status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
