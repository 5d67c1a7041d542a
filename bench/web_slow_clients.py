#!/usr/bin/env python3
"""Slow clients against nbl-web on the loopback address: N connections held
open (half trickling a header byte a second each, half sending nothing, each
opened again as soon as the server drops it), and meanwhile one client asks
GET /api/columns over a fresh connection, one request after another. The
figures: the connections held, that client's latencies (p50, p99, max; a
request not answered within --timeout counts as failed, at that time), and
the time SIGTERM takes to stop the server while they are held.

    bench/web_slow_clients.py NBL_WEB [--held 1000] [--seconds 10]

Bounded: --held connections, --seconds of measuring (at most --requests
requests), loopback only. Run it on two builds for a before and after; any
server that takes --port 0 and prints its address as nbl-web does can be
measured the same way."""

import argparse
import errno
import re
import selectors
import socket
import subprocess
import threading
import time


def start(web, threads):
    p = subprocess.Popen([web, "--port", "0", "--threads", str(threads)], stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True)
    m = re.search(r"http://127\.0\.0\.1:(\d+)/", p.stdout.readline())
    if not m:
        p.kill()
        raise SystemExit(f"{web} did not start")
    return p, int(m.group(1))


class Held:
    """The slow connections, each kept open: trickling ones send one more
    header byte every second, idle ones nothing."""

    HEADER = b"GET /api/columns HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + b"a" * 100000

    def __init__(self, port, count):
        self.port = port
        self.count = count
        self.sel = selectors.DefaultSelector()
        self.socks = {}  # socket -> [trickles, bytes sent]
        self.dropped = 0
        self.stop = False
        self.reopen = True
        for i in range(count):
            self.open(i % 2 == 0)

    def open(self, trickles):
        s = socket.socket()
        s.setblocking(False)
        try:
            s.connect(("127.0.0.1", self.port))
        except BlockingIOError:
            pass
        self.socks[s] = [trickles, 0]
        self.sel.register(s, selectors.EVENT_READ)

    def close(self, s):
        trickles = self.socks.pop(s)[0]
        self.sel.unregister(s)
        s.close()
        self.dropped += 1
        if self.reopen and not self.stop:
            self.open(trickles)

    def held(self):
        return len(self.socks)

    def run(self):
        next_byte = time.monotonic()
        while not self.stop:
            for key, _ in self.sel.select(timeout=0.05):
                s = key.fileobj
                try:
                    data = s.recv(65536)
                except (BlockingIOError, InterruptedError):
                    continue
                except OSError:
                    data = b""
                if not data:  # dropped by the server (or answered): open another
                    self.close(s)
            if time.monotonic() >= next_byte:
                next_byte += 1.0
                for s, state in list(self.socks.items()):
                    if not state[0]:
                        continue
                    try:
                        state[1] += s.send(self.HEADER[state[1]:state[1] + 1])
                    except (BlockingIOError, InterruptedError):
                        pass
                    except OSError as e:
                        if e.errno not in (errno.ENOTCONN,):
                            self.close(s)
        for s in list(self.socks):
            self.sel.unregister(s)
            s.close()


def columns_latency(port, timeout):
    start = time.monotonic()
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=timeout) as c:
            c.settimeout(timeout)
            c.sendall(b"GET /api/columns HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
            data = b""
            while True:
                chunk = c.recv(65536)
                if not chunk:
                    break
                data += chunk
                if time.monotonic() - start > timeout:
                    break
        ok = data.startswith(b"HTTP/1.1 200")
    except OSError:
        ok = False
    return time.monotonic() - start, ok


def percentile(values, p):
    v = sorted(values)
    return v[min(len(v) - 1, int(round(p / 100 * (len(v) - 1))))]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("web")
    ap.add_argument("--held", type=int, default=1000)
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--requests", type=int, default=2000)
    ap.add_argument("--timeout", type=float, default=10)
    ap.add_argument("--threads", type=int, default=8)
    a = ap.parse_args()
    server, port = start(a.web, a.threads)
    try:
        held = Held(port, a.held)
        t = threading.Thread(target=held.run)
        t.start()
        time.sleep(2)  # every connection open and trickling
        samples, failed, held_counts = [], 0, []
        end = time.monotonic() + a.seconds
        while time.monotonic() < end and len(samples) < a.requests:
            seconds, ok = columns_latency(port, a.timeout)
            samples.append(seconds)
            failed += not ok
            held_counts.append(held.held())
            time.sleep(0.005)
        dropped = held.dropped
        # SIGTERM with the slow connections still held: the time to stop.
        held.reopen = False
        stop = time.monotonic()
        server.terminate()
        try:
            server.wait(timeout=30)
            stopped = f"stopped by SIGTERM in {time.monotonic() - stop:.2f} s, status {server.returncode}"
        except subprocess.TimeoutExpired:
            stopped = "still running 30 s after SIGTERM"
        held.stop = True
        t.join()
        ms = [s * 1000 for s in samples]
        print(f"{a.web}: {a.held} slow connections ({min(held_counts)}-{max(held_counts)} held while "
              f"measuring, {dropped} dropped by the server and opened again); GET /api/columns "
              f"{len(ms)} requests, {failed} failed: p50 {percentile(ms, 50):.1f} ms, "
              f"p99 {percentile(ms, 99):.1f} ms, max {max(ms):.1f} ms")
        print(stopped)
    finally:
        if server.poll() is None:
            server.kill()
            server.wait()


if __name__ == "__main__":
    main()
