#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Needs root (apt-get install -y); as any other user it only reports what is missing.
set -euo pipefail

packages=(cmake g++ ninja-build pkg-config qt6-base-dev libgl-dev libsqlite3-dev sqlite3
          # the server record store and the PostgreSQL server its tests start
          libpq-dev postgresql
          googletest libgtest-dev libgmock-dev libbenchmark-dev
          # the printing tests: a print service with a PDF queue, a PDF reader and a fixed-pitch font
          cups printer-driver-cups-pdf poppler-utils fonts-dejavu-core
          # the Debian package and its check (scripts/package.sh, scripts/check-package.sh)
          dpkg-dev file desktop-file-utils)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Run as root, or install them with: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
