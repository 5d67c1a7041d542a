"""nbl.range_table, nbl.projectiles and the projectile= of nbl.immune_zone
give what nbl-zone range-table, nbl-zone projectiles and nbl-zone immune
--projectile give; the fit's residuals; the plot of computed against
published."""
import os
import subprocess

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import pytest  # noqa: E402

import nbl  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
UK = os.path.join(HERE, "..", "..", "data", "range-table-uk-16in45-mk1.csv")


def zone_program(*arguments):
    program = os.environ.get("NBL_ZONE", "nbl-zone")
    done = subprocess.run([program, *arguments], capture_output=True, text=True, check=False)
    assert done.returncode == 0, done.stderr
    return done.stdout


def test_projectiles_are_the_programs():
    table = nbl.projectiles()
    assert len(table) == 10
    listed = zone_program("projectiles")
    for row in table.itertuples():
        assert row.name in listed and row.gun in listed and row.sources in listed
    assert nbl.projectile("UK 16-inch/45 Mark I")["WT"] == 2048
    with pytest.raises(ValueError, match="names 2 projectiles"):
        nbl.projectile("AP Mark 8")


@pytest.mark.parametrize("options, arguments", [
    (dict(form_factor=1.02, ranges=(0, 20000, 2500)),
     ["--form-factor", "1.02", "--ranges", "0:20000:2500"]),
    (dict(fit=UK, fit_rows=[20000]), ["--fit", UK, "--fit-rows", "20000"]),
    (dict(fit=UK, muzzle_velocity=2500), ["--fit", UK, "--muzzle-velocity", "2500"]),
])
def test_range_table_is_what_nbl_zone_writes(options, arguments):
    table = nbl.range_table("APC Mark IB", **options)
    text = zone_program("range-table", "--projectile", "APC Mark IB", *arguments)
    assert table.attrs["text"].replace(f"of {UK}", "of the table") == \
        text.replace(f"of {UK}", "of the table")
    assert list(table.columns) == ["range_yd", "velocity_fps", "fall_deg", "elevation_deg",
                                   "time_s"]


def test_fit_residuals_of_the_uk_table():
    table = nbl.range_table("APC Mark IB", fit=UK, fit_rows=[20000])
    assert table.attrs["form_factor"] == pytest.approx(1.0211, abs=1e-3)
    r = table.attrs["residuals"]
    assert list(r["fitted"]) == [False, False, False, True, False, False, False, False]
    near = r[r["range_yd"] <= 30000]
    assert near["fall_diff"].abs().max() < 1.0
    assert near["velocity_pct"].abs().max() < 1.0
    assert near["departure_diff"].abs().max() < 1.0
    assert r["velocity_pct"].abs().max() < 2.0


def test_immune_zone_over_a_computed_table_with_a_named_projectile():
    table = nbl.range_table("APC Mark IB", fit=UK, fit_rows=[20000], ranges=(5000, 37000, 1000))
    zone = nbl.immune_zone(table, projectile="APC Mark IB", belt=13, deck=6)
    piped = subprocess.run(
        f"'{os.environ.get('NBL_ZONE', 'nbl-zone')}' range-table --projectile 'APC Mark IB' "
        f"--fit '{UK}' --fit-rows 20000 --ranges 5000:37000:1000 | "
        f"'{os.environ.get('NBL_ZONE', 'nbl-zone')}' immune - --projectile 'APC Mark IB' "
        "--belt 13 --deck 6", shell=True, capture_output=True, text=True, check=True).stdout
    assert zone.summary in piped
    assert any("coverings are the user's to give" in n for n in zone.notes)
    capped = nbl.immune_zone(table, {"CAPPCT": 5, "CAPNUM": 1}, projectile="APC Mark IB", belt=13,
                             deck=6)
    assert any("from the shell file" in n for n in capped.notes)
    with pytest.raises(ValueError, match="given by the projectile"):
        nbl.immune_zone(table, {"D": 15}, projectile="APC Mark IB", belt=13, deck=6)


def test_range_table_plot_draws_both():
    table = nbl.range_table("APC Mark IB", fit=UK, fit_rows=[20000])
    angles, speed = nbl.guns.range_table_plot(table, UK)
    assert len(angles.lines) == 4 and len(speed.lines) == 2
    plt.close("all")


def test_range_table_refusals():
    with pytest.raises(TypeError, match="either form_factor or fit"):
        nbl.range_table("APC Mark IB")
    with pytest.raises(ValueError, match="beyond the greatest range"):
        nbl.range_table("APC Mark IB", form_factor=1, ranges=(0, 60000, 1000))
