#!/usr/bin/env bash
# Builds what a user runs in build-release/ (scripts/build.sh release) and makes
# the Debian package dist/casewright_VERSION_amd64.deb of its installation
# (cmake/Install.cmake). Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release programs

rm -rf build-release/package
cpack --config build-release/CPackConfig.cmake -B build-release/package > build-release/cpack.log ||
  { cat build-release/cpack.log >&2; echo "cpack failed" >&2; exit 1; }
shopt -s nullglob
made=(build-release/package/casewright_*_amd64.deb)
if [ ${#made[@]} -ne 1 ]; then
  cat build-release/cpack.log >&2
  echo "cpack made ${#made[@]} packages instead of one" >&2
  exit 1
fi
mkdir -p dist
cp "${made[0]}" dist/
echo "dist/$(basename "${made[0]}")"
