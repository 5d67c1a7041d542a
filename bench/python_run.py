#!/usr/bin/python3
"""The cost of one nbl.run call, from Python: plain numbers (the quick way into
the case library) and the same entries as numpy floats (the general way of
any value). Not a test: it prints the times, best of three.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_run.py [CALLS]
"""
import sys
import timeit

import numpy as np

import nbl

ENTRIES = {"D": 6, "WT": 105, "T": 5, "OB": 30, "CAPPCT": 20, "CAPNUM": 1, "V": 2000}


def per_call(entries, calls):
    nbl.run(**entries)
    best = min(timeit.repeat(lambda: nbl.run(**entries), number=calls, repeat=3))
    return best / calls * 1e6


def main():
    calls = int(sys.argv[1]) if len(sys.argv) > 1 else 20000
    general = {k: np.float64(v) for k, v in ENTRIES.items()}
    print(f"nbl.run, plain numbers: {per_call(ENTRIES, calls):.2f} us a call")
    print(f"nbl.run, numpy floats:  {per_call(general, calls // 10):.2f} us a call")
    return 0


if __name__ == "__main__":
    sys.exit(main())
