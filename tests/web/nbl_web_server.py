"""Starts and stops nbl-web for a test: a free port on the loopback address,
the address read from the server's first line, a clean stop by SIGTERM."""

import os
import re
import signal
import subprocess

import requests


def program(name):
    """The path of a built program, given by CTest in the environment."""
    path = os.environ.get(name)
    if not path:
        raise RuntimeError(f"{name} is not set (the tests are run by CTest)")
    return path


class WebServer:
    def __init__(self, *args):
        self.process = subprocess.Popen(
            [program("NBL_WEB"), "--port", "0", *args],
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            text=True,
        )
        line = self.process.stdout.readline()
        match = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
        if not match:
            self.process.kill()
            raise RuntimeError(f"nbl-web did not start: {line!r} {self.process.stderr.read()}")
        self.port = int(match.group(1))
        self.url = f"http://127.0.0.1:{self.port}"
        # Only the loopback address, never through a proxy of the environment.
        self.session = requests.Session()
        self.session.trust_env = False

    def get(self, path, **kw):
        return self.session.get(self.url + path, timeout=30, **kw)

    def post(self, path, body=None, **kw):
        return self.session.post(self.url + path, json=body, timeout=60, **kw)

    def rss_kib(self):
        with open(f"/proc/{self.process.pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def stop(self):
        """Stops the server; its exit status (0 for a clean stop) and stderr."""
        self.session.close()
        self.process.send_signal(signal.SIGTERM)
        try:
            _, err = self.process.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            _, err = self.process.communicate()
        return self.process.returncode, err
