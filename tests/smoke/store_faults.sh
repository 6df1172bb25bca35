#!/usr/bin/env bash
# The store's faults as the executables show them: what the store says while the engine is being built
# reaches the console and `log expect`, and a second copy of the game on a save in use stops with a clear
# message instead of playing on without saving. Usage: store_faults.sh HUNT_HEADLESS [HUNT_DESKTOP]
set -uo pipefail
headless=$1 desktop=${2:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/store_faults.XXXXXX")
first=""
cleanup() {
  [[ -n "$first" ]] && kill "$first" 2>/dev/null && wait "$first" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
xvfb=(xvfb-run -a -s "-screen 0 1280x720x24")
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# expect NAME STATUS TEXT FILE: the exit status was STATUS and FILE holds TEXT.
expect() {
  local name=$1 want=$2 got=$3 text=$4 file=$5
  [[ "$got" == "$want" ]] || fail "$name: exit status $got, expected $want"
  grep -qF -- "$text" "$file" || { fail "$name: no '$text' in its output:"; cat "$file" >&2; }
}

# 1. A save that is not a database is moved aside while the engine is built, before any sink exists.
damaged() {
  rm -rf "$work/$1" && mkdir -p "$work/$1/prefs"
  head -c 4096 /dev/urandom >"$work/$1/prefs/prefs.db"
}
damaged headless
printf 'log expect "moved it to"\n' >"$work/expect.hunt"
"$headless" --data-dir "$work/headless" --script "$work/expect.hunt" >"$work/out" 2>&1
expect "headless start-up message" 0 $? "and started a fresh store" "$work/out"
damaged verbose
"$headless" --verbose --data-dir "$work/verbose" --frames 1 >"$work/out" 2>&1
expect "headless --verbose start-up message" 0 $? "moved it to" "$work/out"
if [[ -n "$desktop" ]]; then
  damaged desktop
  "${xvfb[@]}" "$desktop" --data-dir "$work/desktop" --frames 2 >"$work/out" 2>&1
  expect "desktop start-up message" 0 $? "moved it to" "$work/out"
fi

# 2. A run that ends with writes the disk never took does not end as a success (the save here is a
#    folder, which no write can reach); one that wrote nothing does.
mkdir -p "$work/unwritable/prefs/prefs.db"
printf 'store set int Coins 5\nstore expect int Coins 5\n' >"$work/write.hunt"
"$headless" --data-dir "$work/unwritable" --script "$work/write.hunt" >"$work/out" 2>&1
expect "headless run with unsaved writes" 3 $? "1 stored change never reached the disk" "$work/out"
printf 'store expect missing Coins\n' >"$work/read.hunt"
"$headless" --data-dir "$work/unwritable" --script "$work/read.hunt" >"$work/out" 2>&1
expect "headless run without writes" 0 $? "progress cannot be saved" "$work/out"

# 3. A second copy on a save in use: a first copy plays on (for hours, unless stopped) in the background.
mkdir -p "$work/shared"
"$headless" --data-dir "$work/shared" --scene GamePlay --frames 2000000000 >/dev/null 2>&1 &
first=$!
for _ in $(seq 100); do
  [[ -e "$work/shared/prefs/prefs.lock" ]] && ! flock -n "$work/shared/prefs/prefs.lock" true && break
  sleep 0.1
done
"$headless" --data-dir "$work/shared" --frames 1 >"$work/out" 2>&1
expect "second headless copy" 2 $? "in use by another copy of the game" "$work/out"
HOME="$work/shared" XDG_DATA_HOME="$work/shared" "$headless" --memory-store --frames 1 >"$work/out" 2>&1
expect "second headless copy with --memory-store" 0 $? "frames: 1" "$work/out"
if [[ -n "$desktop" ]]; then
  "${xvfb[@]}" "$desktop" --data-dir "$work/shared" --frames 2 >"$work/out" 2>&1
  expect "second desktop copy" 2 $? "in use by another copy of the game" "$work/out"
fi
kill -0 "$first" 2>/dev/null || fail "the first copy stopped before the second ones were tried"

[[ $failures -eq 0 ]] && echo "store faults: all cases hold"
exit $((failures > 0))
