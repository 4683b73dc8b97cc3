#!/usr/bin/env bash
# Builds the program. The client program and its demo data folder join here as they arrive.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/build.sh
echo "Built into build/bin/."
