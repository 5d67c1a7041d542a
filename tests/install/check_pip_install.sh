#!/bin/bash
# check_pip_install.sh SOURCE PYTHON WORK JOBS CMAKE CXX
# The Python user's way (README, Python): a copy of the checkout SOURCE
# without its build trees, a virtual environment of PYTHON that sees the
# system's packages, `pip install --no-build-isolation .` in it (the
# extension built by CMAKE with the compiler CXX and JOBS jobs, nothing
# downloaded), then the
# environment's nbl-plot and package run in an environment holding only
# HOME and PATH. Exits 77 (skipped) when PYTHON has no venv or no wheel.
set -euo pipefail
source=$1 python=$2 work=$3 jobs=$4 cmake=$5 cxx=$6
if ! "$python" -c 'import ensurepip, venv' 2>/dev/null; then
  echo "skipped: $python has no venv with pip (Debian's python3-venv)"; exit 77
fi
if ! "$python" -c 'import wheel' 2>/dev/null; then
  echo "skipped: $python has no wheel, which pip needs to build (Debian's python3-wheel)"; exit 77
fi
rm -rf "$work"
mkdir -p "$work/src" "$work/home"
tar -C "$source" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$work/src" -xf -

clean() {
  env -i HOME="$work/home" PATH="$(dirname "$cmake"):/usr/bin:/bin" MPLBACKEND=Agg \
      MPLCONFIGDIR="$work/mpl" "$@"
}
clean "$python" -m venv --system-site-packages "$work/env"
if ! (cd "$work/src" && clean CXX="$cxx" CMAKE_BUILD_PARALLEL_LEVEL="$jobs" PIP_NO_INDEX=1 \
        "$work/env/bin/pip" install --no-build-isolation --no-cache-dir . >"$work/pip.log" 2>&1); then
  cat "$work/pip.log"; exit 1
fi
if ! help=$(cd "$work" && clean "$work/env/bin/nbl-plot" --help 2>&1) ||
   [[ $help != usage:\ nbl-plot* ]]; then
  echo "the environment's nbl-plot --help printed:"; echo "$help"; exit 1
fi
tn=$(cd "$work" && clean "$work/env/bin/python" -c \
  "import nbl; print(nbl.run(D=6, WT=105, T=5, OB=30, CAPPCT=20, CAPNUM=1, V=2000)['TN'])" 2>&1) || true
if [[ $tn != 1858 ]]; then
  echo "import nbl in the environment printed:"; echo "$tn"; exit 1
fi
rm -rf "$work"
