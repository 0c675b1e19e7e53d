#!/bin/bash
# The real program's idle cost: wake-ups a second and share of a core, from /proc.
# usage: bench/idle-real.sh TAG BUILD [SECONDS]
#   Logs in to the loopback market server by xdotool, pins every thread to one CPU, counts
#   voluntary context switches of every thread and utime+stime over SECONDS (default 40)
#   with the symbol tape scrolling, then hides it (View > Symbol Ticker) and counts again.
#   Take the real-run lock around it; the Xvfb never inherits it.
# env: IDLE_DISPLAY (default :34), IDLE_ROOT_BASE (a data root copied fresh for each run),
#   IDLE_CPU (default 3), IDLE_PERF=1 to record a cpu-clock profile of the hidden-tape state
#   into /tmp/idle-TAG.perf.
set -u
. "$(dirname "$0")/idle-session.sh"
idle_setup "$1" "$2" "${3:-40}"
CPU=${IDLE_CPU:-3}
rm -rf "$ROOT" && cp -a "$BASE" "$ROOT" && rm -f "$ROOT/olbem.lock"

idle_servers
"$B/bin/olbem" --root "$ROOT" >"$OUT-run.log" 2>&1 9>&- &
olb=$!
idle_log_in 20 1.5 2 30
sleep 8
xdotool mousemove 1500 900
for t in /proc/$olb/task/*; do taskset -p -c "$CPU" "$(basename "$t")" >/dev/null 2>&1; done
snap() {
    local cs=0 ns=0 v
    for t in /proc/$olb/task/*; do
        v=$(awk '/^voluntary_ctxt/{print $2}' "$t/status")
        cs=$((cs + v))
        v=$(awk '{print $1}' "$t/schedstat")
        ns=$((ns + v))
    done
    echo "$(date +%s.%N) $cs $(awk '{print $14+$15}' /proc/$olb/stat) $ns $(awk '{print $14, $15}' /proc/$olb/stat)"
    # The X server's share: what the program's images cost it.
    echo "$(date +%s.%N) $(awk '{print $14+$15}' /proc/$xp/stat)" >>"$OUT-x.txt"
}
perthread() {
    for t in /proc/$olb/task/*; do
        echo "$(basename "$t") $(awk '/^voluntary_ctxt/{print $2}' "$t/status") $(awk '{print $14+$15}' "$t/stat") $(cat "$t/comm")"
    done
}
perthread >"$OUT-thr-a.txt"
rm -f "$OUT-x.txt"
snap >"$OUT.txt"
import -window root "$OUT-1.png"
sleep "$SECS"
snap >>"$OUT.txt"
perthread >"$OUT-thr-b.txt"
xdotool mousemove 68 12 click 1
sleep 0.7
import -window root "$OUT-2.png"
xdotool mousemove 132 169 click 1
sleep 3
xdotool mousemove 1500 900
import -window root "$OUT-3.png"
snap >>"$OUT.txt"
perthread >"$OUT-thr-c.txt"
if [ "${IDLE_STRACE:-0}" = 1 ]; then
    # The UI thread's waits and what ended each (its timeout, or a descriptor).
    timeout "$SECS" strace -p "$olb" -tt -e trace=poll,ppoll,read,recvmsg,write,writev,sendmsg \
        -o "$OUT.strace" >/dev/null 2>&1
elif [ "${IDLE_PERF:-0}" = 1 ]; then
    perf record -e cpu-clock -F 2000 --call-graph "${IDLE_PERF_CG:-fp}" -p "$olb" -o "$OUT.perf" -- sleep "$SECS" >/dev/null 2>&1
else
    sleep "$SECS"
fi
snap >>"$OUT.txt"
perthread >"$OUT-thr-d.txt"
kill $olb
sleep 1
kill $sp $xp
wait 2>/dev/null
# Two states: tape scrolling (lines 1-2), tape hidden (lines 3-4). CLK_TCK is 100; the
# scheduler's run time (ns, summed over the threads that live at both ends) is the finer one.
awk -v tag="$TAG" 'NR%2==1{t=$1;c=$2;u=$3;n=$4;us=$5;sy=$6} NR%2==0{dt=$1-t; s=(NR==2?"tape scrolling":"tape hidden");
  printf "%s %s: %.1f wake-ups/s, %.2f %% of a core (ticks; user %.2f, system %.2f), %.3f %% (run time)\n", tag, s, ($2-c)/dt, ($3-u)/dt, ($5-us)/dt, ($6-sy)/dt, ($4-n)/dt/1e7}' "$OUT.txt"
awk -v tag="$TAG" 'NR%2==1{t=$1;x=$2} NR%2==0{printf "%s %s: the X server %.2f %% of a core\n", tag, (NR==2?"tape scrolling":"tape hidden"), ($2-x)/($1-t)}' "$OUT-x.txt"
# Threads that end between two snapshots (idle pool threads expire) take their switches out of
# the sums above: the wake-ups of the threads alive through the hidden-tape window are the
# sound figure.
join <(sort "$OUT-thr-c.txt") <(sort "$OUT-thr-d.txt") | awk -v tag="$TAG" -v secs="$SECS" \
    '{s+=$5-$2; n++} END{printf "%s tape hidden: %.1f wake-ups/s of the %d threads alive throughout\n", tag, s/secs, n}'
# The threads that woke most in the hidden-tape state.
join <(sort "$OUT-thr-c.txt") <(sort "$OUT-thr-d.txt") | awk '{printf "  %s %-16s %6.1f/s %5d ticks\n", $1, $4, ($5-$2)/'"$SECS"', $6-$3}' | sort -k3 -nr | head -6
