#!/usr/bin/python3
"""Regenerates the picture of docs/zone.md and the README: the immune zone of
the sample shell and illustrative range table in examples/, a 12.2-inch belt
inclined 19 degrees top outward and a 6-inch deck, broadside
(docs/images/immune-zone-sample.png).

    PYTHONPATH=build/python /usr/bin/python3 python/tools/zone_figure.py [DOCS]
"""
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

import nbl  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
TABLE = os.path.join(ROOT, "examples", "range-table-16in-illustrative.csv")
SHELL = {"D": 16, "WT": 2700, "WSPCT": 2, "WSMULT": 1, "CAPPCT": 8, "CAPNUM": 1}


def main(argv):
    docs = argv[1] if len(argv) > 1 else os.path.join(ROOT, "docs")
    os.makedirs(os.path.join(docs, "images"), exist_ok=True)
    zone = nbl.immune_zone(TABLE, SHELL, belt=12.2, belt_inclination=19, deck=6)
    ax = zone.plot()
    ax.set_title(ax.get_title() + "\n(illustrative range table, not real data)", fontsize="medium")
    path = os.path.join(docs, "images", "immune-zone-sample.png")
    ax.figure.savefig(path, dpi=90, bbox_inches="tight")
    plt.close("all")
    print(f"{path}: {zone.summary}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
