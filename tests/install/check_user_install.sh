#!/bin/bash
# check_user_install.sh CMAKE BUILD PYTHON WORK
# Installs BUILD (with CMAKE) with the prefix WORK/home/.local for a user whose HOME is
# WORK/home (the README's `make install PREFIX=$HOME/.local`), then runs the
# installed nbl-plot and imports the installed package under PYTHON in an
# environment holding only HOME and PATH: no PYTHONPATH, the package found
# where that Python looks for the user's packages.
set -euo pipefail
cmake=$1 build=$2 python=$3 work=$4
home=$work/home
rm -rf "$work"
mkdir -p "$home"
HOME=$home "$cmake" --install "$build" --prefix "$home/.local" >"$work/install.log"

clean() { env -i HOME="$home" PATH=/usr/bin:/bin MPLBACKEND=Agg MPLCONFIGDIR="$work/mpl" "$@"; }
if ! help=$(cd "$work" && clean "$home/.local/bin/nbl-plot" --help 2>&1) ||
   [[ $help != usage:\ nbl-plot* ]]; then
  echo "the installed nbl-plot --help printed:"; echo "$help"; exit 1
fi
tn=$(cd "$work" && clean "$python" -c \
  "import nbl; print(nbl.run(D=6, WT=105, T=5, OB=30, CAPPCT=20, CAPNUM=1, V=2000)['TN'])" 2>&1) || true
if [[ $tn != 1858 ]]; then
  echo "import nbl from $home/.local printed:"; echo "$tn"; cat "$work/install.log"; exit 1
fi
rm -rf "$work"
