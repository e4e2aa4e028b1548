#!/usr/bin/env bash
# scripts/run on a machine without a display: one line that says how to run the message
# centre headless - the README's own example - and nothing started; the example then
# works as written and its pictures show what it says: another message selected than
# at the start (and marked read), then its header shown; and --help needs no display.
#   run_without_display_test.sh SOURCE_DIR
set -uo pipefail
source=$1
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/home"
no_display=(env -u DISPLAY -u XR_DISPLAY "XDG_DATA_HOME=$work/data" "HOME=$work/home")

example=$(sed -n 's/^    \(scripts\/run --headless .*\)$/\1/p' "$source/README.md" | head -n 1)
[ -n "$example" ] || fail "the README shows no headless example of scripts/run"

err=$(cd "$work" && "${no_display[@]}" bash "$source/scripts/run" 2>&1 >"$work/out")
status=$?
[ "$status" -eq 2 ] || fail "scripts/run without a display exits $status, not 2"
[ "$(wc -l <<<"$err")" -eq 1 ] || fail "scripts/run without a display says more than one line: $err"
grep -qF -- "$example" <<<"$err" || fail "scripts/run without a display does not show the README's example: $err"
[ ! -s "$work/out" ] || fail "scripts/run without a display printed: $(cat "$work/out")"
[ -z "$(ls -A "$work/data")" ] || fail "scripts/run without a display made a working copy"

# The example as the README has it, run from a folder of its own for its pictures.
if ! out=$(cd "$work" && eval "${no_display[*]@Q} bash ${source@Q}/${example}" 2>&1); then
  fail "the README's example failed: $out"
fi
for picture in list.png viewer.png; do
  [ -s "$work/$picture" ] || fail "the README's example made no $picture"
done
# The start as a picture, from a working copy of its own: the example's pictures must
# differ from it and from each other.
mkdir -p "$work/start/data"
if ! out=$(cd "$work/start" && env -u DISPLAY -u XR_DISPLAY "XDG_DATA_HOME=$work/start/data" "HOME=$work/home" \
  bash "$source/scripts/run" --headless --screenshot start.png 2>&1); then
  fail "a headless start failed: $out"
fi
cmp -s "$work/start/start.png" "$work/list.png" && fail "the example's list.png shows the start: no other message selected"
cmp -s "$work/list.png" "$work/viewer.png" && fail "the example's viewer.png is list.png: F12 showed no header"
# The inbox opens on its first unread message, 00000002; the next one is 00000003.
inbox=$work/data/depeschenhaus/mail/Eingang
grep -q $'^Status: Read\r$' "$inbox/00000003" || fail "the example did not show the next message (it is not marked read)"
cmp -s "$inbox/00000004" "$source/demo/mail/Eingang/00000004" || fail "the example changed a message it did not show"

out=$("${no_display[@]}" bash "$source/scripts/run" --help 2>&1) || fail "scripts/run --help without a display failed: $out"

[ "$failures" -eq 0 ] || exit 1
echo "run_without_display_test: one line with the headless example, which works as written"
