#!/bin/bash
# check.sh PROGRAM INPUT GOLDEN: runs PROGRAM with INPUT on a pipe and
# compares its whole output and its exit status (last line) with GOLDEN.
set -uo pipefail
program=$1 input=$2 golden=$3
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
env -i PATH=/usr/bin:/bin "$program" <"$input" >"$actual" 2>&1
echo "[exit status $?]" >>"$actual"
if [[ -n "${UPDATE_GOLDEN:-}" ]]; then
  # A rewritten golden file is shown, never taken silently, and never on CI.
  if [[ -n "${CI:-}" ]]; then
    echo "UPDATE_GOLDEN is refused when CI is set" >&2
    exit 1
  fi
  if [[ -f "$golden" ]] && cmp -s "$golden" "$actual"; then
    exit 0
  fi
  echo "rewriting $golden:"
  diff -u --label old --label new "$golden" "$actual" 2>/dev/null | cat -A
  cp "$actual" "$golden"
  exit 0
fi
if ! cmp -s "$golden" "$actual"; then
  diff -u --label expected --label actual "$golden" "$actual" | head -n 60 | cat -A
  exit 1
fi
