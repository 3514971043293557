#!/usr/bin/env bash
# Builds and runs every benchmark (tests/bench/bench_*.cpp) in build-bench/
# and gathers the figures they print into one table, each as a ratio to its
# floor (the plain work the figure is measured against: reading the bytes, a
# plain blend, libpng's own decode) or as a size, with its goal and whether
# the goal was met. bench_app_* run the editor's window offscreen.
#
#   bash scripts/bench.sh            # full sizes (1024 x 1024 pictures, 30,000 sections, ...)
#   bash scripts/bench.sh --large    # the same, and the themes of 64x besides 1x and 16x
#   bash scripts/bench.sh --small    # small sizes, to prove they run (CI)
#
# The benchmarks of large themes run at two sizes (1x and 16x) and print how
# their time grows with the work as an exponent: 1.0 is linear.
#
# The times are not judged here; the script fails only when a benchmark
# fails or prints no figure.
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/.."
size_flag=()
case ${1:-} in
  "") ;;
  --small) size_flag=(--small) ;;
  --large) size_flag=(--large) ;;
  *) echo "usage: $0 [--small | --large]" >&2; exit 2 ;;
esac
build=${KAE_BENCH_BUILD_DIR:-build-bench}
jobs=${KAE_JOBS:-$(nproc)}

benches=()
for source in tests/bench/bench_*.cpp; do
  name=${source##*/}
  benches+=("${name%.cpp}")
done
if ((${#benches[@]} == 0)); then
  echo "bench.sh: no benchmarks in tests/bench" >&2
  exit 1
fi

echo "== bench: building ${#benches[@]} benchmarks in $build (Release)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKAE_BUILD_APP=ON -DKAE_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs" --target "${benches[@]}"

# A figure line holds a ratio, "R x FLOOR" or "Rx FLOOR" with R written with
# decimals, a growth, "exponent E", or a size, "NAME: V MB"; the text before
# it, without the absolute times, names the figure. Its goal follows in
# brackets: "(goal <= 2.0x)", "(goal <= 1.1)", "(goal < 150 MB)"; a figure
# without one has none.
figure_rows() {
  awk -v bench="$1" '
    function verdict(value, op, limit) {
      if (op == "<=") return value <= limit ? "met" : "MISSED"
      return value < limit ? "met" : "MISSED"
    }
    {
      goal = "none"; result = "-"; op = ""; limit = 0
      if (match($0, /goal (<=|<) [0-9.]+( ?(x|MB))?/)) {
        goal = substr($0, RSTART + 5, RLENGTH - 5)
        op = goal; sub(/ .*/, "", op)
        limit = goal; sub(/^[<=]+ /, "", limit); sub(/ ?(x|MB)$/, "", limit)
      }
      if (match($0, /exponent [0-9]+\.[0-9]+/)) {
        figure = substr($0, 1, RSTART - 1)
        value = substr($0, RSTART + 9, RLENGTH - 9)
        floor = "linear growth (1.0)"
        shown = value
      } else if (match($0, /[0-9]+\.[0-9]+ ?x [^(]*/)) {
        figure = substr($0, 1, RSTART - 1)
        rest = substr($0, RSTART, RLENGTH)
        value = rest; sub(/ ?x .*/, "", value)
        floor = rest; sub(/^[0-9.]+ ?x /, "", floor); sub(/ +$/, "", floor)
        shown = value "x"
      } else if (match($0, /: [0-9]+\.[0-9]+ MB/)) {
        figure = substr($0, 1, RSTART - 1)
        value = substr($0, RSTART + 2, RLENGTH - 5)
        floor = "-"
        shown = value " MB"
      } else next
      gsub(/[0-9.]+ ms/, "", figure); sub(/[:, ]+$/, "", figure); gsub(/  +/, " ", figure)
      if (op != "") result = verdict(value + 0, op, limit + 0)
      printf "%s\t%s\t%s\t%s\t%s\t%s\n", bench, figure, shown, floor, goal, result
    }'
}

rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
failed=()
for name in "${benches[@]}"; do
  echo
  echo "== $name ${size_flag[*]}"
  status=0
  output=$("$build/tests/$name" "${size_flag[@]}" 2>&1) || status=$?
  printf '%s\n' "$output"
  found=$(figure_rows "$name" <<<"$output")
  if ((status != 0)); then
    echo "bench.sh: $name failed (exit $status)"
    failed+=("$name")
  elif [[ -z $found ]]; then
    echo "bench.sh: $name printed no figure"
    failed+=("$name")
  else
    printf '%s\n' "$found" >>"$rows"
  fi
done

echo
[[ ${size_flag[*]:-} == --small ]] && note=" (small sizes; goals are for full sizes)" || note=""
echo "== bench: every figure with its goal$note"
{
  printf 'benchmark\tfigure\tvalue\tagainst\tgoal\tresult\n'
  cat "$rows"
} | awk -F'\t' '
  { for (i = 1; i <= NF; ++i) { cell[NR, i] = $i; if (length($i) > width[i]) width[i] = length($i) } }
  END {
    for (r = 1; r <= NR; ++r) {
      line = ""
      for (i = 1; i <= 6; ++i) line = line sprintf(i == 3 ? "%*s  " : "%-*s  ", width[i], cell[r, i])
      sub(/ +$/, "", line); print line
    }
  }'

if ((${#failed[@]})); then
  echo "bench: FAILED: ${failed[*]}"
  exit 1
fi
