#!/bin/bash
# check_width.sh GOLDEN...: every report line of every golden transcript (from
# "BEGIN OUTPUTS:" to the another-run question) fits the 80 columns of the
# screen. The echoed entries around the reports may be longer.
set -uo pipefail
status=0
for golden in "$@"; do
  tr '\f' '\n' <"$golden" | awk -v file="${golden##*/}" '
    /BEGIN OUTPUTS:/ { inside = 1; next }
    /ANOTHER RUN \(Y or N\)\?/ { inside = 0 }
    inside && length($0) > 80 { printf "%s: %d columns: %s\n", file, length($0), $0; bad = 1 }
    END { exit bad }' || status=1
done
exit $status
