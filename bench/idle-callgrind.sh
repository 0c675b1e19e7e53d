#!/bin/bash
# The idle program's work in instructions, which a shared host's load does not move:
# the real program under callgrind, logged in to the loopback market server, the symbol
# tape hidden (View > Symbol Ticker), instructions counted over SECONDS of wall time.
# usage: bench/idle-callgrind.sh TAG BUILD [SECONDS]   (take the real-run lock around it)
# env: IDLE_DISPLAY (default :34), IDLE_ROOT_BASE (a data root copied fresh for the run).
# Prints the instructions a second; the profile is /tmp/idle-TAG.cg (callgrind_annotate).
set -u
. "$(dirname "$0")/idle-session.sh"
idle_setup "$1" "$2" "${3:-30}"
rm -rf "$ROOT" && cp -a "$BASE" "$ROOT" && rm -f "$ROOT/olbem.lock" "$OUT.cg"

idle_servers
valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$OUT.cg" \
    "$B/bin/olbem" --root "$ROOT" >"$OUT-run.log" 2>&1 9>&- &
olb=$!
idle_log_in 180 10 5 100
sleep 40
xdotool mousemove 68 12 click 1
sleep 8
xdotool mousemove 132 169 click 1
sleep 15
xdotool mousemove 1500 900
sleep 5
import -window root "$OUT-cg.png"
callgrind_control -i on $olb >/dev/null
t0=$(date +%s.%N)
sleep "$SECS"
callgrind_control -i off $olb >/dev/null
t1=$(date +%s.%N)
callgrind_control -d $olb >/dev/null
sleep 3
kill $olb
sleep 3
kill $sp $xp
wait 2>/dev/null
f=$(ls -S "$OUT.cg"* 2>/dev/null | head -1)
ir=$(callgrind_annotate "$f" 2>/dev/null | awk '/PROGRAM TOTALS/{gsub(",","",$1); print $1; exit}')
awk -v tag="$TAG" -v ir="${ir:-0}" -v a="$t0" -v b="$t1" \
    'BEGIN{printf "%s tape hidden: %.1f M instructions/s over %.0f s (%s)\n", tag, ir/(b-a)/1e6, b-a, "'"$f"'"}'
