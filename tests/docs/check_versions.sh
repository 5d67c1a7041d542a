#!/bin/bash
# check_versions.sh NBL PROGRAM...: every PROGRAM --version says what
# NBL --version says, under its own name ("nbl-batch 1.0" beside "nbl 1.0").
set -uo pipefail
reference=$("$1" --version) || { echo "$1 --version failed" >&2; exit 1; }
version=${reference#nbl }
status=0
for program in "${@:2}"; do
  name=${program##*/}
  said=$("$program" --version 2>&1)
  if [ "$said" != "$name $version" ]; then
    echo "$name --version: '$said', not '$name $version'" >&2
    status=1
  fi
done
exit $status
