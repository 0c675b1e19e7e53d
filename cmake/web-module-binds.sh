#!/bin/sh
# Usage: web-module-binds.sh PROGRAM MODULE (the web module, the sound module)
# Every symbol the module needs must come from the program's exports or from a library the
# module names; the load would fail on any other.
set -eu
program=$1
module=$2
given=$(mktemp)
trap 'rm -f "$given"' EXIT
{
  nm -D --defined-only "$program"
  # A library's path runs from "=> " to its load address, blanks and all.
  ldd "$module" | sed -n 's|^[^=]*=> \(/.*\) (0x[0-9a-f]*)$|\1|p' | while IFS= read -r lib; do
    nm -D --defined-only "$lib"
  done
} | awk 'NF >= 3 { sub(/@.*/, "", $3); print $3 }' | sort -u >"$given"
unbound=$(nm -D --undefined-only "$module" | awk '$1 == "U" { sub(/@.*/, "", $2); print $2 }' |
  sort -u | comm -23 - "$given")
if [ -n "$unbound" ]; then
  echo "not given to $module by $program or its libraries:" >&2
  echo "$unbound" >&2
  exit 1
fi
