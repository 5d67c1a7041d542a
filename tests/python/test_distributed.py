"""A grid split over worker processes gives exactly the rows of one call."""
import pandas as pd
import pytest

import nbl
import nbl.distributed

distributed = pytest.importorskip("distributed")


def test_a_grid_over_several_workers_gives_the_rows_of_one_call():
    axes = dict(D=8, WT=260, T=(1, 12, 0.25), OB=(0, 75, 5), V=[1500, 2000, 2500, -1])
    whole = nbl.run_table(nbl.distributed.grid(**axes))
    assert len(whole) == 45 * 16 * 4 and (whole["STATUS"] == "failed").sum() == 45 * 16
    with distributed.LocalCluster(n_workers=3, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        cases = nbl.distributed.grid(npartitions=5, **axes)
        results = nbl.distributed.run_table(cases, jobs=2)
        # Each partition on a named worker, so that every worker takes part.
        workers = sorted(client.scheduler_info()["workers"])
        parts = [client.compute(part, workers=[workers[i % len(workers)]])
                 for i, part in enumerate(results.to_delayed())]
        frames = client.gather(parts)
        used = {w for holders in client.who_has(parts).values() for w in holders}
    assert len(frames) == 5 and len(used) == 3
    pd.testing.assert_frame_equal(pd.concat(frames), whole)


def test_the_grid_is_the_sweep_in_order():
    grid = nbl.distributed.grid(T=(1, 2, 0.5), OB=[0, 30])
    assert list(zip(grid["T"], grid["OB"])) == [(1, 0), (1, 30), (1.5, 0), (1.5, 30), (2, 0), (2, 30)]
    swept = nbl.sweep(T=(1, 2, 0.5), OB=[0, 30])
    ran = nbl.run_table(grid)
    pd.testing.assert_frame_equal(ran.drop(columns="ROW"), swept.drop(columns="ROW"))
