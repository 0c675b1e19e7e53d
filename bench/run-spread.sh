#!/bin/bash
# Runs one benchmark in a row of separate processes pinned to one CPU and prints each run's
# time and counters, then the slowest run against the fastest: a figure that is steady only
# within one process would not show here.
#   bench/run-spread.sh [build dir] [runs] [cpu] [program] [filter]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
cpu=${3:-13}
program=${4:-series_bench}
filter=${5:-BM_MovingAverage20_Whole\$}
times=()
for ((r = 1; r <= runs; ++r)); do
    line=$(taskset -c "$cpu" "$build/bin/$program" --benchmark_filter="$filter" \
        --benchmark_min_time=1 2>/dev/null | grep -E '^BM_' | head -1)
    echo "run $r: $line"
    times+=("$(echo "$line" | awk '{print $4}')")
done
printf '%s\n' "${times[@]}" | sort -g | awk '
    NR == 1 { low = $1 } { high = $1 }
    END { printf "fastest %s, slowest %s: %.1f %% apart\n", low, high, (high / low - 1) * 100 }'
