"""The server against a careless user and a hostile page: values nested
deeper than the stack, POSTs from other origins, huge and hostile values in
messages, a port already taken, limits that are no numbers, help that
cannot be written."""

import json
import subprocess

import pytest

from nbl_web_server import WebServer, program

JSON = {"Content-Type": "application/json"}


def post_raw(server, path, body, headers=JSON):
    return server.session.post(server.url + path, data=body, headers=headers, timeout=60)


@pytest.mark.parametrize("path,body", [
    ("/api/run", '{"case":{"D":' + "[" * 70000 + "]" * 70000 + "}}"),
    ("/api/table", '{"columns":' + "[" * 70000 + "]" * 70000 + "}"),
    ("/api/table", '{"case":' + '{"D":' * 70000 + "1" + "}" * 70000 + "}"),
], ids=["case value", "columns", "case object"])
def test_a_deeply_nested_value_is_refused_and_the_server_lives(server, path, body):
    r = post_raw(server, path, body)
    assert r.status_code == 400, r.text[:300]
    assert "nested more than 16 levels" in r.json()["error"]["message"]
    assert server.get("/api/columns").status_code == 200


CASE = json.dumps({"case": {"T": 1}})


@pytest.mark.parametrize("headers,status", [
    # What a page of another origin can send without a preflight.
    ({"Content-Type": "text/plain"}, 415),
    ({"Content-Type": "application/x-www-form-urlencoded"}, 415),
    ({}, 415),
    # A browser names the page's origin and site.
    ({**JSON, "Origin": "http://evil.example"}, 403),
    ({**JSON, "Origin": "http://127.0.0.1:1"}, 403),
    ({**JSON, "Origin": "null"}, 403),
    ({**JSON, "Sec-Fetch-Site": "same-site"}, 403),
    ({**JSON, "Sec-Fetch-Site": "cross-site"}, 403),
    ({**JSON, "Sec-Fetch-Site": "same-origin"}, 200),
    ({"Content-Type": "application/json; charset=utf-8"}, 200),
])
def test_a_post_from_another_origin_or_not_json_is_refused(server, headers, status):
    r = post_raw(server, "/api/run", CASE, headers)
    assert r.status_code == status, r.text
    if status != 200:
        assert r.json()["error"]["message"]
    # The page's own origin.
    own = {**JSON, "Origin": server.url, "Sec-Fetch-Site": "same-origin"}
    assert post_raw(server, "/api/run", CASE, own).status_code == 200


def test_an_empty_column_choice_is_refused(server):
    r = server.post("/api/table", {"columns": []})
    assert r.status_code == 400
    assert '"columns" names no output column' in r.json()["error"]["message"]


@pytest.mark.parametrize("case", [
    {"T": "\x1b]0;PWNED\x07" + "9" * 1_000_000},
    {"T": "1\x00" * 100_000},
    {"\x1b]0;PWNED\x07" + "X" * 100_000: 1},
    {"SOFTCAP": "\x1b[2J" * 100_000},
], ids=["escape", "nul", "column name", "yes/no"])
def test_a_refused_value_is_quoted_short_with_control_bytes_escaped(server, case):
    r = server.post("/api/run", {"case": case})
    assert r.status_code == 400
    message = r.json()["error"]["message"]
    assert len(message) < 300, message
    assert not any(ord(c) < 0x20 or ord(c) == 0x7f for c in message), message
    assert "..." in message


def test_a_second_server_on_a_taken_port_exits_1(server):
    run = subprocess.run([program("NBL_WEB"), "--port", str(server.port)], capture_output=True,
                         text=True, timeout=30)
    assert run.returncode == 1, run
    assert f"cannot listen on 127.0.0.1 port {server.port}" in run.stderr
    assert server.get("/api/columns").status_code == 200


@pytest.mark.parametrize("limit", ["nan", "-nan", "NaN", "inf", "0", "-1", "1e-9", "x"])
def test_a_time_limit_that_is_not_a_positive_number_is_refused(limit):
    run = subprocess.run([program("NBL_WEB"), "--port", "0", "--time-limit", limit],
                         capture_output=True, text=True, timeout=30)
    assert run.returncode == 2, run
    assert "--time-limit" in run.stderr
    assert run.stdout == ""


@pytest.mark.parametrize("option", ["--help", "--version"])
def test_help_and_version_that_cannot_be_written_exit_1(option):
    with open("/dev/full", "w") as full:
        run = subprocess.run([program("NBL_WEB"), option], stdout=full, stderr=subprocess.PIPE,
                             timeout=30)
    assert run.returncode == 1, run
    run = subprocess.run([program("NBL_WEB"), option], capture_output=True, timeout=30)
    assert run.returncode == 0 and run.stdout
