"""A bounded load on the loopback address: 20 clients for 10 seconds (at most
a fixed number of requests each), every answer as expected, the requests
counted, the server's memory flat once warm, and a clean stop."""

import os
import random
import threading
import time

from nbl_web_server import WebServer

CLIENTS = int(os.environ.get("NBL_LOAD_CLIENTS", "20"))
SECONDS = float(os.environ.get("NBL_LOAD_SECONDS", "10"))
MAX_REQUESTS_PER_CLIENT = 20000
# The sanitizer build keeps freed memory in quarantine: its size says nothing.
CHECK_MEMORY = os.environ.get("NBL_SANITIZED") != "1"


def client(server, seed, deadline, counts, failures):
    rng = random.Random(seed)
    session = server.session.__class__()
    session.trust_env = False
    done = 0
    try:
        while time.monotonic() < deadline and done < MAX_REQUESTS_PER_CLIENT:
            pick = rng.random()
            if pick < 0.6:
                case = {"T": round(rng.uniform(0.1, 10), 3), "OB": rng.randrange(0, 81),
                        "V": rng.randrange(500, 3501)}
                if rng.random() < 0.3:
                    case.update({"CAPPCT": 20, "CAPNUM": rng.choice([1, 2]), "EDGEON": True})
                r = session.post(server.url + "/api/run", json={"case": case}, timeout=30)
                ok = r.status_code == 200 and r.json()["report"].startswith("BEGIN OUTPUTS:")
            elif pick < 0.7:
                r = session.post(server.url + "/api/run", json={"case": {"OB": 99}}, timeout=30)
                ok = r.status_code == 400 and r.json()["error"]["column"] == "OB"
            elif pick < 0.9:
                r = session.post(server.url + "/api/table",
                                 json={"sweeps": ["T=1:5:1", "OB=0:60:15"], "columns": ["TN"]},
                                 timeout=30)
                ok = r.status_code == 200 and len(r.json()["rows"]) == 25
            else:
                r = session.get(server.url + "/api/columns", timeout=30)
                ok = r.status_code == 200
            done += 1
            if not ok:
                failures.append((r.status_code, r.text[:200]))
    except Exception as e:  # a refused connection or a time-out is a failure
        failures.append(("exception", repr(e)))
    finally:
        session.close()
        counts[seed] = done


def test_bounded_load_on_the_loopback_address():
    server = WebServer("--threads", "8")
    try:
        counts = {}
        failures = []
        start = time.monotonic()
        deadline = start + SECONDS
        threads = [threading.Thread(target=client, args=(server, i, deadline, counts, failures))
                   for i in range(CLIENTS)]
        for t in threads:
            t.start()
        # Memory once warm (a fifth of the way in), and at the end.
        time.sleep(SECONDS / 5)
        warm = server.rss_kib()
        for t in threads:
            t.join(timeout=SECONDS + 60)
        end = server.rss_kib()
        elapsed = time.monotonic() - start
        total = sum(counts.values())
        print(f"{total} requests from {CLIENTS} clients in {elapsed:.1f} s "
              f"({total / elapsed:.0f}/s); server memory {warm} KiB warm, {end} KiB at the end")
        assert not any(t.is_alive() for t in threads)
        assert not failures, failures[:5]
        assert len(counts) == CLIENTS and all(n > 0 for n in counts.values())
        if CHECK_MEMORY:
            assert end - warm < 16 * 1024, (warm, end)
    finally:
        status, err = server.stop()
    assert status == 0, err
