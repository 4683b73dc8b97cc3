#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh), unpacks it into an empty root
# and proves the unpacked programs work there on their own: the programs link
# no sanitizer runtime and nothing from a build folder, the desktop entry is
# valid, the installed cwsetup sets up a demo office whose settings name no
# build folder, and the installed zovozuri opens that office offscreen, shows
# its client screen without a message box, closes on SIGTERM with exit status 0
# and neither writes anything into the program folder.
#   scripts/check-package.sh            build the package, then check it
#   scripts/check-package.sh FILE.deb   check a package made before
set -euo pipefail
cd "$(dirname "$0")/.."
repository=$PWD

if [ $# -gt 0 ]; then
  package=$(realpath "$1")
else
  package=$repository/$(bash scripts/package.sh | tail -n 1)
fi

work=$(mktemp -d)
zovozuri_pid=
cleanup() {
  if [ -n "$zovozuri_pid" ] && kill -0 "$zovozuri_pid" 2>/dev/null; then
    kill -KILL "$zovozuri_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "check-package: $*" >&2
  exit 1
}

root=$work/root
program_folder=$root/usr/lib/casewright
mkdir -p "$root" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
dpkg -x "$package" "$root"

for file in zovozuri cwsetup cwsibling librecmgr.so PDFWRITE.DLL Yclient.clo Print.clo WSName.LC \
            matters acctstat overdue tmplmgr CwMain; do
  [ -e "$program_folder/$file" ] || fail "the program folder lacks $file"
done
for program in zovozuri cwsetup; do
  [ "$(realpath "$root/usr/bin/$program")" = "$program_folder/$program" ] ||
    fail "usr/bin/$program does not lead to the program folder"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/casewright-clients.svg" ] || fail "no icon"
desktop-file-validate "$root/usr/share/applications/casewright-clients.desktop" ||
  fail "the desktop entry is not valid"

for binary in zovozuri cwsetup cwsibling librecmgr.so PDFWRITE.DLL; do
  linked=$(ldd "$program_folder/$binary")
  if grep -Ei 'lib(a|ub|t|l)san|not found' <<<"$linked" ||
     grep -F "$repository" <<<"$linked"; then
    fail "$binary links a sanitizer runtime, a missing library or one from the build tree"
  fi
done

# Everything the programs run with: a fresh home and runtime folder, and the two
# variables cwsetup prints for the office.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
unset CASEWRIGHT_RECMGR CASEWRIGHT_RUNTIME_DIR CASEWRIGHT_REGISTRY CASEWRIGHT_WINDIR
office=$work/office
before=$(cd "$program_folder" && find . -printf '%p %s %T@\n' | sort)
eval "$("$root/usr/bin/cwsetup" init "$office" --demo)"
[ "$CASEWRIGHT_REGISTRY" = "$office/config/registry.reg" ] || fail "cwsetup printed no settings file"
if grep -F "$repository" "$CASEWRIGHT_REGISTRY"; then
  fail "the office's settings name the build tree"
fi

"$root/usr/bin/zovozuri" > "$work/zovozuri.out" 2> "$work/zovozuri.err" &
zovozuri_pid=$!

# Message boxes are written to standard error as "Clients: KIND: text"; Qt's own
# notes there are no failure.
boxes() { grep '^Clients: ' "$work/zovozuri.err"; }

# The program announces itself on the suite's bus once its screen exists.
bus=$XDG_RUNTIME_DIR/casewright
for ((waited = 0; ; ++waited)); do
  if grep -qs zovozuri "$bus"/*.who; then break; fi
  kill -0 "$zovozuri_pid" 2>/dev/null || fail "zovozuri ended at start: $(cat "$work/zovozuri.err")"
  if boxes; then fail "zovozuri showed a message box at start"; fi
  [ "$waited" -lt 600 ] || fail "zovozuri did not come up on the bus within a minute"
  sleep 0.1
done

# The signal is handled in the first event loop that runs: by then every box of
# the start-up has been written to standard error.
kill -TERM "$zovozuri_pid"
status=0
wait "$zovozuri_pid" || status=$?
zovozuri_pid=
[ "$status" -eq 0 ] || fail "zovozuri ended with status $status: $(cat "$work/zovozuri.err")"
if boxes; then fail "zovozuri showed a message box"; fi
if grep -qs zovozuri "$bus"/*.who; then fail "zovozuri left its bus entry behind"; fi

after=$(cd "$program_folder" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "cwsetup or zovozuri changed the program folder: $(diff <(echo "$before") <(echo "$after"))"
echo "check-package: $(basename "$package") installs and runs"
