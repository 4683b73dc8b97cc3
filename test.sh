#!/usr/bin/env bash
# Builds everything in build/ (programs, tests, benchmarks) with the sanitizers
# and runs every test, then builds the Debian package from the release build and
# checks that the installed programs set up and open an office
# (scripts/check-package.sh).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan-qt.supp:print_suppressions=0}
(cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 900)
bash scripts/check-package.sh
