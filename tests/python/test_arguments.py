"""The package's own arguments checked before anything runs: a wrong type
raises TypeError and a wrong value ValueError, each naming the argument and
its legal values (never a wrapped CASE number nor a raw binding signature)."""
import os

import numpy as np
import pandas as pd
import pytest

import nbl

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "..", "..", "examples", "range-table-16in-illustrative.csv")
SHELL = {"D": 16, "WT": 2700, "WSPCT": 2, "WSMULT": 1, "CAPPCT": 8, "CAPNUM": 1}

CALLS = {
    "run_table": lambda **kw: nbl.run_table({"V": [2000, 2100]}, **kw),
    "sweep": lambda **kw: nbl.sweep({"D": 8}, OB=[0, 30], **kw),
    "solve_thickness": lambda **kw: nbl.solve_thickness({"V": [2000]}, **kw),
}


@pytest.mark.parametrize("call", CALLS)
@pytest.mark.parametrize("arguments, error, message", [
    (dict(first_case=2**63 - 1), ValueError,
     r"first_case must be a whole number from 1 to 1000000000000000, not 9223372036854775807"),
    (dict(first_case=0), ValueError,
     r"first_case must be a whole number from 1 to 1000000000000000, not 0"),
    (dict(first_case=-5), ValueError, r"first_case .* not -5"),
    (dict(first_case=1.0), TypeError, r"first_case must be a whole number .* not float 1.0"),
    (dict(first_case=True), TypeError, r"first_case .* not bool True"),
    (dict(jobs=1.5), TypeError, r"jobs must be a whole number from 1 to 4096, not float 1.5"),
    (dict(jobs="4"), TypeError, r"jobs must be a whole number from 1 to 4096, not str '4'"),
    (dict(jobs=0), ValueError, r"jobs must be a whole number from 1 to 4096, not 0"),
    (dict(jobs=5000), ValueError, r"jobs .* not 5000"),
    (dict(units=None), TypeError, r"units must be 'imperial' or 'metric', not NoneType None"),
    (dict(units="si"), ValueError, r"units must be 'imperial' or 'metric', not 'si'"),
])
def test_table_calls_check_their_arguments(call, arguments, error, message):
    with pytest.raises(error, match=message):
        CALLS[call](**arguments)


def test_legal_arguments_still_run():
    frame = nbl.run_table({"V": [2000, 2100]}, first_case=10**15 - 1, jobs=np.int64(2))
    assert list(frame["CASE"]) == [10**15 - 1, 10**15]
    assert nbl.run(units="metric", V=600)["V"] == pytest.approx(600, abs=0.5)


@pytest.mark.parametrize("units, error", [(None, TypeError), ("si", ValueError), (3, TypeError)])
def test_run_and_zone_calls_check_units(units, error):
    for call in (lambda: nbl.run(units=units),
                 lambda: nbl.immune_zone(TABLE, SHELL, belt=12, deck=6, units=units),
                 lambda: nbl.spaced_plates(SHELL, 2000, [1], units=units)):
        with pytest.raises(error, match="units must be 'imperial' or 'metric'"):
            call()


def test_a_shell_is_one_row():
    one = pd.DataFrame([SHELL])
    assert nbl.immune_zone(TABLE, one, belt=12, deck=6).record == \
        nbl.immune_zone(TABLE, SHELL, belt=12, deck=6).record
    assert nbl.immune_zone(TABLE, one.iloc[0], belt=12, deck=6).summary == \
        nbl.immune_zone(TABLE, SHELL, belt=12, deck=6).summary
    with pytest.raises(ValueError, match="shell: a DataFrame of one row .*not 2 rows"):
        nbl.immune_zone(TABLE, pd.concat([one, one]), belt=12, deck=6)
    with pytest.raises(TypeError, match="shell: a dict of entries"):
        nbl.immune_zone(TABLE, [16, 2700], belt=12, deck=6)
    with pytest.raises(TypeError, match="shell: entry D takes a number"):
        nbl.spaced_plates({"D": [16]}, 2000, [1])


def test_a_bad_value_is_echoed_short_and_escaped():
    with pytest.raises(ValueError) as refused:
        nbl.run(V="\x1b]0;PWNED\x07" + "9" * 1000)
    message = str(refused.value)
    assert "\x1b" not in message and "\x07" not in message and len(message) < 200
    assert "'\\x1b]0;PWNED\\x07999" in message
    with pytest.raises(ValueError) as refused:
        nbl.run_table({"V": [2000]}, units="x" * 100000)
    assert len(str(refused.value)) < 200
    frame = nbl.run_table({"V": ["1\x002", "2000"]})
    assert frame.loc[0, "ERROR"] == "column V, value '1\\x002': not a number"
