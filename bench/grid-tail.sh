#!/bin/bash
# Rounds of the grid window's live updates (views_bench, 1,000 updates a second from a timer in
# Qt's loop, each timed to the paint that shows it) and the QTableView beside it in the same
# process, for one or two builds alternating (the second build runs first in even rounds).
# Prints per round and build: CPU per update, ours / the QTableView's, and the update-to-paint
# median, p99 and max of both, every update on a row in sight and spread over all rows.
#   bench/grid-tail.sh [rounds] [cpu] build-dir [other build-dir]
set -euo pipefail
rounds=${1:-5}
cpu=${2:-14}
shift 2
builds=("$@")
out=$(mktemp -d)
for ((r = 1; r <= rounds; ++r)); do
    order=("${builds[@]}")
    if ((r % 2 == 0 && ${#builds[@]} == 2)); then
        order=("${builds[1]}" "${builds[0]}")
    fi
    for b in "${order[@]}"; do
        program=$b/views_bench
        [[ -x $program ]] || program=$b/bin/views_bench
        name=$(basename "$(dirname "$program")")-$(echo "$b" | md5sum | cut -c1-6)
        QT_QPA_PLATFORM=offscreen taskset -c "$cpu" "$program" \
            --benchmark_filter='(GridWindow|ReferenceTableView)LiveUpdates' \
            --benchmark_out="$out/$r-$name.json" --benchmark_out_format=json >/dev/null 2>&1
        python3 - "$out/$r-$name.json" "$r" "$b" "$(cut -d' ' -f1-3 /proc/loadavg)" <<'PY'
import json, sys
runs = {b["name"].split("/iterations")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
for spread, label in ((0, "in sight"), (1, "spread")):
    ours = next(v for k, v in runs.items() if k.startswith("BM_GridWindow") and k.endswith(f"/{spread}"))
    ref = next(v for k, v in runs.items() if k.startswith("BM_Reference") and k.endswith(f"/{spread}"))
    print(f"round {sys.argv[2]} {sys.argv[3]} {label} (load {sys.argv[4]}): "
          f"CPU {ours['cpu_us_per_update']:.1f} / {ref['cpu_us_per_update']:.1f} us an update "
          f"({ours['cpu_us_per_update'] / ref['cpu_us_per_update']:.2f}x); "
          f"p50 {ours['p50_us']:.0f} / {ref['p50_us']:.0f}, p99 {ours['p99_us']:.0f} / "
          f"{ref['p99_us']:.0f}, max {ours['max_us']:.0f} / {ref['max_us']:.0f} us; "
          f"paints an update {ours['paints_per_update']:.3f} / {ref['paints_per_update']:.3f}")
PY
    done
done
rm -rf "$out"
