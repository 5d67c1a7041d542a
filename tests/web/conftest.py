import pytest

from nbl_web_server import WebServer


@pytest.fixture(scope="module")
def server():
    s = WebServer()
    yield s
    status, err = s.stop()
    assert status == 0, err
