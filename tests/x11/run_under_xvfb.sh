#!/usr/bin/env bash
# Runs a command against an Xvfb server of its own: starts Xvfb on a free display number
# (-displayfd), exports DISPLAY, runs the command with a time limit and stops the server
# again, also when the command fails or is interrupted. Exit 77 (skipped) without Xvfb.
#   run_under_xvfb.sh [--without-shm] [--screen WIDTHxHEIGHT] COMMAND [ARGS...]
set -uo pipefail

extensions=()
screen=1024x768
while [ $# -gt 0 ]; do
  case "$1" in
    --without-shm) extensions=(-extension MIT-SHM); shift ;;
    --screen) screen=$2; shift 2 ;;
    *) break ;;
  esac
done
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "run_under_xvfb.sh: Xvfb is not installed (scripts/deps installs it); skipping" >&2
  exit 77
fi

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp "${extensions[@]}" \
  3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!

number=""
if ! read -r -t 15 number <"$work/displayfd" || [ -z "$number" ]; then
  echo "run_under_xvfb.sh: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number"
export XR_DISPLAY=x11

timeout -k 5 "${XVFB_TIMEOUT:-500}" "$@"
status=$?
[ $status -eq 124 ] && echo "run_under_xvfb.sh: the command timed out" >&2
exit $status
