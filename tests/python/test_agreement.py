"""run, run_table, sweep and solve_thickness give nbl-batch's table for the
same cases: the same rows in the same order, every cell the same."""
import io

import numpy as np
import pandas as pd
import pytest

import nbl
from nbl import _nbl

# Cases of every kind: caps shattered and decapped, soft caps, edge and
# intact effects, windscreens, hoods, base-first, nose-first above 45
# degrees, above the maximum velocity, an outside NBL, refused entries.
CASES = """D,WT,T,QUAL,PE,OB,WSPCT,WSMULT,HOODPCT,CAPPCT,CAPNUM,SOFTCAP,NOTCHED,TDECAP,SHATMULT,TSHAT0,INTACTON,INTMULT,EDGEON,EDGEDROP,EDGETMULT,USERNBL,V
,,,,,,,,,,,,,,,,,,,,,,
6,105,5,,,30,,,,20,1,,,,,,,,,,,,2000
3,15,0.3,,,70,,,,,,,,,,,,,,,,,855
3,15,1.5,,,60,,,,,,,,,,,,,,,,,3000
6,105,5.5,1.1,20,47.5,,,,,,,,,,,,,,,,,2100
0.5,0.123456,0.4,,,20,,,,,,,,,,,,,,,,,2800
3,15,1,,,40,5,1.2,,,,,,,,,,,,,,,2500
3,15,0.2415,,,,,,5.2,,,,,,,,,,,,,,1500
3,15,3,,,50,,,,20,1,,,,,,,,1,-10,1.2,,1500
3,15,1,,,57.5,,,,20,1,,,,,,1,1.5,,,,,
3,15,0.6,,,62,3,,,13.9,2,1,,0.1,1.3,0.4,,,,,,,1900
8,260,3,,,30,,,,20,1,0,1,,,,,,,,,,1800
16,2240,14,,,20,,,,,,,,,,,,,,,,1900,2000
2,1,11.9,,,,,,,,,,,,,,,,,,,,3400
3,15,1,,,,,,,20,,,,,,,,,,,,,2000
-3,15,1,,,,,,,,,,,,,,,,,,,,
3,15,1,,,81,,,,,,,,,,,,,,,,,
"""

NUMBER, INTEGER, CATEGORY = "number", "integer", "category"
TYPES = {c["name"]: c["type"] for c in nbl.OUTPUT_COLUMNS}


def as_text(frame):
    """A result frame as the batch program's cell texts."""
    out = pd.DataFrame(index=frame.index)
    for name in frame.columns:
        column = frame[name]
        if TYPES[name] == NUMBER:
            out[name] = [("" if pd.isna(v) else _nbl.float_text(float(v))) for v in column]
        elif TYPES[name] == INTEGER:
            out[name] = [("" if pd.isna(v) else str(int(v))) for v in column]
        else:
            out[name] = [("" if pd.isna(v) else str(v)) for v in column]
    return out.reset_index(drop=True)


def expect_same(frame, table):
    got = as_text(frame)
    # The batch program's ROW is the line of the input (the header is 1).
    want = table.copy()
    assert list(got.columns) == list(want.columns)
    assert len(got) == len(want)
    for name in want.columns:
        if name == "ROW":
            continue
        mismatch = got[name] != want[name]
        assert not mismatch.any(), (name, got[name][mismatch].head(), want[name][mismatch].head())


def frame_of(csv):
    return pd.read_csv(io.StringIO(csv))


def test_run_table_gives_the_batch_table(batch):
    table, status = batch(CASES)
    assert status == 1  # the refused cases
    expect_same(nbl.run_table(frame_of(CASES)), table)
    # ROW: the table's position against the batch program's line.
    assert list(nbl.run_table(frame_of(CASES))["ROW"]) == [int(r) - 2 for r in table["ROW"]]


def test_run_gives_each_row_of_the_batch_table(batch):
    table, _ = batch(CASES)
    frame = frame_of(CASES)
    for position, row in frame.iterrows():
        entries = {k: v for k, v in row.items() if not pd.isna(v)}
        want = table.iloc[position]
        if want["STATUS"] == "failed":
            with pytest.raises(ValueError) as refused:
                nbl.run(**entries)
            assert str(refused.value) == want["ERROR"]
            continue
        result = nbl.run(**entries)
        for name, value in result.items():
            assert ("" if value is None else str(value)) == want[name], (position, name)


def test_sweep_gives_the_batch_sweep(batch):
    base = "D,WT,V\n3,15,2000\n8,260,1800\n8,x,1800\n"
    table, _ = batch(base, "--sweep", "T=0.5:3:0.5", "--sweep", "OB=0:75:15")
    frame = nbl.sweep(frame_of(base), T=(0.5, 3, 0.5), OB=(0, 75, 15))
    expect_same(frame, table)
    # A list of values gives the same grid.
    listed = nbl.sweep(frame_of(base), T=np.arange(0.5, 3.01, 0.5), OB=[0, 15, 30, 45, 60, 75])
    expect_same(listed, table)


def test_solve_thickness_gives_the_batch_solution(batch):
    base = "D,WT,OB,CAPPCT,CAPNUM,V\n6,105,30,20,1,2000\n8,260,,,,1800\n3,15,60,,,500\n2,1,,,,3400\n"
    table, _ = batch(base, "--solve", "T", "--sweep", "V=1000:3000:1000")
    expect_same(nbl.solve_thickness(frame_of(base), V=(1000, 3000, 1000)), table)
    scanned, _ = batch(base, "--solve", "T", "--thickest")
    expect_same(nbl.solve_thickness(frame_of(base), thickest=True), scanned)


def test_metric_units_give_the_batch_metric_table(batch):
    base = "D,WT,T,OB,V\n152.4,47.6,127,30,610\n203,118,76,,550\n203,118,76,,-5\n"
    table, _ = batch(base, "--units", "metric")
    expect_same(nbl.run_table(frame_of(base), units="metric"), table)
    solved, _ = batch(base, "--units", "metric", "--solve", "T")
    expect_same(nbl.solve_thickness(frame_of(base), units="metric"), solved)


def test_a_table_with_units_in_its_header_reads_as_in_nbl_batch(batch):
    base = "D,WT,T,OB,V\n152.4,47.6,127,30,610\n"
    written, _ = batch(base, "--units", "metric", "--header-units")
    assert "T[mm]" in written.columns
    table, _ = batch(written.to_csv(index=False), "--units", "metric")
    frame = pd.read_csv(io.StringIO(written.to_csv(index=False)))
    expect_same(nbl.run_table(frame, units="metric"), table)
    with pytest.raises(ValueError, match=r"column D is in mm, the table.s units are imperial \(D in inches\)"):
        nbl.run_table(frame)


def test_many_threads_give_the_rows_of_one():
    one = nbl.sweep({"D": 8, "WT": 260}, T=(1, 12, 0.25), OB=(0, 80, 5), V=(1000, 3000, 250), jobs=1)
    many = nbl.sweep({"D": 8, "WT": 260}, T=(1, 12, 0.25), OB=(0, 80, 5), V=(1000, 3000, 250), jobs=7)
    assert len(one) == 45 * 17 * 9
    pd.testing.assert_frame_equal(one, many)
