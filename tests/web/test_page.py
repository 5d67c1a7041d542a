"""The page in a real headless browser: the form for a capped 6-inch shell,
the report with the batch program's true NBL, the metric toggle, the shared
link, the charts; a screenshot for the documentation."""

import os
import re
import shutil
import subprocess
import tempfile

import pytest
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from nbl_web_server import program

# A capped 6-inch shell: the Navy 6-inch cap, its edge effect allowed.
SHELL = {"D": "6", "WT": "105", "T": "5", "OB": "30", "CAPPCT": "20", "CAPNUM": "1", "V": "2000"}


@pytest.fixture(scope="module")
def browser():
    binary = os.environ.get("NBL_CHROMIUM") or shutil.which("chromium")
    driver_path = os.environ.get("NBL_CHROMEDRIVER") or shutil.which("chromedriver")
    assert binary and driver_path, "chromium and chromedriver are needed (scripts/deps/test.list)"
    profile = tempfile.mkdtemp(prefix="nbl-web-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = binary
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--no-proxy-server", "--window-size=1400,1800", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    # The console: a script error or a refusal by the security policy shows there.
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(driver_path), options=options)
    driver.set_page_load_timeout(60)
    yield driver
    driver.quit()
    shutil.rmtree(profile, ignore_errors=True)


def wait(driver, condition, seconds=60):
    return WebDriverWait(driver, seconds, poll_frequency=0.05).until(lambda d: condition(d))


def visible(driver, column):
    return driver.find_element(By.CSS_SELECTOR, f'.field[data-column="{column}"]').is_displayed()


def type_into(driver, column, text):
    box = driver.find_element(By.ID, "in-" + column)
    box.clear()
    box.send_keys(text)


def report_text(driver):
    return driver.find_element(By.ID, "report").get_attribute("textContent")


def wait_for_report(driver, old=None):
    wait(driver, lambda d: d.find_element(By.ID, "report").is_displayed()
         and report_text(d).startswith("BEGIN OUTPUTS:") and report_text(d) != old)
    return report_text(driver)


def true_nbl(report):
    match = re.search(r"\*\*\*TRUE Navy Ballistic Limit\s+=\s*(\d+) ft/sec", report)
    assert match, report
    return int(match.group(1))


def batch_tn(case):
    csv = ",".join(case) + "\n" + ",".join(case.values()) + "\n"
    run = subprocess.run([program("NBL_BATCH")], input=csv, capture_output=True, text=True, timeout=60)
    header, row = run.stdout.splitlines()[:2]
    return float(dict(zip(header.split(","), row.split(",")))["TN"])


def no_console_errors(driver):
    # A case refused on the way (the cap number not yet typed) is a 400 of
    # the API, which the page expects; anything else is an error.
    errors = [e for e in driver.get_log("browser") if e["level"] == "SEVERE"
              and not (e["source"] == "network" and "/api/run" in e["message"]
                       and "status of 400" in e["message"])]
    assert not errors, errors


def charts_drawn(driver):
    lines = driver.find_elements(By.CSS_SELECTOR, "#nbl-chart path.nbl-line")
    zones = driver.find_elements(By.CSS_SELECTOR, "#zone-chart rect[data-verdict]")
    return len(lines) >= 5 and len(zones) > 1000


def test_the_form_gives_the_batch_programs_true_nbl(server, browser):
    browser.get(server.url + "/")
    wait(browser, lambda d: d.find_element(By.TAG_NAME, "body").get_attribute("data-ready") == "yes")
    # No cap yet: the cap questions are not asked.
    wait(browser, lambda d: not visible(d, "CAPNUM"))
    assert visible(browser, "CAPPCT") and not visible(browser, "WSMULT")
    for column in ("D", "WT", "T", "OB", "CAPPCT"):
        type_into(browser, column, SHELL[column])
    # A cap weight: its number is asked next, then the cap's questions.
    wait(browser, lambda d: visible(d, "CAPNUM"))
    type_into(browser, "CAPNUM", SHELL["CAPNUM"])
    wait(browser, lambda d: visible(d, "EDGEON"))
    assert not visible(browser, "EDGEDROP")
    browser.find_element(By.ID, "in-EDGEON").click()
    wait(browser, lambda d: visible(d, "EDGEDROP"))
    type_into(browser, "V", SHELL["V"])
    browser.find_element(By.ID, "run").click()
    report = wait_for_report(browser)

    expected = batch_tn({**SHELL, "EDGEON": "Y"})
    assert true_nbl(report) == expected
    # The report is the API's, which is the console's own text.
    api = server.post("/api/run", {"case": {**SHELL, "EDGEON": True}}).json()
    assert report == api["report"]
    mark = browser.find_element(By.CSS_SELECTOR, "#report mark.verdict-line")
    assert mark.text.startswith(">>** A NOSE-FIRST PENETRATION OCCURRED")
    assert "Nose-first penetration" in browser.find_element(By.ID, "verdict").text

    wait(browser, charts_drawn)
    no_console_errors(browser)
    shot = os.environ.get("NBL_WEB_SCREENSHOT")
    if shot:
        height = browser.execute_script("return document.documentElement.scrollHeight")
        browser.set_window_size(1400, max(900, min(height + 40, 4000)))
        browser.execute_script("window.scrollTo(0, 0)")
        assert browser.save_screenshot(shot)
        browser.set_window_size(1400, 1800)


def test_metric_toggle_and_the_shared_link(server, browser):
    before = wait_for_report(browser)
    browser.find_element(By.ID, "metric").click()
    wait(browser, lambda d: d.find_element(By.CSS_SELECTOR, '.field[data-column="D"] .unit').text == "mm")
    assert browser.find_element(By.ID, "in-D").get_attribute("value") == "152.4"
    wait(browser, lambda d: "m/s" in d.find_element(By.ID, "verdict").text)
    # The same case in metric entries: the report (in the model's units) is the same.
    metric = wait_for_report(browser)
    assert true_nbl(metric) == true_nbl(before)
    assert "units=metric" in browser.current_url

    link = browser.current_url
    browser.get("about:blank")
    browser.get(link)
    shared = wait_for_report(browser)
    assert shared == metric
    assert browser.find_element(By.ID, "metric").is_selected()
    assert browser.find_element(By.ID, "in-D").get_attribute("value") == "152.4"
    assert browser.find_element(By.ID, "in-EDGEON").is_selected()
    wait(browser, charts_drawn)
    no_console_errors(browser)


def test_a_shell_in_the_other_units_is_computed_with_a_warning(server, browser):
    # A 152 mm, 59 kg shell typed as inches and pounds: computed as given, warned.
    browser.get(server.url + "/?D=152&WT=59&T=5&V=2000")
    wait_for_report(browser)
    warning = browser.find_element(By.ID, "warnings")
    wait(browser, lambda d: warning.is_displayed())
    assert "WT/D^3" in warning.text and "in mm and kg?" in warning.text
    # A real 6-inch shell: no warning.
    type_into(browser, "D", "6")
    type_into(browser, "WT", "105")
    old = report_text(browser)
    browser.find_element(By.ID, "run").click()
    wait_for_report(browser, old)
    assert not warning.is_displayed()


def test_a_spread_gives_the_chance_and_its_chart(server, browser):
    browser.get(server.url + "/?D=16&WT=2700&T=12&OB=20&V=1250")
    wait(browser, lambda d: d.find_element(By.TAG_NAME, "body").get_attribute("data-ready") == "yes")
    wait_for_report(browser)
    wait(browser, charts_drawn)
    assert not browser.find_element(By.ID, "prob-figure").is_displayed()
    for field, text in (("spread-QUAL", "0.04"), ("spread-V", "20"), ("spread-samples", "1000")):
        box = browser.find_element(By.ID, field)
        box.clear()
        box.send_keys(text)
    browser.find_element(By.ID, "run").click()
    wait(browser, lambda d: d.find_element(By.ID, "chance").is_displayed()
         and len(d.find_elements(By.CSS_SELECTOR, "#prob-chart path.prob-line")) == 1)
    chance = browser.find_element(By.ID, "chance").text
    # The API's figure for the same case and spread (the page asks for it).
    api = server.post("/api/table", {"case": {"D": "16", "WT": "2700", "T": "12", "OB": "20",
                                              "V": "1250"},
                                     "vary": {"QUAL": "normal:+0:0.04", "V": "normal:+0:20"},
                                     "samples": 1000}).json()["rows"][0]
    assert f"{100 * api['P_PEN']:.1f} %" in chance and "1000 samples" in chance
    assert browser.find_element(By.CSS_SELECTOR, "#prob-chart circle.case-point")
    no_console_errors(browser)


def test_a_real_guns_shell_fills_the_form(server, browser):
    browser.get(server.url + "/")
    wait(browser, lambda d: d.find_element(By.TAG_NAME, "body").get_attribute("data-ready") == "yes")
    choice = browser.find_element(By.ID, "projectile")
    labels = [o.text for o in choice.find_elements(By.TAG_NAME, "option")]
    assert "APC Mark IB (UK 16-inch/45 Mark I)" in labels and len(labels) == 11
    for option in choice.find_elements(By.TAG_NAME, "option"):
        if option.text == "APC Mark IB (UK 16-inch/45 Mark I)":
            option.click()
    values = {c: browser.find_element(By.ID, "in-" + c).get_attribute("value") for c in ("D", "WT", "V")}
    assert values == {"D": "16", "WT": "2048", "V": "2525"}
    note = browser.find_element(By.ID, "projectile-note").text
    assert "S16;S17" in note and "no source gives its windscreen, hood or cap" in note
    no_console_errors(browser)
