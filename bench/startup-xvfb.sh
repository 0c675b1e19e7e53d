#!/bin/bash
# Starts of the workstation on Xvfb against the loopback market server, one or two builds
# alternating (the second first in even rounds), each start in a private network namespace
# (the servers' ports are fixed) with a display of its own; the program and all its threads on
# one CPU, the servers and Xvfb elsewhere. Each build keeps one data root over its starts, as a
# user's does; a first start of each, not counted, seeds it. The probe (libstartup-probe.so,
# bench/startup_probe.cpp) answers the notice and the login and stamps three segments: exec to
# the notice painted, its Accept to the login painted, the login's OK to the first rows painted;
# their sum is the program's own time from exec to the initial load shown. The last figure is the
# program's CPU time by then (all its threads; the pinned shell that execs it included).
#   bench/startup-xvfb.sh [rounds] [cpu] build-dir [other build-dir]   (as root, for unshare)
set -euo pipefail
rounds=${1:-10}
cpu=${2:-11}
shift 2
builds=("$@")
login=${QEB_DEMO_LOGIN:-trader:secret1}
probe=${QEB_PROBE:-${builds[0]}/bin/libstartup-probe.so}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
one() { # build index display file
    local build=$1 display=$2 file=$3 root=$out/root-$4
    mkdir -p "$root"
    unshare -n bash -s "$build" "$display" "$file" "$root" "$cpu" "$probe" "${login%%:*}" \
        "${login#*:}" "$login" <<'ONE'
set -u
build=$1 display=$2 file=$3 root=$4 cpu=$5 probe=$6 user=$7 password=$8 login=$9
ip link set lo up
Xvfb ":$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display" QEB_ROOT=$root ODBCINI=$root/odbc.ini
"$build/bin/olbem-default-palette" >/dev/null
"$build/bin/olbem-seed-root" >/dev/null
"$build/bin/loopback-market" --lively --user "$login" >/dev/null 2>&1 &
server=$!
# The program is started once the server's port listens (1984, 0x07C0 in /proc/net/tcp): a
# fixed pause under load could let the program's login find no server.
for _ in $(seq 200); do
    grep -q '^ *[0-9]*: 0100007F:07C0 00000000:0000 0A ' /proc/net/tcp && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
done
# The clock is read by the pinned shell just before it becomes the program: preloaded into
# taskset, the probe would have it load Qt first and count that.
QEB_PROBE_OUT=$file QEB_PROBE_QUIT=1 QEB_PROBE_KEYS="Return;t=$user,Tab,t=$password,Return" \
    taskset -c "$cpu" bash -c 'QEB_PROBE_T0=$EPOCHREALTIME LD_PRELOAD=$0 exec "$1"' "$probe" \
    "$build/bin/olbem" >/dev/null 2>&1 &
program=$!
for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill "$program" "$server" "$xvfb" 2>/dev/null
wait 2>/dev/null
ONE
}
for ((i = 0; i < ${#builds[@]}; ++i)); do
    one "${builds[i]}" $((90 + i)) "$out/warm-$i" "$i"
done
for ((r = 1; r <= rounds; ++r)); do
    order=(0 1)
    ((${#builds[@]} == 1)) && order=(0)
    ((r % 2 == 0 && ${#builds[@]} == 2)) && order=(1 0)
    for i in "${order[@]}"; do
        one "${builds[i]}" $((90 + i)) "$out/$i-$r" "$i"
        echo "$i $r $(cut -d' ' -f1-3 /proc/loadavg) $(cat "$out/$i-$r" | tr '\n' '|')" >>"$out/runs"
    done
done
python3 - "$out/runs" "${builds[@]}" <<'PY'
import statistics, sys
builds = sys.argv[2:]
rows = {}
for line in open(sys.argv[1]):
    head, _, stamps = line.partition("PROBE")
    index, round_, *load = head.split()
    events = [s.split(None, 2) for s in ("PROBE" + stamps).split("|") if s.startswith("PROBE")]
    at = lambda kind: [float(e[1]) for e in events if e[2].startswith(kind)]
    try:
        painted, keys, shown = at("painted"), at("key"), at("rows")
        segments = [painted[0], painted[1] - keys[0], shown[0] - keys[1]]
        cpu = [float(e[2].split()[1]) for e in events if e[2].startswith("cpu")][0]
    except IndexError:
        print(f"{builds[int(index)]} round {round_}: incomplete")
        continue
    segments += [sum(segments), cpu]
    rows.setdefault(int(index), []).append(segments)
    print(f"{builds[int(index)]} round {round_} (load {' '.join(load)}): " +
          " / ".join(f"{s:.1f}" for s in segments[:4]) + f" ms, cpu {segments[4]:.1f} ms")
for index, runs in sorted(rows.items()):
    columns = list(zip(*runs))
    print(f"{builds[index]}, {len(runs)} starts, median (min-max): " + "; ".join(
        f"{name} {statistics.median(c):.1f} ({min(c):.1f}-{max(c):.1f})"
        for name, c in zip(("notice", "login", "rows", "sum", "cpu"), columns)))
PY
