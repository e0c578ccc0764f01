#!/usr/bin/env bash
# tools/tonvik-inspect against `openmpt123 --info` on every tracker module of the shared
# fixtures: milliseconds of CPU per run (perf stat task-clock, mean of RUNS runs) and their ratio,
# one line per module. Goal: tonvik-inspect no slower than openmpt123 --info.
# Usage: bench/tracker_inspect_vs_openmpt.sh [TONVIK-INSPECT] [RUNS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
inspect=${1:-$top/build/tools/tonvik-inspect}
runs=${2:-10}
folder=${TONVIK_FIXTURES:-$top/../shared/fixtures}/tracker-modules
command -v perf >/dev/null && command -v openmpt123 >/dev/null || { echo "needs perf and openmpt123" >&2; exit 2; }

cpu_ms() { perf stat -r "$runs" -x, -e task-clock "$@" 2>&1 >/dev/null | awk -F, '/task-clock/ { print $1 }'; }

printf '%-28s %9s %11s %6s\n' module inspect openmpt123 ratio
for file in "$folder"/*; do
    case "${file##*.}" in mod|stk|nst|m15|s3m|xm|it|mtm|med|mmd0|mmd1|mmd2|mmd3|mt2) ;; *) continue ;; esac
    ours=$(cpu_ms "$inspect" "$file")
    theirs=$(cpu_ms openmpt123 --info "$file")
    awk -v f="$(basename "$file")" -v a="$ours" -v b="$theirs" 'BEGIN { printf "%-28s %9.2f %11.2f %6.2f\n", f, a, b, a / b }'
done
