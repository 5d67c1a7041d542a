"""Each picture draws on a fresh figure with its labels and one line per
obliquity; nbl-plot writes PNG and SVG files."""
import os
import subprocess

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import pytest  # noqa: E402

import nbl  # noqa: E402
from nbl import plot  # noqa: E402

SHELL = {"D": 6, "WT": 105, "CAPPCT": 20, "CAPNUM": 1, "V": 2000}


@pytest.fixture(autouse=True)
def close_figures():
    yield
    plt.close("all")


def test_nbl_curves_one_per_obliquity_and_the_velocity_line():
    ax = plot.nbl_curves(SHELL, obliquities=(0, 30, 60))
    assert len(ax.lines) == 4  # three curves, the striking velocity
    assert ax.get_xlabel() == "plate thickness T (inches)"
    assert ax.get_ylabel() == "true NBL (ft/s)"
    assert "6 in, 105 lb, 20% hard AP cap 1" in ax.get_title()
    assert len(ax.get_legend().get_texts()) == 4
    # The curve is the model's: its point at 5 inches and 30 degrees is TN.
    x, y = ax.lines[1].get_data()
    near = abs(x - 5).argmin()
    assert y[near] == nbl.run(T=float(x[near]), OB=30, **SHELL)["TN"]


def test_metric_axes():
    ax = plot.nbl_curves({"D": 152.4, "WT": 47.6}, obliquities=(0,), units="metric")
    assert ax.get_xlabel() == "plate thickness T (mm)" and ax.get_ylabel() == "true NBL (m/s)"
    assert len(ax.lines) == 1  # no striking velocity given


def test_zone_map_colours_each_verdict():
    ax = plot.zone_map(SHELL, thickness=(1, 9, 0.5), obliquity=(0, 80, 10))
    assert ax.get_ylabel() == "obliquity (degrees)"
    labels = [t.get_text() for t in ax.get_legend().get_texts()]
    assert labels == ["no penetration", "base-first", "nose-first", "above the maximum velocity"]
    mesh = ax.collections[0]
    assert mesh.get_array().size == 9 * 17
    ax = plot.zone_map(SHELL, y="V", thickness=[2, 4, 6], velocity=[1000, 2000, 3000])
    assert ax.get_ylabel() == "striking velocity (ft/s)"


def test_the_default_ranges_end_at_the_legal_ranges_ends():
    high = {c["name"]: (c["high"], c["metric_high"]) for c in nbl.INPUT_COLUMNS}
    assert high["V"] == (3500, 1066.8) and high["OB"] == (80, 80) and high["EDGEON"] == (None, None)
    # 300 to 1060 m/s by 10, the last step short of 1066.8 m/s (3500 ft/s).
    ax = plot.zone_map({"D": 152.4, "WT": 47.6}, y="V", thickness=[50, 100], units="metric")
    assert ax.collections[0].get_array().size == 77 * 2


def test_thickest_defeated_and_two_shells_side_by_side():
    ax = plot.thickest_defeated(SHELL, velocity=(1000, 3000, 500), obliquities=(0, 45))
    assert len(ax.lines) == 2 and ax.get_xlabel() == "striking velocity (ft/s)"
    x, y = ax.lines[0].get_data()
    solved = nbl.solve_thickness(dict(SHELL, V=int(x[-1]), OB=0))
    assert y[-1] == solved["T"][0]
    figure = plot.compare(SHELL, dict(SHELL, CAPPCT=0), kind="thickest",
                          velocity=(1000, 3000, 1000), obliquities=(0,))
    left, right = figure.axes
    assert "cap" in left.get_title() and "bare-nosed" in right.get_title()


@pytest.mark.parametrize("name, args", [
    ("nbl.png", ["nbl", "D=6", "WT=105", "V=2000"]),
    ("zone.svg", ["zone", "D=6", "WT=105", "--y", "V"]),
    ("cap.png", ["thickest", "D=6", "WT=105", "CAPPCT=20", "CAPNUM=1", "--vs", "CAPPCT=0",
                 "--obliquities", "0,45"]),
])
def test_nbl_plot_writes_the_file(tmp_path, name, args):
    out = tmp_path / name
    program = os.environ.get("NBL_PLOT", "nbl-plot")
    subprocess.run([program, *args, "-o", str(out)], check=True, timeout=300)
    data = out.read_bytes()
    assert data.startswith(b"\x89PNG") if name.endswith(".png") else b"<svg" in data[:1000]


def test_nbl_plot_refuses_bad_entries(tmp_path):
    program = os.environ.get("NBL_PLOT", "nbl-plot")
    done = subprocess.run([program, "nbl", "D=-6", "-o", str(tmp_path / "x.png")],
                          capture_output=True, text=True)
    assert done.returncode == 2 and "column D, value -6" in done.stderr
    done = subprocess.run([program, "nbl", "D=6", "-o", str(tmp_path / "x.pdf")],
                          capture_output=True, text=True)
    assert done.returncode == 2 and ".png or .svg" in done.stderr


@pytest.mark.parametrize("argv, entries", [
    (["zone", "D=6", "--y", "V", "T=12", "-o", "x.png"], {"D": 6, "T": 12}),
    (["-o", "x.png", "nbl", "--units", "metric", "D=152", "WT=47.6"], {"D": 152, "WT": 47.6}),
    (["thickest", "D=6", "--obliquities", "0,45", "EDGEON=Y", "--vs", "CAPPCT=0", "-o", "x.png"],
     {"D": 6, "EDGEON": "Y"}),
])
def test_nbl_plot_takes_the_entries_anywhere_on_the_line(argv, entries):
    _, args = plot.parse_arguments(argv)
    assert dict(args.entries) == entries


@pytest.mark.parametrize("yes, no", [("1", "0"), ("1.0", "0.0"), ("Y", "N"), ("yes", "no"),
                                     ("true", "false"), ("True", "FALSE")])
def test_nbl_plot_takes_the_yes_no_words_of_nbl_batch(yes, no):
    for word, answer in ((yes, 1), (no, 0)):
        _, args = plot.parse_arguments(["nbl", "D=8", "WT=260", "CAPPCT=3", "CAPNUM=1",
                                        f"EDGEON={word}", "-o", "x.png"])
        assert nbl.run(**dict(args.entries))["EDGEON"] == answer


def test_nbl_plot_offers_the_nearest_option(tmp_path):
    program = os.environ.get("NBL_PLOT", "nbl-plot")
    done = subprocess.run([program, "nbl", "D=6", "--obliquites", "0,30", "-o",
                           str(tmp_path / "x.png")], capture_output=True, text=True)
    assert done.returncode == 2
    assert "unrecognized arguments: --obliquites (did you mean --obliquities?)" in done.stderr
    done = subprocess.run([program, "nbl", "EDGEON=maybe", "-o", str(tmp_path / "x.png")],
                          capture_output=True, text=True)
    assert done.returncode == 2 and "column EDGEON, value 'maybe': not a yes/no answer" in done.stderr


def test_inches_given_as_mm_are_warned():
    with pytest.warns(nbl.ShellUnitsWarning, match="are D and WT in inches and pounds"):
        plot.thickest_defeated({"D": 6, "WT": 105}, velocity=(1000, 2000, 500), units="metric")
