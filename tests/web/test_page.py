"""The page in a real headless browser: the form for a capped 6-inch shell,
the report with the batch program's true NBL, the metric toggle that keeps
the case, the shared link, a refused entry, the charts and their thresholds,
the files to take away, other shells side by side, the page on a phone;
screenshots at both sizes for the documentation."""

import base64
import csv
import io
import os
import re
import shutil
import subprocess
import tempfile
import time
import xml.etree.ElementTree as ET

import pytest
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from nbl_web_server import program

# A capped 6-inch shell: the Navy 6-inch cap, its edge effect allowed.
SHELL = {"D": "6", "WT": "105", "T": "5", "OB": "30", "CAPPCT": "20", "CAPNUM": "1", "V": "2000"}
DESKTOP = (1280, 900)
PHONE = (390, 844)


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
    # Files taken away land in a folder of the test's own.
    driver.downloads = os.path.join(profile, "downloads")
    os.makedirs(driver.downloads)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": driver.downloads})
    screen(driver, DESKTOP)
    yield driver
    driver.quit()
    shutil.rmtree(profile, ignore_errors=True)


def screen(driver, size):
    """The page's viewport at that size (a phone's below 500 px wide, which
    a desktop window of headless Chromium cannot be)."""
    width, height = size
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 500})


def wait(driver, condition, seconds=60):
    return WebDriverWait(driver, seconds, poll_frequency=0.05).until(lambda d: condition(d))


def visible(driver, column):
    return driver.find_element(By.CSS_SELECTOR, f'.field[data-column="{column}"]').is_displayed()


def type_into(driver, column, text):
    box = driver.find_element(By.ID, "in-" + column)
    box.clear()
    box.send_keys(text)


def report_text(driver, shell=1):
    return driver.find_element(By.ID, "report" if shell == 1 else f"report-{shell}").get_attribute("textContent")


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


def open_case(driver, server, query, size=DESKTOP):
    screen(driver, size)
    driver.get(server.url + "/?" + query)
    wait(driver, lambda d: d.find_element(By.TAG_NAME, "body").get_attribute("data-ready") == "yes")
    report = wait_for_report(driver)
    wait(driver, charts_drawn)
    return report


def field_value(driver, column):
    return driver.find_element(By.ID, "in-" + column).get_attribute("value")


def unit_shown(driver, column):
    return driver.find_element(By.CSS_SELECTOR, f'.field[data-column="{column}"] .unit').text


def hint(driver, column):
    return driver.find_element(By.CSS_SELECTOR, f'.field[data-column="{column}"] .hint').text


def toggle_units(driver, to_metric):
    old = report_text(driver)
    driver.find_element(By.ID, "metric").click()
    velocity = "m/s" if to_metric else "ft/s"
    wait(driver, lambda d: d.find_elements(By.ID, "report") and d.find_element(By.ID, "verdict").is_displayed()
         and f"striking velocity" in d.find_element(By.ID, "verdict").text
         and d.find_element(By.ID, "verdict").text.split("striking velocity ")[1].split(",")[0].endswith(velocity))
    wait(driver, charts_drawn)
    return wait_for_report(driver), old


def test_the_unit_switch_keeps_the_case_figure_for_figure(server, browser):
    # A 16-inch, 2700-pound shell typed in the model's units.
    case = "D=16&WT=2700&T=12&OB=20&V=1900"
    imperial = open_case(browser, server, case)
    metric, _ = toggle_units(browser, True)
    assert metric == imperial
    # Shown in metric as the batch program's metric row shows the case.
    assert (field_value(browser, "WT"), unit_shown(browser, "WT")) == ("1224.6993", "kg")
    assert (field_value(browser, "D"), unit_shown(browser, "D")) == ("406.4", "mm")
    # The hints in the chosen units, to the model's precision.
    assert hint(browser, "WT").startswith("start-up 6.8039 kg; legal: above 0 and at most 453592.37 kg")
    assert "at most 25400 mm" in hint(browser, "D")
    assert "with D = 406.4 mm: 0.41 to 2438.4 mm" in hint(browser, "T")
    # The link of the metric page names the entries typed in inches and pounds.
    link = browser.current_url
    assert "units=metric" in link and "imperial=" in link
    back, _ = toggle_units(browser, False)
    assert back == imperial
    assert field_value(browser, "WT") == "2700"
    browser.get(link)
    assert wait_for_report(browser) == imperial
    # An entry typed in metric units is the metric case, shown in inches.
    type_into(browser, "V", "600")
    browser.find_element(By.ID, "run").click()
    typed = wait_for_report(browser, imperial)
    assert "Striking Velocity (V) = 1969 ft/sec" in typed
    toggle_units(browser, False)
    assert (field_value(browser, "V"), unit_shown(browser, "V")) == ("1969", "ft/s")
    assert report_text(browser) == typed
    no_console_errors(browser)


def test_a_refused_entry_leaves_no_figures_of_the_case_before(server, browser):
    open_case(browser, server, "D=6&WT=105&T=5&OB=30&V=2000")
    type_into(browser, "OB", "85")
    browser.find_element(By.ID, "run").click()
    wait(browser, lambda d: d.find_element(By.ID, "error").is_displayed())
    assert "column OB, value 85" in browser.find_element(By.ID, "error").text
    for shown in ("verdict", "nbl-figure", "zone-figure", "takeaway"):
        assert not browser.find_element(By.ID, shown).is_displayed(), shown
    assert not browser.find_elements(By.CSS_SELECTOR, "#reports pre")
    assert not browser.find_elements(By.CSS_SELECTOR, "#nbl-chart path.nbl-line")


# Every element's text in CSS pixels as drawn (an SVG text scaled with its
# chart), the smallest first; the labels and inputs that overlap.
SMALLEST_TEXT = """
const out = [];
for (const e of document.querySelectorAll('body *')) {
  const own = [...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim() !== '');
  if (!own || e.getClientRects().length === 0) continue;
  let px = parseFloat(getComputedStyle(e).fontSize);
  if (e instanceof SVGElement) px *= e.ownerSVGElement.getScreenCTM().a;
  out.push([px, e.tagName + ' ' + e.textContent.trim().slice(0, 30)]);
}
out.sort((a, b) => a[0] - b[0]);
return out.slice(0, 3);
"""

OVERLAPS = """
const out = [];
for (const f of document.querySelectorAll('.field')) {
  if (f.hidden) continue;
  const input = f.querySelector('input').getBoundingClientRect();
  for (const part of f.querySelectorAll('.name, .meaning')) {
    const b = part.getBoundingClientRect();
    if (b.right > input.left + 1 && b.left < input.right - 1 && b.bottom > input.top + 1 && b.top < input.bottom - 1)
      out.push(f.dataset.column);
  }
}
return out;
"""

# The report's widest line: scrolled to its end, where its last character is.
LAST_COLUMN = """
const pre = document.getElementById('report');
pre.scrollIntoView();
pre.scrollLeft = pre.scrollWidth;
let widest = null, end = 0;
const walker = document.createTreeWalker(pre, NodeFilter.SHOW_TEXT);
for (let n = walker.nextNode(); n; n = walker.nextNode()) {
  let at = 0;
  for (const line of n.textContent.split('\\n')) {
    if (line.length > 0) {
      const r = document.createRange();
      r.setStart(n, at + line.length - 1);
      r.setEnd(n, at + line.length);
      const b = r.getBoundingClientRect();
      if (b.right > end) { end = b.right; widest = line; }
    }
    at += line.length + 1;
  }
}
const box = pre.getBoundingClientRect();
return [end, Math.min(box.right, window.innerWidth), widest, pre.scrollWidth > pre.clientWidth];
"""


@pytest.mark.parametrize("size", [DESKTOP, PHONE], ids=["desktop", "phone"])
def test_the_page_reads_at_desktop_and_phone_sizes(server, browser, size):
    query = "&".join(f"{k}={v}" for k, v in SHELL.items()) + "&EDGEON=Y&vs=CAPPCT=0"
    open_case(browser, server, query, size)
    wait(browser, lambda d: d.find_elements(By.ID, "report-2"))
    width = browser.execute_script("return window.innerWidth")
    assert width == size[0]
    # Nothing wider than the screen but the report, which scrolls.
    assert browser.execute_script("return document.documentElement.scrollWidth") <= width
    smallest = browser.execute_script(SMALLEST_TEXT)
    assert smallest[0][0] >= 11, smallest
    assert browser.execute_script(OVERLAPS) == []
    end, right, line, scrolls = browser.execute_script(LAST_COLUMN)
    assert end <= right + 0.5, (end, right, line)
    assert scrolls == (size == PHONE)
    # The verdict line can be read whole too.
    mark = browser.find_element(By.CSS_SELECTOR, "#report mark.verdict-line")
    assert mark.text.startswith(">>** A NOSE-FIRST PENETRATION")
    # Each chart fits the screen, its legend beside or under the plot, never on it.
    for chart in ("nbl-chart", "zone-chart"):
        box = browser.execute_script(f"""
            const svg = document.getElementById('{chart}');
            const plot = svg.querySelector('rect.plot').getBoundingClientRect();
            const legend = [...svg.querySelectorAll('.legend:not(.threshold-note)')].map((e) => e.getBoundingClientRect());
            return [svg.getBoundingClientRect().right, window.innerWidth,
                    legend.filter((b) => b.right > plot.left && b.left < plot.right && b.bottom > plot.top && b.top < plot.bottom).length];""")
        assert box[0] <= box[1] and box[2] == 0, (chart, box)
    no_console_errors(browser)
    shot = os.environ.get("NBL_WEB_SCREENSHOT" if size == DESKTOP else "NBL_WEB_PHONE_SCREENSHOT")
    if shot:
        browser.execute_script("document.getElementById('vs-2').value = ''")
        browser.find_element(By.ID, "run").click()
        wait(browser, lambda d: not d.find_elements(By.ID, "report-2") and d.find_elements(By.ID, "report"))
        wait(browser, charts_drawn)
        # The whole page on a desktop; on a phone, the results from the verdict
        # down (the form above them is one long column).
        height = browser.execute_script("return document.documentElement.scrollHeight")
        screen(browser, (size[0], min(height, 2400) if size == DESKTOP else 1500))
        wait(browser, charts_drawn)
        browser.execute_script("window.scrollTo(0, 0)" if size == DESKTOP else
                               "document.getElementById('results').scrollIntoView()")
        time.sleep(0.3)
        assert browser.save_screenshot(shot)
    screen(browser, DESKTOP)


def downloaded(driver, name_end, before):
    def done(_):
        new = [f for f in os.listdir(driver.downloads) if f.endswith(name_end) and f not in before]
        return new[0] if new else None
    name = wait(driver, done)
    with open(os.path.join(driver.downloads, name), "rb") as f:
        return f.read()


def take_away(driver, selector, name_end):
    before = set(os.listdir(driver.downloads))
    driver.find_element(By.CSS_SELECTOR, selector).click()
    return downloaded(driver, name_end, before)


def test_results_to_take_away(server, browser):
    case = {**SHELL, "EDGEON": "Y"}
    report = open_case(browser, server, "&".join(f"{k}={v}" for k, v in case.items()))
    assert take_away(browser, "#save-report", "-report.txt").decode() == report
    # The table behind the NBL chart: the batch program's CSV of those cases.
    table = take_away(browser, '[data-save="nbl"][data-as="csv"]', "-nbl.csv").decode()
    rows = list(csv.DictReader(io.StringIO(table)))
    assert len(rows) == 6 * 81
    fixed = {k: v for k, v in case.items() if k not in ("T", "OB")}
    names = list(fixed) + ["T", "OB"]
    cases = "".join(",".join([*fixed.values(), r["T"], r["OB"]]) + "\n" for r in rows)
    columns = next(csv.reader(io.StringIO(table)))
    run = subprocess.run([program("NBL_BATCH"), "--columns", ",".join(columns)],
                         input=",".join(names) + "\n" + cases, capture_output=True, text=True, timeout=60)
    assert run.stdout == table
    svg = take_away(browser, '[data-save="nbl"][data-as="svg"]', "-nbl.svg")
    root = ET.fromstring(svg)
    assert root.tag == "{http://www.w3.org/2000/svg}svg"
    assert len(root.findall(".//{http://www.w3.org/2000/svg}path[@class='nbl-line']")) >= 6
    png = take_away(browser, '[data-save="zone"][data-as="png"]', "-zone.png")
    assert png[:8] == b"\x89PNG\r\n\x1a\n"
    width, height = int.from_bytes(png[16:20], "big"), int.from_bytes(png[20:24], "big")
    svg_size = browser.execute_script(
        "const s = document.getElementById('zone-chart'); return [+s.getAttribute('width'), +s.getAttribute('height')]")
    assert [width, height] == [2 * svg_size[0], 2 * svg_size[1]]
    no_console_errors(browser)


def type_changes(driver, shell, text):
    box = driver.find_element(By.ID, f"vs-{shell}")
    box.clear()
    box.send_keys(text)


def test_shells_side_by_side(server, browser):
    base = "D=6&WT=105&T=5&OB=30&CAPPCT=20&CAPNUM=1&V=2000"
    open_case(browser, server, base)
    type_changes(browser, 2, "CAPPCT=0")
    type_changes(browser, 3, "WT=130 V=1800")
    browser.find_element(By.ID, "run").click()
    wait(browser, lambda d: d.find_elements(By.ID, "report-3") and charts_drawn(d)
         and d.find_elements(By.CSS_SELECTOR, '#nbl-chart path.nbl-line[data-shell="3"]'))
    case = {"D": 6, "WT": 105, "T": 5, "OB": 30, "CAPPCT": 20, "CAPNUM": 1, "V": 2000}
    for shell, changes in ((1, {}), (2, {"CAPPCT": 0}), (3, {"WT": 130, "V": 1800})):
        expected = server.post("/api/run", {"case": {**case, **changes}}).json()["report"]
        assert report_text(browser, shell) == expected, shell
        assert browser.find_elements(By.CSS_SELECTOR, f'#nbl-chart path.nbl-line[data-shell="{shell}"]')
    legends = [e.text for e in browser.find_elements(By.CSS_SELECTOR, "#nbl-chart .shell-legend")]
    assert legends == ["1: 6 in, 105 lb, cap 20 % #1, V 2000 ft/s", "2: 6 in, 105 lb, V 2000 ft/s",
                       "3: 6 in, 130 lb, cap 20 % #1, V 1800 ft/s"]
    assert len(browser.find_elements(By.CSS_SELECTOR, "#zone-chart path.zone-edges")) == 2
    link = browser.current_url
    assert link.count("vs=") == 2
    browser.get(link)
    wait(browser, lambda d: d.find_elements(By.ID, "report-3"))
    assert browser.find_element(By.ID, "vs-3").get_attribute("value") == "WT=130 V=1800"
    # A refused change is said beside its shell; the others stand.
    type_changes(browser, 2, "OB=99")
    browser.find_element(By.ID, "run").click()
    wait(browser, lambda d: d.find_elements(By.CSS_SELECTOR, "#reports .shell-error"))
    assert "Shell 2 (OB=99): column OB, value 99" in browser.find_element(By.CSS_SELECTOR, "#reports .shell-error").text
    wait(browser, lambda d: d.find_elements(By.ID, "report-3") and charts_drawn(d))
    no_console_errors(browser)


def test_a_line_breaks_at_each_threshold_of_the_model(server, browser):
    # The 16-inch shell of the issue: its cap shatters between 10.55 and 10.56
    # inches at normal; a capped 8-inch shell meets its edge effect at high
    # obliquity (from 4 inches at 50 degrees).
    open_case(browser, server, "D=16&WT=2700&T=10.5&OB=0&CAPPCT=10&CAPNUM=1&V=1500")
    marks = browser.execute_script("""
        return [...document.querySelectorAll('#nbl-chart path.threshold')].map((m) =>
            [+m.dataset.ob, m.dataset.note, +m.dataset.tBefore, +m.dataset.tAfter]);""")
    shatters = [m for m in marks if m[0] == 0 and m[1] == "cap shatters"]
    assert len(shatters) == 1 and shatters[0][2] <= 10.55 < 10.56 <= shatters[0][3], marks
    # No segment across a threshold: each line is cut into one run more than
    # its thresholds.
    for ob in (0, 15, 30, 45, 60, 75):
        runs = browser.find_elements(By.CSS_SELECTOR, f'#nbl-chart path.nbl-line[data-ob="{ob}"]')
        assert len(runs) == len([m for m in marks if m[0] == ob]) + 1, ob
    notes = [e.text for e in browser.find_elements(By.CSS_SELECTOR, "#nbl-chart .threshold-note")]
    assert "cap shatters" in notes
    open_case(browser, server, "D=8&WT=260&T=3&OB=50&CAPPCT=15&CAPNUM=1&EDGEON=Y&V=1500")
    marks = browser.execute_script("""
        return [...document.querySelectorAll('#nbl-chart path.threshold')].map((m) =>
            [+m.dataset.ob, m.dataset.note, +m.dataset.tBefore, +m.dataset.tAfter]);""")
    assert any(m[0] >= 60 and "edge effect" in m[1] for m in marks), marks
    no_console_errors(browser)


# Every chart's texts as drawn: each outside its chart, and each pair that
# overlaps (by more than half a pixel each way).
CHART_TEXT_CLASHES = """
const out = [];
for (const svg of document.querySelectorAll('figure.chart svg')) {
  if (svg.getClientRects().length === 0 || svg.closest('[hidden]')) continue;
  const frame = svg.getBoundingClientRect();
  const texts = [...svg.querySelectorAll('text')].map((t) => [t.textContent, t.getBoundingClientRect()])
    .filter(([s, b]) => s.trim() !== '' && b.width > 0);
  for (const [s, b] of texts) {
    if (b.left < frame.left - 0.5 || b.right > frame.right + 0.5 || b.top < frame.top - 0.5 || b.bottom > frame.bottom + 0.5)
      out.push([svg.id, 'outside', s]);
  }
  for (let i = 0; i < texts.length; i++) {
    for (let j = i + 1; j < texts.length; j++) {
      const a = texts[i][1], b = texts[j][1];
      if (a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5)
        out.push([svg.id, texts[i][0], texts[j][0]]);
    }
  }
}
return out;
"""


@pytest.mark.parametrize("size", [DESKTOP, PHONE], ids=["desktop", "phone"])
@pytest.mark.parametrize("query", [
    "D=6&WT=105&T=5&OB=30&CAPPCT=20&CAPNUM=1&EDGEON=Y&V=2000&vs=CAPPCT=0",
    "D=6&WT=105&T=5&OB=30&CAPPCT=20&CAPNUM=1&EDGEON=Y&V=2000&vs=CAPPCT=0&vs=WT=130 V=1800 HOODPCT=5",
    "D=16&WT=2700&T=10.5&OB=0&CAPPCT=10&CAPNUM=1&V=1500&vs=CAPPCT=0&vs=CAPNUM=2",
], ids=["two shells", "three shells", "thresholds, three shells"])
def test_no_chart_text_overlaps_another_or_runs_outside_its_chart(server, browser, size, query):
    open_case(browser, server, query, size)
    shells = query.count("vs=") + 1
    wait(browser, lambda d: d.find_elements(By.ID, f"report-{shells}") and charts_drawn(d)
         and d.find_elements(By.CSS_SELECTOR, f'#nbl-chart path.nbl-line[data-shell="{shells}"]'))
    assert browser.execute_script(CHART_TEXT_CLASHES) == []
    # Each shell's case mark in its shell's own style.
    marks = browser.execute_script("""
        return [...document.querySelectorAll('#nbl-chart .case-point')].map((m) =>
            [m.dataset.shell, m.tagName, m.getAttribute('fill'), m.getAttribute('stroke-dasharray')]);""")
    styles = {m[0]: tuple(m[1:]) for m in marks}
    assert len(set(styles.values())) == len(styles), marks
    no_console_errors(browser)
    screen(browser, DESKTOP)


def test_a_refused_entry_marks_its_field_and_every_entry_says_its_unit_and_range(server, browser):
    open_case(browser, server, "D=6&WT=105&T=5&OB=30&V=2000")
    ob = browser.find_element(By.ID, "in-OB")
    assert ob.get_attribute("aria-invalid") in (None, "false")
    type_into(browser, "OB", "85")
    browser.find_element(By.ID, "run").click()
    wait(browser, lambda d: d.find_element(By.ID, "in-OB").get_attribute("aria-invalid") == "true")
    described = ob.get_attribute("aria-describedby").split()
    assert "error" in described
    assert "column OB, value 85" in browser.find_element(By.ID, "error").text
    assert browser.switch_to.active_element == ob
    # Every entry's description: its unit and its legal range.
    for column, words in (("OB", "degrees"), ("T", "inches"), ("WT", "pounds"), ("V", "ft/s")):
        box = browser.find_element(By.ID, "in-" + column)
        text = " ".join(browser.find_element(By.ID, i).get_attribute("textContent")
                        for i in box.get_attribute("aria-describedby").split())
        assert "legal" in text and (words in text or words.split()[0] in text), (column, text)
    # Mended, the mark goes.
    type_into(browser, "OB", "30")
    browser.find_element(By.ID, "run").click()
    wait_for_report(browser)
    assert ob.get_attribute("aria-invalid") in (None, "false")
    # Buttons are named apart.
    names = [b.get_attribute("aria-label") or b.text for b in browser.find_elements(By.CSS_SELECTOR, "button")]
    assert len(names) == len(set(names)), names
    assert "Download the NBL chart as SVG" in names


@pytest.mark.parametrize("text", ["-5", "abc"])
def test_a_spread_that_is_not_a_legal_spread_is_refused_in_words(server, browser, text):
    open_case(browser, server, "D=6&WT=105&T=5&OB=30&V=2000")
    box = browser.find_element(By.ID, "spread-QUAL")
    box.clear()
    box.send_keys(text)
    browser.find_element(By.ID, "run").click()
    wait(browser, lambda d: d.find_element(By.ID, "error").is_displayed())
    assert "quality SD" in browser.find_element(By.ID, "error").text
    assert box.get_attribute("aria-invalid") == "true"
    box.clear()


def test_typing_a_case_asks_no_computation_and_logs_no_error(server, browser):
    browser.get(server.url + "/")
    wait(browser, lambda d: d.find_element(By.TAG_NAME, "body").get_attribute("data-ready") == "yes")
    browser.get_log("browser")
    # The cap's weight before its number: no 400 logged on the way.
    for column, text in (("D", "6"), ("WT", "105"), ("CAPPCT", "20")):
        type_into(browser, column, text)
    wait(browser, lambda d: visible(d, "CAPNUM"))
    time.sleep(0.5)
    assert not browser.find_elements(By.CSS_SELECTOR, "#reports pre")
    assert [e for e in browser.get_log("browser") if e["level"] == "SEVERE"] == []


ZONE_QUERY = ("zt=range-table-uk-16in45-mk1.csv&zp=APC+Mark+IB&zbelt=12.2&zinc=19&zdeck=6")


@pytest.mark.parametrize("size", [DESKTOP, PHONE], ids=["desktop", "phone"])
def test_the_zone_of_a_ship_is_drawn_at_both_sizes(server, browser, size):
    screen(browser, size)
    browser.get(server.url + "/?" + ZONE_QUERY)
    wait(browser, lambda d: d.find_element(By.ID, "zone-results").is_displayed()
         and d.find_elements(By.CSS_SELECTOR, "#ship-chart path.defeated-line"))
    summary = browser.find_element(By.ID, "zone-summary").text
    assert "Immune zone: 22250 to 31340 yd" in summary
    notes = browser.find_element(By.ID, "zone-notes").text
    assert "projectile APC Mark IB" in notes and "obliquity above 80 degrees" in notes
    assert len(browser.find_elements(By.CSS_SELECTOR, "#ship-chart path.defeated-line")) == 2
    # Read in one script: the chart may be drawn again (its width settling)
    # between finding an element and reading it.
    edges = browser.execute_script(
        "return Array.from(document.querySelectorAll('#ship-chart line.zone-edge'),"
        " e => parseFloat(e.getAttribute('data-range')))")
    assert edges == [22250, 31340]
    assert browser.find_elements(By.CSS_SELECTOR, "#ship-chart rect.immune-band")
    assert browser.execute_script(CHART_TEXT_CLASHES) == []
    assert browser.execute_script("return document.documentElement.scrollWidth") <= size[0]
    # The table to take away is nbl-zone's CSV.
    if size == DESKTOP:
        table = take_away(browser, '[data-save-zone="csv"]', ".csv").decode()
        run = subprocess.run([program("NBL_ZONE"), "immune", os.path.join(os.path.dirname(__file__), "..", "..",
                              "data", "range-table-uk-16in45-mk1.csv"), "--projectile", "APC Mark IB",
                              "--belt", "12.2", "--belt-inclination", "19", "--deck", "6", "-f", "csv"],
                             capture_output=True, text=True, timeout=60)
        assert table == run.stdout
    no_console_errors(browser)
    shot = os.environ.get("NBL_WEB_ZONE_SCREENSHOT" if size == DESKTOP else "NBL_WEB_ZONE_PHONE_SCREENSHOT")
    if shot:
        # The section alone, wherever it lies on the page.
        time.sleep(0.3)
        rect = browser.execute_script("""
            const b = document.getElementById('ship').getBoundingClientRect();
            return [b.left + window.scrollX, b.top + window.scrollY, b.width, b.height];""")
        png = browser.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png", "captureBeyondViewport": True,
            "clip": {"x": rect[0], "y": rect[1], "width": rect[2], "height": rect[3], "scale": 1}})
        with open(shot, "wb") as f:
            f.write(base64.b64decode(png["data"]))
    screen(browser, DESKTOP)


@pytest.mark.parametrize("size", [DESKTOP, PHONE], ids=["desktop", "phone"])
def test_a_sourced_ship_by_name_at_both_sizes(server, browser, size):
    # The ship's list beside the shell's: its figures and sources shown, the zone the server
    # gives for the ship, the face-hardened belt said in the notes.
    screen(browser, size)
    browser.get(server.url + "/?zt=range-table-uk-16in45-mk1.csv&zp=APC+Mark+IB"
                "&zship=South+Dakota+(1939)")
    wait(browser, lambda d: d.find_element(By.ID, "zone-results").is_displayed()
         and d.find_elements(By.CSS_SELECTOR, "#ship-chart path.defeated-line"))
    options = [o.text for o in browser.find_elements(By.CSS_SELECTOR, "#zone-ship option")]
    assert len(options) >= 9 and "South Dakota (1939) (US)" in options and "Yamato (Japan)" in options
    about = browser.find_element(By.ID, "zone-ship-about").text
    assert "belt: 12.2 in [A1]" in about and "Class A [A1], face-hardened" in about
    assert browser.find_element(By.ID, "zone-belt").get_attribute("placeholder") == "12.2"
    assert "Immune zone: 22250 to 30870 yd" in browser.find_element(By.ID, "zone-summary").text
    notes = browser.find_element(By.ID, "zone-notes").text
    assert "ship South Dakota (1939)" in notes and "is face-hardened armour" in notes
    assert browser.execute_script("return document.documentElement.scrollWidth") <= size[0]
    no_console_errors(browser)
    screen(browser, DESKTOP)


def test_a_zone_field_that_is_not_a_number_is_marked(server, browser):
    browser.get(server.url + "/?" + ZONE_QUERY.replace("zbelt=12.2", "zbelt=thick"))
    wait(browser, lambda d: d.find_element(By.ID, "zone-error").is_displayed())
    assert "belt thickness" in browser.find_element(By.ID, "zone-error").text
    assert browser.find_element(By.ID, "zone-belt").get_attribute("aria-invalid") == "true"


def test_a_zone_over_a_computed_table_shows_its_residuals(server, browser):
    browser.get(server.url + "/?" + ZONE_QUERY.replace("zt=", "zt=fit:"))
    wait(browser, lambda d: d.find_element(By.ID, "zone-results").is_displayed()
         and d.find_elements(By.CSS_SELECTOR, "#ship-chart path.defeated-line"))
    fit = browser.find_element(By.ID, "zone-fit").get_attribute("textContent")
    assert "COMPUTED range table" in fit and "residuals" in fit
    assert "Immune zone:" in browser.find_element(By.ID, "zone-summary").text
    assert browser.execute_script(CHART_TEXT_CLASHES) == []
    no_console_errors(browser)


def test_a_zone_with_a_spread_draws_the_shares_and_their_edges(server, browser):
    browser.get(server.url + "/?" + ZONE_QUERY)
    wait(browser, lambda d: d.find_elements(By.CSS_SELECTOR, "#ship-chart path.defeated-line"))
    for field, text in (("spread-QUAL", "0.04"), ("spread-samples", "200")):
        box = browser.find_element(By.ID, field)
        box.clear()
        box.send_keys(text)
    browser.find_element(By.ID, "zone-run").click()
    wait(browser, lambda d: len(d.find_elements(By.CSS_SELECTOR, "#ship-chart path.share-line")) == 2)
    summary = browser.find_element(By.ID, "zone-summary").text
    api = server.post("/api/zone", {"rangeTable": "range-table-uk-16in45-mk1.csv",
                                    "projectile": "APC Mark IB", "belt": 12.2, "beltInclination": 19,
                                    "deck": 6, "vary": {"QUAL": "normal:+0:0.04"},
                                    "samples": 200}).json()
    assert f"{api['edges']['inner']['50']} yd at 50 %" in summary
    assert f"{api['edges']['outer']['50']} yd at 50 %" in summary
    assert browser.execute_script(CHART_TEXT_CLASHES) == []
    browser.find_element(By.ID, "spread-QUAL").clear()
    no_console_errors(browser)


def test_the_unit_switch_puts_a_zone_of_the_other_units_away(server, browser):
    browser.get(server.url + "/?" + ZONE_QUERY)
    wait(browser, lambda d: d.find_elements(By.CSS_SELECTOR, "#ship-chart path.defeated-line"))
    browser.find_element(By.ID, "metric").click()
    wait(browser, lambda d: not d.find_element(By.ID, "zone-results").is_displayed())
    assert "read in mm" in browser.find_element(By.ID, "zone-status").text
    for field, mm in (("zone-belt", "310"), ("zone-deck", "152")):
        box = browser.find_element(By.ID, field)
        box.clear()
        box.send_keys(mm)
    browser.find_element(By.ID, "zone-run").click()
    wait(browser, lambda d: d.find_element(By.ID, "zone-results").is_displayed())
    # The belt as the model keeps it (to 0.001 in), in mm: nbl-zone -u metric's figure.
    assert "the belt, 310.01 mm" in browser.find_element(By.ID, "ship-chart").get_attribute("textContent")
    browser.find_element(By.ID, "metric").click()
    no_console_errors(browser)
