"""Real guns: the sourced armour-piercing projectiles, and range tables
computed by exterior ballistics, as nbl-zone projectiles and nbl-zone
range-table give them (the same C++ library).

    projectiles()                                 the list, a DataFrame
    projectile(name)                              one of them, a dict
    range_table(shell, muzzle_velocity=..., form_factor=... or fit=table)
    range_table_plot(computed, published)         computed against published

A range table is a DataFrame with the columns range_yd, velocity_fps,
fall_deg, elevation_deg and time_s, which nbl.immune_zone takes as its
range table. No source gives the projectiles' windscreens, hoods or caps:
those are the user's to give, in the shell's entries.
"""

import io

import pandas as pd

from . import _nbl
from .zone import _table_text

__all__ = ["projectiles", "projectile", "projectile_sources", "range_table", "range_table_plot"]


def projectiles():
    """The sourced projectiles: name, gun, D (inches), WT (pounds),
    muzzle_velocity (ft/s) and the keys of their sources
    (projectile_sources())."""
    return pd.DataFrame(_nbl.projectiles())


def projectile(name):
    """The projectile named by its name, its gun, or 'NAME (GUN)'; a name two
    guns share, or none, raises ValueError."""
    return _nbl.find_projectile(name)


def projectile_sources():
    """The text of the projectiles' sources (projectiles-sources.md)."""
    return _nbl.projectile_sources()


def range_table(shell, *, muzzle_velocity=None, form_factor=None, fit=None, fit_rows=None,
                ranges=None):
    """A gun's range table by exterior ballistics, as nbl-zone range-table
    computes it: a DataFrame of range_yd, velocity_fps, fall_deg,
    elevation_deg and time_s.

    shell: a projectile's name (its D, WT and muzzle velocity), or a dict
    with D (inches) and WT (pounds). muzzle_velocity: ft/s (default: the
    projectile's). Give form_factor, or fit: a published range table (path,
    CSV text or DataFrame with range_yd, velocity_fps, fall_deg) whose
    striking velocities the form factor is fitted to, in least squares (at
    the ranges fit_rows only, when given). ranges: (FROM, TO, STEP) in
    yards (default: every 1000 yd from 0 to the greatest range).

    The frame's attrs: form_factor; text, the CSV nbl-zone writes (with its
    comment lines); with a fit, residuals, a DataFrame of the fitted table's
    rows against the computed ones.
    """
    if isinstance(shell, str):
        p = projectile(shell)
        name, D, WT = f"{p['name']} ({p['gun']})", p["D"], p["WT"]
        if muzzle_velocity is None:
            muzzle_velocity = p["muzzle_velocity"]
    else:
        entries = {k.upper(): v for k, v in dict(shell).items()}
        name, D, WT = "the shell given", float(entries.get("D", 0)), float(entries.get("WT", 0))
    if muzzle_velocity is None:
        raise TypeError("muzzle_velocity is needed (ft/s)")
    if (form_factor is None) == (fit is None):
        raise TypeError("give either form_factor or fit")
    fit_text = _table_text(fit) if fit is not None else ""
    fit_name = str(fit) if isinstance(fit, str) and "\n" not in fit and "," not in fit else "the table"
    result = _nbl.range_table(float(D), float(WT), float(muzzle_velocity),
                              float(form_factor or 0), fit_text, fit_name,
                              [float(r) for r in (fit_rows or [])],
                              [float(r) for r in (ranges or [])], name)
    text = result["csv"]
    lines = [line for line in text.splitlines() if not line.startswith("#")]
    table = pd.read_csv(io.StringIO("\n".join(lines)))
    table.attrs["form_factor"] = result["form_factor"]
    table.attrs["text"] = text
    if fit is not None:
        published = _published(fit_text)
        computed = pd.DataFrame(result["at_fit_rows"])
        residuals = pd.DataFrame({
            "range_yd": published["range_yd"],
            "fitted": computed["fitted"],
            "velocity_fps": published["velocity_fps"],
            "velocity_computed": computed["velocity_fps"],
            "velocity_pct": 100 * (computed["velocity_fps"] - published["velocity_fps"])
            / published["velocity_fps"],
            "fall_deg": published["fall_deg"],
            "fall_computed": computed["fall_deg"],
            "fall_diff": computed["fall_deg"] - published["fall_deg"],
        })
        if "departure_deg" in published:
            residuals["departure_deg"] = published["departure_deg"]
            residuals["departure_computed"] = computed["elevation_deg"]
            residuals["departure_diff"] = computed["elevation_deg"] - published["departure_deg"]
        table.attrs["residuals"] = residuals
    return table


def _published(text):
    lines = [line for line in text.splitlines() if line.strip() and not line.lstrip().startswith("#")]
    table = pd.read_csv(io.StringIO("\n".join(lines)))
    table.columns = [c.strip().lower() for c in table.columns]
    if "elevation_deg" in table and "departure_deg" not in table:
        table["departure_deg"] = table["elevation_deg"]
    return table


def range_table_plot(computed, published=None, axes=None):
    """Computed against published: angle of fall and departure angle
    (degrees) and striking velocity (ft/s) against range, the computed table
    as lines and the published rows as points. computed: a frame of
    range_table; published: a path, CSV text or DataFrame. Returns the two
    matplotlib axes (angles, velocity)."""
    import matplotlib.pyplot as plt

    if axes is None:
        _, axes = plt.subplots(1, 2, figsize=(11, 4.2))
    angles, speed = axes
    r = computed["range_yd"] / 1000
    angles.plot(r, computed["fall_deg"], color="#c44e52", label="angle of fall, computed")
    angles.plot(r, computed["elevation_deg"], color="#4c72b0", label="departure angle, computed")
    speed.plot(r, computed["velocity_fps"], color="#55a868", label="computed")
    if published is not None:
        p = _published(_table_text(published))
        pr = p["range_yd"] / 1000
        angles.plot(pr, p["fall_deg"], "o", color="#c44e52", label="angle of fall, published")
        if "departure_deg" in p:
            angles.plot(pr, p["departure_deg"], "s", color="#4c72b0",
                        label="departure angle, published")
        speed.plot(pr, p["velocity_fps"], "o", color="#55a868", label="published")
    ff = computed.attrs.get("form_factor")
    for ax in axes:
        ax.set_xlabel("range, thousands of yards")
        ax.grid(True, alpha=0.3)
        ax.legend(fontsize=8)
    angles.set_ylabel("degrees")
    speed.set_ylabel("striking velocity, ft/s")
    if ff is not None:
        angles.set_title(f"angles (form factor {ff:.4f}, G7)", fontsize=10)
        speed.set_title("striking velocity", fontsize=10)
    return axes
