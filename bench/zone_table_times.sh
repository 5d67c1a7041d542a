#!/bin/sh
# Whole-process time and peak memory of nbl-zone immune over a range table
# of many rows (made here by linear interpolation of the illustrative table,
# so every row is a plausible range), in each output format, with public
# tools only (/usr/bin/time). The cost should grow with the rows linearly.
#
#   bench/zone_table_times.sh NBL_ZONE [ROWS...]     (default rows: 10000 100000 1000000)
set -eu
zone=$1
shift
[ $# -gt 0 ] || set -- 10000 100000 1000000
here=$(cd "$(dirname "$0")/.." && pwd)
shell=$here/examples/shell-16in-illustrative.csv
table=$(mktemp)
trap 'rm -f "$table"' EXIT
for rows in "$@"; do
  awk -v n="$rows" -F, 'BEGIN { k = 0 }
    /^[0-9]/ { r[k] = $1; v[k] = $2; f[k] = $3; k++ }
    END {
      print "range_yd,velocity_fps,fall_deg"
      for (i = 0; i < n; i++) {
        x = r[k - 1] * i / (n - 1)
        for (j = 1; j < k - 1 && r[j] < x; j++) {}
        u = (x - r[j - 1]) / (r[j] - r[j - 1])
        printf "%.4f,%.3f,%.4f\n", x, v[j - 1] + u * (v[j] - v[j - 1]), f[j - 1] + u * (f[j] - f[j - 1])
      }
    }' "$here/examples/range-table-16in-illustrative.csv" > "$table"
  for format in text csv json; do
    /usr/bin/time -f "$rows rows, $format: %e s, %M KB peak" \
      "$zone" immune "$table" --shell "$shell" --belt 12 --deck 5 -f "$format" > /dev/null
  done
done
