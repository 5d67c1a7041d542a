"""docs/validation.md's figures are the model's: the tables as the tool
writes them today, the formula with 12^3, the capped shell's ratios the
page quotes."""
import os
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(ROOT, "python", "tools"))

import validation  # noqa: E402


@pytest.fixture(scope="module")
def grids():
    return validation.ratios(), validation.capped()


def test_the_tables_in_the_docs_are_the_tools_output(grids):
    with open(os.path.join(ROOT, "docs", "validation", "tables.md")) as f:
        assert f.read() == validation.markdown(*grids)


def test_the_formulas_constant_is_twelve_cubed():
    # V = D sqrt(T/W) F / (sqrt(1728) cos Ob); at T = W = D = 1, normal, F = 6 x 0.55 x 2000 + 40000.
    assert validation.f_formula(1.0, 1.0, 1.0, 0.0) == pytest.approx(
        (6 * 0.55 * 2000 + 40000) / 1728 ** 0.5, rel=1e-12)


@pytest.mark.parametrize("calibers, obliquity, bare, capped", [
    (1.5, 40, 0.715, 0.819),  # the cap helps at 40 degrees...
    (1.5, 50, 0.715, 0.715),  # ...not at 50, where it has shattered
    (1.0, 0, 1.032, 1.156),   # and overshoots at normal
])
def test_the_capped_ratios_the_page_quotes(grids, calibers, obliquity, bare, capped):
    data, cap = grids
    eight = data[data["SHELL"] == "8-in 260-lb"]
    at = lambda t: t[(t["TDC"] == calibers) & (t["OB"] == obliquity)]["RATIO"].iloc[0]  # noqa: E731
    assert round(at(eight), 3) == bare and round(at(cap), 3) == capped
