#!/usr/bin/python3
"""nbl.run_table and nbl.sweep against nbl-batch on the same million cases,
with the same number of cores. Not a test: it prints the times.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_tables.py [build/nbl-batch] [JOBS]

Two workloads, each timed best of three:
  sweep  one base case over a 1000 x 1000 grid of thickness and obliquity:
         nbl-batch --sweep T=... --sweep OB=... (CSV to a file) against nbl.sweep
  table  the same million cases as a table of rows: nbl-batch reading their CSV
         against nbl.run_table on a DataFrame of them
nbl-batch runs on one core unless it has --jobs; nbl runs with jobs=1 and with JOBS
(default: the cores). The ratio asked for is nbl's time over nbl-batch's with the
same cores.
"""
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
import pandas as pd

import nbl
from nbl import _table

BASE = {"D": 8, "WT": 260, "V": 2000}
T_SWEEP = "0.5:10.49:0.01"   # 1000 values
OB_SWEEP = "0:79.92:0.08"    # 1000 values


def best(run, times=3):
    spent = []
    for _ in range(times):
        start = time.perf_counter()
        run()
        spent.append(time.perf_counter() - start)
    return min(spent)


def main():
    batch = sys.argv[1] if len(sys.argv) > 1 else "build/nbl-batch"
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else _table.default_jobs()
    help_text = subprocess.run([batch, "--help"], capture_output=True, text=True).stdout
    batch_jobs = "--jobs" in help_text

    t_values = _table.axis_values("T", T_SWEEP)
    ob_values = _table.axis_values("OB", OB_SWEEP)
    cases = len(t_values) * len(ob_values)
    mesh_t, mesh_ob = np.meshgrid(t_values, ob_values, indexing="ij")
    frame = pd.DataFrame({"D": 8.0, "WT": 260.0, "T": mesh_t.reshape(-1),
                          "OB": mesh_ob.reshape(-1), "V": 2000.0})

    with tempfile.TemporaryDirectory() as scratch:
        base_csv = os.path.join(scratch, "base.csv")
        rows_csv = os.path.join(scratch, "rows.csv")
        out_csv = os.path.join(scratch, "out.csv")
        with open(base_csv, "w") as f:
            f.write("D,WT,V\n8,260,2000\n")
        frame.to_csv(rows_csv, index=False)

        def batch_run(inp, *options, n=1):
            extra = ["--jobs", str(n)] if batch_jobs else []
            subprocess.run([batch, *options, *extra, "-o", out_csv, inp], check=False)

        print(f"{cases} cases; {os.cpu_count()} cores here; nbl-batch "
              f"{'has' if batch_jobs else 'has no'} --jobs")
        print(f"{'workload':<8} {'cores':>5} {'nbl-batch s':>12} {'nbl s':>8} {'ratio':>6}")
        for n in sorted({1, jobs}):
            if n > 1 and not batch_jobs:
                b_sweep = b_table = float("nan")
            else:
                b_sweep = best(lambda: batch_run(base_csv, "--sweep", "T=" + T_SWEEP,
                                                 "--sweep", "OB=" + OB_SWEEP, n=n))
                b_table = best(lambda: batch_run(rows_csv, n=n))
            p_sweep = best(lambda: nbl.sweep(BASE, T=T_SWEEP, OB=OB_SWEEP, jobs=n))
            p_table = best(lambda: nbl.run_table(frame, jobs=n))
            print(f"{'sweep':<8} {n:>5} {b_sweep:>12.3f} {p_sweep:>8.3f} {p_sweep / b_sweep:>6.2f}")
            print(f"{'table':<8} {n:>5} {b_table:>12.3f} {p_table:>8.3f} {p_table / b_table:>6.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
