"""Pictures of the NBL model with matplotlib: penetration curves and zone maps.

    nbl_curves(shell)          true NBL against plate thickness, one curve per
                               obliquity, the striking velocity as a line
    zone_map(shell)            verdicts over thickness and obliquity (or
                               thickness and velocity)
    thickest_defeated(shell)   the thickest plate penetrated against striking
                               velocity, one curve per obliquity
    compare(shell, other)      one of these for two shells side by side

A shell is a dict of entries as for nbl.run (D, WT, CAPPCT, CAPNUM...); the
entries the picture varies are replaced. Each function draws on `ax` (a new
figure when none is given) and returns the axes; units="metric" draws in mm
and m/s. The figures are nbl.sweep's and nbl.solve_thickness's.
"""

import argparse
import sys

import numpy as np

import nbl
from nbl import _nbl, _table

DEFAULT_OBLIQUITIES = (0, 30, 45, 60)

# The verdicts' colours, in the order of their categories.
VERDICT_COLOURS = {
    "no-penetration": "#4c72b0",
    "base-first": "#dd8452",
    "nose-first": "#c44e52",
    "above-maximum": "#8c8c8c",
}
VERDICT_LABELS = {
    "no-penetration": "no penetration",
    "base-first": "base-first",
    "nose-first": "nose-first",
    "above-maximum": "above the maximum velocity",
}


def _unit(name, units):
    for c in nbl.INPUT_COLUMNS:
        if c["name"] == name:
            return c["metric_unit"] if units == "metric" else c["unit"]
    return ""


def _highest(name, units):
    """The upper end of the column's legal range, in the table's units."""
    for c in nbl.INPUT_COLUMNS:
        if c["name"] == name:
            return c["metric_high"] if units == "metric" else c["high"]
    raise KeyError(name)


# The default velocities: from 1000 ft/s (300 m/s) to the velocity entry's
# maximum, in steps of `step` ft/s or `metric_step` m/s.
def _velocities(units, step, metric_step):
    if units == "metric":
        return (300, _highest("V", units), metric_step)
    return (1000, _highest("V", units), step)


def _diameter(shell, units):
    if "D" in shell and shell["D"] is not None:
        return float(shell["D"])
    return float(nbl.run(units=units)["D"])


def describe_shell(shell, units="imperial"):
    """A title for the shell: diameter, weight and its coverings."""
    used = nbl.run(units=units, **{k: v for k, v in shell.items() if k.upper() not in ("T", "OB", "V")})
    parts = [f"{used['D']} {'mm' if units == 'metric' else 'in'}",
             f"{used['WT']} {'kg' if units == 'metric' else 'lb'}"]
    if used["WSPCT"] > 0:
        parts.append(f"{used['WSPCT']}% windscreen")
    if used["HOODPCT"] > 0:
        parts.append(f"{used['HOODPCT']}% hood")
    elif used["CAPPCT"] > 0:
        kind = "soft" if used["SOFTCAP"] else "hard"
        parts.append(f"{used['CAPPCT']}% {kind} AP cap {int(used['CAPNUM'])}")
    else:
        parts.append("bare-nosed")
    return ", ".join(parts)


def _axes(ax):
    if ax is not None:
        return ax
    import matplotlib.pyplot as plt

    _, ax = plt.subplots(figsize=(7, 5))
    return ax


def _thicknesses(shell, thickness, units):
    if thickness is not None:
        return _table.axis_values("T", thickness)
    d = _diameter(shell, units)
    # Plates from 0.05 to 1.5 calibers, 100 of them.
    return [round(v, 3) for v in np.linspace(0.05 * d, 1.5 * d, 100)]


def _velocity_label(units):
    return f"velocity ({_unit('V', units)})"


def _numbers(column):
    return column.to_numpy(dtype=float, na_value=np.nan)


def nbl_curves(shell, *, thickness=None, obliquities=DEFAULT_OBLIQUITIES, units="imperial",
               ax=None):
    """The true NBL (TN) against plate thickness, one curve per obliquity,
    and the shell's striking velocity V (when given) as a horizontal line.
    `thickness`: the plates, (FROM, TO, STEP) or a list; by default 0.05 to
    1.5 calibers."""
    ax = _axes(ax)
    base = {k: v for k, v in shell.items() if k.upper() not in ("T", "OB")}
    table = nbl.sweep(base, units=units, OB=list(obliquities),
                      T=_thicknesses(shell, thickness, units))
    ok = table[table["STATUS"] == "ok"]
    for ob in obliquities:
        rows = ok[_numbers(ok["OB"]) == np.float32(ob)]
        ax.plot(_numbers(rows["T"]), _numbers(rows["TN"]), label=f"{ob:g}° obliquity")
    v = {k.upper(): val for k, val in shell.items()}.get("V")
    if v is not None:
        ax.axhline(v, color="black", linestyle="--", linewidth=1, label=f"striking velocity {v:g}")
    ax.set_xlabel(f"plate thickness T ({_unit('T', units)})")
    ax.set_ylabel(f"true NBL ({_unit('V', units)})")
    ax.set_title(f"True NBL: {describe_shell(shell, units)}")
    ax.grid(True, alpha=0.3)
    ax.legend()
    return ax


def zone_map(shell, *, y="OB", thickness=None, obliquity=None, velocity=None,
             units="imperial", ax=None):
    """The verdict of each plate thickness (x) and obliquity (y="OB") or
    striking velocity (y="V"): no penetration, base-first, nose-first, above
    the maximum velocity. Refused entries are left blank. By default the
    obliquity runs from 0 to the model's 80 degrees by 1, the velocity from
    1000 ft/s (300 m/s) to the model's maximum by 25 ft/s (10 m/s)."""
    from matplotlib.colors import ListedColormap
    from matplotlib.patches import Patch

    ax = _axes(ax)
    y = y.upper()
    if y not in ("OB", "V"):
        raise ValueError("y must be 'OB' or 'V'")
    if y == "OB":
        ys = obliquity if obliquity is not None else (0, _highest("OB", units), 1)
    else:
        ys = velocity if velocity is not None else _velocities(units, 25, 10)
    xs = _thicknesses(shell, thickness, units)
    ys = _table.axis_values(y, ys)
    base = {k: v for k, v in shell.items() if k.upper() not in ("T", y)}
    table = nbl.sweep(base, units=units, **{y: ys, "T": xs})
    if len(table) != len(xs) * len(ys):
        raise ValueError(table["ERROR"].dropna().iloc[0])
    codes = table["VERDICT"].cat.codes.to_numpy().astype(float)
    codes[codes < 0] = np.nan
    grid = codes.reshape(len(ys), len(xs))
    words = list(table["VERDICT"].cat.categories)
    cmap = ListedColormap([VERDICT_COLOURS[w] for w in words])
    ax.pcolormesh(xs, ys, np.ma.masked_invalid(grid), cmap=cmap, vmin=-0.5, rasterized=True,
                  vmax=len(words) - 0.5, shading="nearest")
    ax.legend(handles=[Patch(color=VERDICT_COLOURS[w], label=VERDICT_LABELS[w]) for w in words],
              loc="upper right", fontsize="small")
    ax.set_xlabel(f"plate thickness T ({_unit('T', units)})")
    ax.set_ylabel("obliquity (degrees)" if y == "OB" else f"striking {_velocity_label(units)}")
    ax.set_title(f"Verdicts: {describe_shell(shell, units)}")
    return ax


def thickest_defeated(shell, *, velocity=None, obliquities=DEFAULT_OBLIQUITIES, units="imperial",
                      ax=None):
    """The thickest plate the shell completely penetrates (nbl.solve_thickness)
    against striking velocity, one curve per obliquity. `velocity`: (FROM,
    TO, STEP) or a list; by default from 1000 ft/s (300 m/s) to the model's
    maximum by 50 ft/s (15 m/s)."""
    ax = _axes(ax)
    if velocity is None:
        velocity = _velocities(units, 50, 15)
    base = {k: v for k, v in shell.items() if k.upper() not in ("T", "OB", "V")}
    table = nbl.solve_thickness(base, units=units, OB=list(obliquities), V=velocity)
    ok = table[(table["STATUS"] == "ok") & (table["SOLVE"] != "none")]
    for ob in obliquities:
        rows = ok[_numbers(ok["OB"]) == np.float32(ob)]
        ax.plot(_numbers(rows["V"]), _numbers(rows["T"]), label=f"{ob:g}° obliquity")
    ax.set_xlabel(f"striking {_velocity_label(units)}")
    ax.set_ylabel(f"thickest plate penetrated ({_unit('T', units)})")
    ax.set_title(f"Plate defeated: {describe_shell(shell, units)}")
    ax.grid(True, alpha=0.3)
    ax.legend()
    return ax


PICTURES = {"nbl": nbl_curves, "zone": zone_map, "thickest": thickest_defeated}


def compare(shell, other, *, kind="thickest", units="imperial", **options):
    """The same picture (kind "nbl", "zone" or "thickest") for two shells
    side by side, on one figure with shared axes; returns the figure."""
    import matplotlib.pyplot as plt

    draw = PICTURES[kind]
    figure, axes = plt.subplots(1, 2, figsize=(13, 5), sharex=True, sharey=True)
    for ax, s in zip(axes, (shell, other)):
        draw(s, units=units, ax=ax, **options)
    figure.tight_layout()
    return figure


def _entry(text):
    """NAME=VALUE: the value a number, or a text the library reads as
    nbl-batch reads a cell (Y, yes, true... for a yes/no entry)."""
    name, sep, value = text.partition("=")
    if not sep or not name:
        raise argparse.ArgumentTypeError(f"'{text}' is not NAME=VALUE")
    try:
        return name, float(value)
    except ValueError:
        return name, value.strip()


def _numbers_list(text):
    return [float(v) for v in text.split(",") if v.strip()]


def _parser():
    parser = argparse.ArgumentParser(
        prog="nbl-plot",
        description="Draws a picture of the NBL model for one shell (or two, with --vs) to a "
                    "PNG or SVG file. The shell's entries are the columns of nbl-batch, as "
                    "NAME=VALUE, anywhere on the line; the entries the picture varies are "
                    "ignored.",
        epilog="Example: nbl-plot thickest D=6 WT=105 CAPPCT=20 CAPNUM=1 --vs CAPPCT=0 "
               "-o cap.png")
    parser.add_argument("--version", action="version", version="nbl-plot " + nbl.__version__)
    parser.add_argument("kind", choices=sorted(PICTURES),
                        help="nbl: true NBL against thickness; zone: verdicts over thickness and "
                             "obliquity (or velocity, with --y V); thickest: the thickest plate "
                             "penetrated against velocity")
    parser.add_argument("entries", nargs="*", type=_entry, metavar="NAME=VALUE",
                        help="the shell's entries (D=6 WT=105 ...); a yes/no entry takes 1, Y, "
                             "yes or true, 0, N, no or false, as nbl-batch does")
    parser.add_argument("-o", "--output", required=True,
                        help="the file to write: .png or .svg")
    parser.add_argument("--vs", nargs="+", type=_entry, metavar="NAME=VALUE",
                        help="a second shell: the first with these entries changed, side by side")
    parser.add_argument("--obliquities", type=_numbers_list, default=list(DEFAULT_OBLIQUITIES),
                        help="obliquities of the curves, degrees, comma-separated "
                             "(default 0,30,45,60)")
    parser.add_argument("--y", choices=["OB", "V"], default="OB",
                        help="zone: the vertical axis, obliquity (default) or velocity")
    parser.add_argument("-u", "--units", choices=["imperial", "metric"], default="imperial",
                        help="units of the entries and the axes (default imperial)")
    return parser


def parse_arguments(argv=None):
    """nbl-plot's command line: entries before or after the options; an
    option not known is refused with the nearest option offered."""
    parser = _parser()
    args, extras = parser.parse_known_intermixed_args(argv)
    if extras:
        options = [o[2:] for a in parser._actions for o in a.option_strings if o.startswith("--")]
        words = []
        for extra in extras:
            near = (_nbl.nearest_name(extra[2:].partition("=")[0], options)
                    if extra.startswith("--") else None)
            words.append(f"{extra} (did you mean --{near}?)" if near else extra)
        parser.error("unrecognized arguments: " + " ".join(words))
    return parser, args


def main(argv=None):
    """nbl-plot: draw one picture to a PNG or SVG file."""
    parser, args = parse_arguments(argv)
    if not args.output.lower().endswith((".png", ".svg")):
        parser.error("the output must be a .png or .svg file")

    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    shell = dict(args.entries)
    options = {"units": args.units}
    if args.kind == "zone":
        options["y"] = args.y
    else:
        options["obliquities"] = args.obliquities
    try:
        if args.vs:
            figure = compare(shell, dict(shell, **dict(args.vs)), kind=args.kind, **options)
        else:
            figure = PICTURES[args.kind](shell, **options).figure
        figure.savefig(args.output, dpi=110, bbox_inches="tight")
    except (ValueError, TypeError) as e:
        print(f"nbl-plot: {e}", file=sys.stderr)
        return 2
    finally:
        plt.close("all")
    return 0
