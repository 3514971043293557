#!/usr/bin/env bash
# Builds every fuzz target (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for SECONDS
# (default 30) from a scratch copy of its seed corpus, several at once.
#
#   bash scripts/fuzz.sh            # the short run of CI
#   bash scripts/fuzz.sh 600        # ten minutes per target, before a release
#
# A crash, a timeout, running out of memory or a leak fails the script. The
# input that did it is printed into the log (hex dump and base64) and copied
# into tests/fuzz/corpus/NAME/ as regression-KIND-HASH, so that every normal
# test run replays it from then on. Inputs the fuzzer merely discovered stay in
# the scratch folder (build-fuzz/fuzz-run/NAME/corpus) and never reach the
# repository. KAE_FUZZ_TARGETS="ini bmp" runs only those targets.
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-30}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [SECONDS]   (a whole number of seconds per target)" >&2
  exit 2
fi
build=${KAE_FUZZ_BUILD_DIR:-build-fuzz}
cores=$(nproc)
# Limits for one input: a reader that takes longer or asks for more memory
# than this has a fault worth a look (the largest picture we accept is 256 MB).
per_input_timeout=${KAE_FUZZ_TIMEOUT:-10}
rss_limit_mb=${KAE_FUZZ_RSS_MB:-2048}
malloc_limit_mb=${KAE_FUZZ_MALLOC_MB:-1024}

targets=()
if [[ -n ${KAE_FUZZ_TARGETS:-} ]]; then
  read -r -a targets <<<"$KAE_FUZZ_TARGETS"
else
  for source in tests/fuzz/fuzz_*.cpp; do
    name=${source##*/fuzz_}
    targets+=("${name%.cpp}")
  done
fi
for name in "${targets[@]}"; do
  if [[ ! -f tests/fuzz/fuzz_$name.cpp || ! -d tests/fuzz/corpus/$name ]]; then
    echo "fuzz.sh: no fuzz target '$name' with a seed corpus in tests/fuzz/corpus/$name" >&2
    exit 2
  fi
done

echo "== fuzz: building ${#targets[@]} targets in $build"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKAE_FUZZ=ON -DKAE_BUILD_APP=OFF -DKAE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$cores" --target "${targets[@]/#/fuzz_}"

work=$root/$build/fuzz-run
rm -rf "$work"
mkdir -p "$work"

# One target: its own corpus copy, artifacts folder and log; libFuzzer's exit
# status is kept in NAME/status. The outer timeout only guards against a
# fuzzer that stops answering; -max_total_time ends a normal run.
run_target() {
  local name=$1 dir=$work/$1
  mkdir -p "$dir/corpus" "$dir/artifacts"
  cp -R "tests/fuzz/corpus/$name/." "$dir/corpus/"
  local status=0
  timeout --signal=KILL $((seconds + 300)) \
    "$root/$build/tests/fuzz_$name" -max_total_time="$seconds" -timeout="$per_input_timeout" \
    -rss_limit_mb="$rss_limit_mb" -malloc_limit_mb="$malloc_limit_mb" -print_final_stats=1 \
    -artifact_prefix="$dir/artifacts/" "$dir/corpus" >"$dir/log" 2>&1 || status=$?
  echo "$status" >"$dir/status"
}

# As many at once as there are cores (one core stays free for the machine).
parallel=$((cores > 1 ? cores - 1 : 1))
echo "== fuzz: ${seconds}s per target, up to $parallel at once; logs in $work/NAME/log"
running=0
for name in "${targets[@]}"; do
  if ((running >= parallel)); then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$name" &
  running=$((running + 1))
done
wait

# The figures of one run: executions, coverage (edges and features), corpus.
stat_of() { sed -n "s/^stat::$2: *//p" "$1" | tail -n 1; }
# What libFuzzer leaves when an input failed (slow units are only reported).
failing_inputs() { printf '%s\n' "$1"/artifacts/crash-* "$1"/artifacts/timeout-* "$1"/artifacts/oom-* "$1"/artifacts/leak-*; }

failed=()
printf '\n%-12s %12s %8s %8s %16s %8s  %s\n' target executions cov ft corpus peak_rss result
for name in "${targets[@]}"; do
  dir=$work/$name
  status=$(cat "$dir/status" 2>/dev/null || echo "?")
  execs=$(stat_of "$dir/log" number_of_executed_units)
  rss=$(stat_of "$dir/log" peak_rss_mb)
  last=$(grep -E '^#[0-9]+.* cov: ' "$dir/log" | tail -n 1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corpus=$(sed -n 's/.* corp: \([0-9]*\/[0-9]*[A-Za-z]*\).*/\1/p' <<<"$last")
  inputs=$(failing_inputs "$dir" | grep -c . || true)
  result=ok
  if [[ $status != 0 || $inputs != 0 ]]; then
    result="FAILED (exit $status, $inputs failing inputs)"
    failed+=("$name")
  fi
  printf '%-12s %12s %8s %8s %16s %8s  %s\n' "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corpus:-?}" "${rss:-?}MB" "$result"
done

if ((${#failed[@]})); then
  for name in "${failed[@]}"; do
    dir=$work/$name
    echo
    echo "== fuzz_$name failed (exit $(cat "$dir/status" 2>/dev/null || echo "?")); the end of its log:"
    tail -n 60 "$dir/log"
    while read -r artifact; do
      [[ -n $artifact ]] || continue
      base=${artifact##*/}
      # Named so that .gitignore (crash-*, oom-*, ...) does not hide it.
      regression=tests/fuzz/corpus/$name/regression-$base
      echo
      echo "-- $base ($(stat -c %s "$artifact") bytes), kept as $regression"
      echo "-- hex:"
      od -A x -t x1z -v "$artifact" | head -n 256
      echo "-- base64:"
      base64 "$artifact"
      cp "$artifact" "$regression"
    done < <(failing_inputs "$dir")
  done
  echo
  echo "fuzz: FAILED: ${failed[*]}; failing inputs were added to tests/fuzz/corpus/ as regressions"
  exit 1
fi
echo
echo "fuzz: every target ran ${seconds}s without a crash, timeout, leak or running out of memory"
