#!/usr/bin/env bash
# Configures a build folder once and builds it incrementally with every core.
#   scripts/build.sh                       the test build in build/: Debug with the
#                                          sanitizers, everything (tests, benchmarks)
#   scripts/build.sh release [TARGET...]   the user's build in build-release/:
#                                          Release without sanitizers or tests; by
#                                          default only what a user runs (programs)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

if [ "${1:-}" = release ]; then
  shift
  folder=build-release
  settings=(-DCMAKE_BUILD_TYPE=Release -DCASEWRIGHT_SANITIZE=OFF -DCASEWRIGHT_TESTS=OFF
            -DCASEWRIGHT_BENCHMARKS=ON)
  targets=("${@:-programs}")
else
  folder=build
  settings=(-DCMAKE_BUILD_TYPE=Debug)
  targets=(all)
fi

# A folder configured by hand with other settings (a Debug or sanitizer build
# under the release name) is configured again rather than trusted.
configured() {
  [ -f "$folder/build.ninja" ] || return 1
  local setting name value
  for setting in "${settings[@]}"; do
    name="${setting#-D}"; name="${name%%=*}"; value="${setting#*=}"
    grep -q "^$name:[A-Z]*=$value\$" "$folder/CMakeCache.txt" || return 1
  done
}
if ! configured; then
  cmake -S . -B "$folder" -G Ninja "${settings[@]}" "${launcher[@]}"
fi
cmake --build "$folder" --parallel "$(nproc)" --target "${targets[@]}"
