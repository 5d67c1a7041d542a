#!/bin/bash
# check_columns.sh WHAT COMMAND [ARG...]: every line COMMAND writes fits in 80
# columns, counted in characters (a curly quote is one), as a terminal of 80
# columns shows it. WHAT names the text in the message.
set -uo pipefail
what=$1
shift
text=$("$@") || { echo "$what: '$*' failed" >&2; exit 1; }
long=$(printf '%s\n' "$text" | LC_ALL=C.UTF-8 grep -n '.\{81,\}')
if [ -n "$long" ]; then
  echo "$what: lines over 80 columns:" >&2
  printf '%s\n' "$long" >&2
  exit 1
fi
