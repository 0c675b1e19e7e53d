#!/bin/bash
# Runs one benchmark in a row of separate processes pinned to one CPU and prints each run's
# CPU time with the time of every reference it reports as a vs_ counter (its time / ours),
# then for each the slowest run against the fastest: a figure that is steady only within one
# process would not show here, and a reference that moves as much points at the machine.
#   bench/run-spread.sh [build dir] [runs] [cpu] [program] [filter]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
cpu=${3:-13}
program=${4:-series_bench}
filter=${5:-BM_MovingAverage20_Whole\$}
for ((r = 1; r <= runs; ++r)); do
    taskset -c "$cpu" "$build/bin/$program" --benchmark_filter="$filter" \
        --benchmark_min_time=1 2>/dev/null | grep -E '^BM_' | head -1
done | awk '
    {
        t[1, NR] = $4
        line = sprintf("run %d: ours %.3f ms", NR, $4)
        for (f = 7; f <= NF; ++f)
            if (split($f, kv, "=") == 2 && kv[1] ~ /^vs_/) {
                name = substr(kv[1], 4)
                if (!(name in slot)) {
                    slot[name] = ++names + 1
                    label[names + 1] = name
                }
                t[slot[name], NR] = $4 * kv[2]
                line = line sprintf(", %s %.3f ms", name, $4 * kv[2])
            }
        print line
    }
    END {
        label[1] = "ours"
        for (s = 1; s <= names + 1; ++s) {
            low = high = t[s, 1]
            for (r = 2; r <= NR; ++r) {
                if (t[s, r] < low) low = t[s, r]
                if (t[s, r] > high) high = t[s, r]
            }
            printf "%s: fastest %.3f, slowest %.3f ms, %.1f %% apart\n", label[s], low, high,
                   (high / low - 1) * 100
        }
    }'
