#!/bin/bash
# check_quotes.sh DOC TRANSCRIPTS: every code block of DOC that follows a
# line "<!-- golden: CASE -->" must stand, line for line and in order, in the
# golden output TRANSCRIPTS/CASE.out. Trailing blanks are ignored (the
# numbers' trailing blank is not kept in the documents) and a form feed counts
# as a line break (the screen clear before the report). So the figures the
# documentation quotes are the ones the program prints.
set -uo pipefail
doc=$1 dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Cut the marked blocks out of DOC: block N goes to $work/N.txt, its case
# name to $work/N.case. An indented block loses its fence's indentation.
awk -v out="$work" '
  match($0, /^[ \t]*<!-- golden: [A-Za-z0-9_]+ -->[ \t]*$/) {
    c = $0; sub(/^[ \t]*<!-- golden: /, "", c); sub(/ -->.*$/, "", c)
    pending = c; next
  }
  pending != "" && !inblock {
    if (match($0, /^[ \t]*```/)) {
      n++; inblock = 1; indent = RSTART + RLENGTH - 4
      print pending > (out "/" n ".case"); close(out "/" n ".case")
      printf "" > (out "/" n ".txt")
      pending = ""; next
    }
    if ($0 !~ /^[ \t]*$/) { print "marker not followed by a code block at line " NR > "/dev/stderr"; bad = 1 }
    next
  }
  inblock {
    if (match($0, /^[ \t]*```[ \t]*$/)) { inblock = 0; close(out "/" n ".txt"); next }
    print substr($0, indent + 1) >> (out "/" n ".txt")
  }
  END { if (inblock) { print "unterminated code block" > "/dev/stderr"; bad = 1 } exit bad }
' "$doc" || exit 1

status=0 count=0
for block in "$work"/*.txt; do
  [[ -e $block ]] || break
  count=$((count + 1))
  case=$(cat "${block%.txt}.case")
  golden=$dir/$case.out
  if [[ ! -f $golden ]]; then
    echo "$doc: no golden transcript $golden"
    status=1
    continue
  fi
  # Succeeds when the block's lines occur as one run of consecutive lines.
  if ! tr '\f' '\n' <"$golden" | sed 's/[[:space:]]*$//' | awk -v blockfile="$block" '
      BEGIN { while ((getline l < blockfile) > 0) { sub(/[ \t]*$/, "", l); b[++m] = l } }
      { g[++n] = $0 }
      END {
        if (m == 0) exit 1
        for (i = 1; i + m - 1 <= n; i++) {
          for (j = 1; j <= m && g[i + j - 1] == b[j]; j++) {}
          if (j > m) exit 0
        }
        exit 1
      }'; then
    echo "$doc: a block quoted from $case is not in $golden:"
    sed 's/^/    /' "$block"
    status=1
  fi
done
if ((count == 0)); then
  echo "$doc: no block marked <!-- golden: CASE -->"
  status=1
fi
exit $status
