#!/usr/bin/env bash
# scripts/test.sh
# Sets up the machine, builds Tirel with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-test/, and runs every test. Fails on any failing test or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTIREL_SANITIZE=ON -DTIREL_TESTS=ON
cmake --build build-test

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-test --output-on-failure --parallel "$(nproc)" --timeout 300 --no-tests=error
