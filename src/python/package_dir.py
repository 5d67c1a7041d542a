"""Where the package nbl goes under an installation prefix, asked of the
Python it is built for (run by that Python at install time):

    python3 package_dir.py PREFIX

prints the directory on the first line and, on the second, "searched" when
that Python looks there by itself or "not searched" when it needs PYTHONPATH.

- The user's base ($HOME/.local, or PYTHONUSERBASE): the user scheme
  (lib/python3.X/site-packages, which Python searches for that user).
- On Debian, /usr and /usr/local: Debian's own schemes
  (/usr/lib/python3/dist-packages, /usr/local/lib/python3.X/dist-packages).
- Any other prefix: the Python's standard layout for a prefix
  (lib/python3.X/site-packages).
"""
import os
import site
import sys
import sysconfig


def package_dir(prefix):
    prefix = os.path.normpath(prefix)
    schemes = sysconfig.get_scheme_names()
    if prefix == os.path.normpath(site.getuserbase()):
        preferred = getattr(sysconfig, "get_preferred_scheme", None)
        scheme = preferred("user") if preferred else "posix_user"
        return sysconfig.get_path("platlib", scheme, vars={"userbase": prefix})
    # Debian's schemes, named as its sysconfig names them: deb_system is the
    # packaged one under /usr, posix_local the local one ({base}/local/...).
    if prefix == "/usr" and "deb_system" in schemes:
        return sysconfig.get_path("platlib", "deb_system", vars={"platbase": prefix, "base": prefix})
    if prefix == "/usr/local" and "posix_local" in schemes:
        return sysconfig.get_path("platlib", "posix_local", vars={"platbase": "/usr", "base": "/usr"})
    return sysconfig.get_path("platlib", "posix_prefix", vars={"platbase": prefix, "base": prefix})


def searched(directory):
    directories = site.getsitepackages() + sys.path
    if site.ENABLE_USER_SITE:
        directories.append(site.getusersitepackages())
    return os.path.normpath(directory) in {os.path.normpath(d) for d in directories if d}


if __name__ == "__main__":
    directory = package_dir(sys.argv[1])
    print(directory)
    print("searched" if searched(directory) else "not searched")
