#!/bin/sh
# Whole-process times of nbl-batch on the million-case sweep, with public
# tools only (/usr/bin/time): a "before" and an "after" program side by side
# (A B A B ..., the median of each), the after program on 1 to N threads,
# and its JSON and JSON Lines against its CSV.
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

# The wall seconds of one run of the program with the given arguments.
seconds() {
  /usr/bin/time -f %e "$@" -o /dev/null "$empty" 2>&1 >/dev/null | tail -n 1
}

# The median of the numbers on standard input.
median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

a=""
b=""
i=0
while [ $i -lt "$runs" ]; do
  a="$a $(seconds "$before" $sweep)"
  b="$b $(seconds "$after" -j 1 $sweep)"
  i=$((i + 1))
done
ma=$(echo $a | tr ' ' '\n' | median)
mb=$(echo $b | tr ' ' '\n' | median)
echo "CSV, one thread: before $ma s, after $mb s, before/after $(echo "$ma $mb" | awk '{ printf "%.2f", $1 / $2 }')"

cores=$(nproc)
one=$mb
n=1
while :; do
  t=""
  i=0
  while [ $i -lt "$runs" ]; do
    t="$t $(seconds "$after" -j $n $sweep)"
    i=$((i + 1))
  done
  m=$(echo $t | tr ' ' '\n' | median)
  echo "CSV, $n threads: $m s, $(echo "$one $m $n" | awk '{ printf "%.2f times one thread (%.2f x N)", $1 / $2, $1 / $2 / $3 }')"
  [ $n -ge "$cores" ] && break
  n=$((n * 2))
  [ $n -gt "$cores" ] && n=$cores
done

for format in json jsonl; do
  t=""
  i=0
  while [ $i -lt "$runs" ]; do
    t="$t $(seconds "$after" -j 1 -f $format $sweep)"
    i=$((i + 1))
  done
  m=$(echo $t | tr ' ' '\n' | median)
  echo "$format, one thread: $m s, $(echo "$m $one" | awk '{ printf "%.2f", $1 / $2 }') times CSV"
done
