#!/bin/sh
# Whole-process times of nbl-batch on the million-case sweep, with public
# tools only (/usr/bin/time). Each comparison runs its two commands in turn,
# A B A B ..., and gives the median of each and the median of the ratios of
# the pairs, so that a machine whose speed drifts still compares fairly:
# a "before" and an "after" program on one thread, the after program on N
# threads against one, and its JSON and JSON Lines against its CSV.
#
#   bench/batch_sweep_times.sh BEFORE_NBL_BATCH AFTER_NBL_BATCH [RUNS]
#
# Build the "before" program from an earlier commit in a build directory of
# its own (cmake -DCMAKE_BUILD_TYPE=Release), the "after" one likewise.
set -eu
before=$1
after=$2
runs=${3:-5}
sweep="--sweep T=0.01:10:0.01 --sweep OB=0:79.92:0.08"
empty=$(mktemp)
trap 'rm -f "$empty"' EXIT

# The wall seconds of one run of a command (a program and its arguments).
seconds() {
  /usr/bin/time -f %e "$@" -o /dev/null "$empty" 2>&1 >/dev/null | tail -n 1
}

# The median of the numbers on standard input.
median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# compare LABEL "COMMAND A" "COMMAND B": medians of A and B, median of A/B.
compare() {
  label=$1
  a=""
  b=""
  ratios=""
  i=0
  while [ $i -lt "$runs" ]; do
    ta=$(seconds $2)
    tb=$(seconds $3)
    a="$a $ta"
    b="$b $tb"
    ratios="$ratios $(echo "$ta $tb" | awk '{ printf "%.4f", $1 / $2 }')"
    i=$((i + 1))
  done
  echo "$label: $(echo $a | tr ' ' '\n' | median) s against $(echo $b | tr ' ' '\n' | median) s," \
       "ratio $(echo $ratios | tr ' ' '\n' | median)"
}

compare "CSV on one thread, before against after" "$before -j 1 $sweep" "$after -j 1 $sweep"
cores=$(nproc)
n=2
while [ $n -le "$cores" ]; do
  compare "CSV, one thread against $n threads" "$after -j 1 $sweep" "$after -j $n $sweep"
  [ $n -eq "$cores" ] && break
  n=$((n * 2))
  [ $n -gt "$cores" ] && n=$cores
done
compare "JSON against CSV, one thread" "$after -j 1 -f json $sweep" "$after -j 1 $sweep"
compare "JSON Lines against CSV, one thread" "$after -j 1 -f jsonl $sweep" "$after -j 1 $sweep"
