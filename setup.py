"""The Python package nbl for pip (pyproject.toml): the sources of python/nbl,
and the extension module nbl._nbl built by the project's CMake build, with
the same compiler flags and libraries as `make`, for the Python running pip.
The builds go to build-pip/ in the checkout; CMAKE_BUILD_PARALLEL_LEVEL
sets its parallel jobs (default: every core)."""
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def project_version():
    """The version of CMakeLists.txt's project(), every program's version."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(nbl\b[^)]*\bVERSION\s+([0-9.]+)", text).group(1)


class CMakeExtension(Extension):
    def __init__(self, name, target):
        super().__init__(name, sources=[])
        self.target = target


class CMakeBuild(build_ext):
    """Builds each extension's CMake target and copies the module where
    setuptools puts the extension."""

    def build_extension(self, ext):
        build = ROOT / "build-pip" / "cmake"
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build),
                        "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DNBL_TESTS=OFF",
                        "-DNBL_PYTHON=ON", "-DNBL_WEB=OFF",
                        f"-DPython_EXECUTABLE={sys.executable}"],
                       check=True, stdout=subprocess.DEVNULL)
        jobs = [] if os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") else ["-j", str(os.cpu_count() or 2)]
        subprocess.run(["cmake", "--build", str(build), "--target", ext.target, *jobs], check=True)
        built = sorted((build / "python" / "nbl").glob(ext.target + ".*"))
        if not built:
            raise RuntimeError(f"the CMake build made no module {ext.target} in {build}")
        destination = Path(self.get_ext_fullpath(ext.name))
        destination.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], destination)


# setuptools' own files (build/, nbl.egg-info/) beside the CMake build, out
# of the checkout's build/ and python/ folders.
(ROOT / "build-pip").mkdir(exist_ok=True)
setup(version=project_version(),
      ext_modules=[CMakeExtension("nbl._nbl", target="_nbl")],
      cmdclass={"build_ext": CMakeBuild},
      options={"build": {"build_base": "build-pip"}, "egg_info": {"egg_base": "build-pip"}})
