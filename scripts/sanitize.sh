#!/usr/bin/env bash
# Builds kae_core, kae-theme and the core tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang) in build-asan/ and runs every test there.
# Any sanitizer report stops the program that made it, so its test fails and
# the script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KAE_ASAN_BUILD_DIR:-build-asan}
jobs=${KAE_JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKAE_SANITIZE=ON -DKAE_BUILD_APP=OFF -DKAE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"

# A report ends the process at once (abort, so that even a report inside a
# child process or a death test cannot pass unnoticed), with its stack.
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=print_suppressions=0
ctest --test-dir "$build" --output-on-failure -j "$jobs"
