// The calculator's page: a form built from GET /api/columns, the report and
// row of POST /api/run, two charts from POST /api/table, other shells as
// changes to the first, with a spread the chance of penetration and its
// chart over thickness, and the files to take away. Every judgement, range
// and figure is the server's; the page only shows them.
"use strict";

const SVG = "http://www.w3.org/2000/svg";

// Where each input column is shown: a layout choice, in the order of asking.
const GROUPS = {
  D: "projectile", WT: "projectile",
  T: "plate", QUAL: "plate", PE: "plate", OB: "plate",
  WSPCT: "coverings", WSMULT: "coverings", HOODPCT: "coverings",
  CAPPCT: "cap", CAPNUM: "cap", SOFTCAP: "cap", NOTCHED: "cap", TDECAP: "cap", SHATMULT: "cap",
  TSHAT0: "cap", INTACTON: "cap", INTMULT: "cap", EDGEON: "cap", EDGEDROP: "cap", EDGETMULT: "cap",
  USERNBL: "strike", V: "strike",
};

// Obliquities of the NBL chart, degrees.
const CHART_OBLIQUITIES = [0, 15, 30, 45, 60, 75];
const OBLIQUITY_COLOURS = ["#1b4965", "#5fa8d3", "#2a9d8f", "#c9a227", "#f4a261", "#e76f51"];
// The line of each shell: solid, dashed, dotted.
const SHELL_DASHES = ["", "7 4", "2 3"];
const MAX_SHELLS = 3;

const VERDICTS = {
  "no-penetration": { label: "No complete penetration", colour: "#8da9c4" },
  "base-first": { label: "Base-first penetration", colour: "#f2a541" },
  "nose-first": { label: "Nose-first penetration", colour: "#d1495b" },
  "above-maximum": { label: "True NBL above the maximum velocity", colour: "#3d405b" },
  "failed": { label: "Entry refused", colour: "#ffffff" },
};

// The chart's look, as attributes of its elements: a chart taken away as SVG
// or PNG looks as it does in the page.
const FONT = "DejaVu Sans, Verdana, sans-serif";
const INK = "#1d2433";

const state = {
  columns: [],        // the input columns of /api/columns
  byName: {},
  metric: false,
  // The case: each number entry with the units it was typed in, so that
  // showing it in other units never changes it.
  entries: {},        // name -> { text, units }
  askTimer: 0,
  askSerial: 0,
  computeSerial: 0,
  results: null,      // the shells of the last case computed (reports, tables)
  resizeTimer: 0,
};

function $(id) { return document.getElementById(id); }

function units() { return state.metric ? "metric" : "imperial"; }

async function api(path, body) {
  const options = body === undefined ? {} : {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(body),
  };
  const response = await fetch(path, options);
  let reply = null;
  try { reply = await response.json(); } catch (e) { reply = { error: { message: "no JSON reply" } }; }
  return { status: response.status, reply };
}

// A number as the server wrote it (its figures at the model's precision).
function figure(v) { return v === null || v === undefined ? "" : String(v); }

// ---- The form ------------------------------------------------------------

function unitIn(column, system) { return column.unit[system] || ""; }

function buildForm() {
  for (const column of state.columns) {
    const group = document.querySelector(`fieldset[data-group="${GROUPS[column.name] || "strike"}"]`);
    const field = document.createElement("div");
    field.className = "field";
    field.dataset.column = column.name;
    const id = "in-" + column.name;

    const label = document.createElement("label");
    label.htmlFor = id;
    const name = document.createElement("span");
    name.className = "name";
    name.textContent = column.name;
    const meaning = document.createElement("span");
    meaning.className = "meaning";
    meaning.textContent = column.meaning;
    label.append(name, meaning);

    const input = document.createElement("input");
    if (column.kind === "yesno") {
      input.type = "checkbox";
      field.classList.add("yesno");
      input.addEventListener("change", scheduleAsk);
    } else {
      input.type = "text";
      input.inputMode = "decimal";
      input.autocomplete = "off";
      input.spellcheck = false;
      input.addEventListener("input", () => { typed(column.name); scheduleAsk(); });
    }
    input.id = id;
    input.name = column.name;
    if (column.prompt) input.title = column.prompt.trim();

    const unit = document.createElement("span");
    unit.className = "unit";
    const hint = document.createElement("span");
    hint.className = "hint";

    const row = document.createElement("span");
    row.className = "entry";
    row.append(input, unit);
    field.append(label, row, hint);
    group.append(field);
  }
  showFields(null);
}

// A real gun's shell from the sourced list of /api/columns: its D, WT and
// muzzle velocity (as the striking velocity, at the muzzle) into the form.
// No source gives its windscreen, hood or cap: those stay the user's.
function buildProjectileChoice(projectiles) {
  const group = document.querySelector('fieldset[data-group="projectile"]');
  const choice = document.createElement("div");
  choice.className = "projectile-choice";
  const label = document.createElement("label");
  label.htmlFor = "projectile";
  label.textContent = "A real gun's shell";
  const select = document.createElement("select");
  select.id = "projectile";
  select.append(new Option("none: D and WT as entered", ""));
  projectiles.forEach((p, i) => select.append(new Option(`${p.name} (${p.gun})`, String(i))));
  const note = document.createElement("span");
  note.id = "projectile-note";
  note.className = "hint";
  select.addEventListener("change", () => {
    const p = projectiles[Number(select.value)];
    note.textContent = "";
    if (select.value === "" || !p) return;
    // The sourced figures are the model's units' and are kept so; a metric
    // page shows them converted once the case is computed.
    for (const [name, v] of [["D", p.D], ["WT", p.WT], ["V", p.muzzleVelocity]]) {
      state.entries[name] = { text: String(v), units: "imperial" };
      showField(state.byName[name], null);
    }
    note.textContent = `${p.D} in, ${p.WT} lb, V the muzzle velocity ${p.muzzleVelocity} ft/s ` +
      `(sources ${p.sources}); no source gives its windscreen, hood or cap: those are yours to give.`;
    scheduleAsk();
  });
  choice.append(label, select, note);
  group.querySelector("legend").after(choice);
}

function fieldOf(name) { return document.querySelector(`.field[data-column="${name}"]`); }
function inputOf(name) { return $("in-" + name); }

// An entry typed in the units shown.
function typed(name) {
  const text = inputOf(name).value.trim();
  if (text === "") delete state.entries[name];
  else state.entries[name] = { text, units: units() };
  showField(state.byName[name], null);
}

// One field in the units shown: an entry typed in other units shows as the
// last row computed gives it (the case's figure at the model's precision),
// or as typed, with its own unit, while no row of this case is at hand.
function showField(column, row) {
  const field = fieldOf(column.name);
  const input = inputOf(column.name);
  const unit = field.querySelector(".unit");
  const hint = field.querySelector(".hint");
  const start = column.start[units()];
  if (column.kind === "yesno") {
    unit.textContent = "yes";
    hint.textContent = "start-up: " + (start ? "yes" : "no");
    return;
  }
  const entry = state.entries[column.name];
  let shownIn = units();
  if (entry && entry.units !== units()) {
    if (row && row[column.name] !== null && row[column.name] !== undefined) {
      if (document.activeElement !== input) input.value = figure(row[column.name]);
    } else {
      input.value = entry.text;
      shownIn = entry.units;
    }
  } else if (document.activeElement !== input) {
    input.value = entry ? entry.text : "";
  }
  unit.textContent = unitIn(column, shownIn);
  input.placeholder = figure(start);
  const u = unitIn(column, units());
  let words = `start-up ${figure(start)}${u ? " " + u : ""}; legal: ${column.legalIn[units()]}`;
  if (column.name === "T" && state.thickness) words += ` (${state.thickness})`;
  hint.textContent = words;
}

function showFields(row) {
  for (const column of state.columns) showField(column, row);
}

// The case of the form: the entries (in their units) and every yes/no answer.
function formCase() {
  const c = {};
  const entryUnits = {};
  for (const column of state.columns) {
    if (column.kind === "yesno") {
      c[column.name] = inputOf(column.name).checked;
      continue;
    }
    const entry = state.entries[column.name];
    if (!entry) continue;
    c[column.name] = entry.text;
    if (entry.units !== units()) entryUnits[column.name] = entry.units;
  }
  return { c, entryUnits };
}

function fillForm(c, otherUnits) {
  state.entries = {};
  for (const column of state.columns) {
    const input = inputOf(column.name);
    const v = c[column.name];
    if (column.kind === "yesno") {
      input.checked = v === true || v === "1" || v === "Y" || v === "y" || v === "true";
    } else if (v !== undefined && v !== null && String(v).trim() !== "") {
      const other = state.metric ? "imperial" : "metric";
      state.entries[column.name] = { text: String(v).trim(), units: otherUnits.has(column.name) ? other : units() };
    }
  }
  showFields(null);
}

// The unit switch shows the case in the other units and computes it again:
// the same case, figure for figure.
function toggleUnits() {
  if (state.metric === $("metric").checked) return;
  state.metric = $("metric").checked;
  state.thickness = "";
  showFields(null);
  compute();
}

// Which questions the dialog asks in this case: the server's answer for the
// entries so far; a refused entry leaves the fields as they are.
function scheduleAsk() {
  clearTimeout(state.askTimer);
  state.askTimer = setTimeout(updateAsked, 150);
}

async function updateAsked() {
  const serial = ++state.askSerial;
  const { c, entryUnits } = formCase();
  const { reply } = await api("/api/run", { units: units(), entryUnits, case: c });
  if (serial !== state.askSerial || !reply.asked) return;
  showAsked(reply.asked, reply.askedThrough);
}

// The fields of the questions asked; after a refused entry (`through`) the
// dialog's next questions are not known yet, and those fields stay as they are.
function showAsked(asked, through) {
  const set = new Set(asked);
  let known = true;
  for (const column of state.columns) {
    if (known) fieldOf(column.name).hidden = !set.has(column.name);
    if (column.name === through) known = false;
  }
  for (const group of document.querySelectorAll("fieldset[data-group]")) {
    group.hidden = group.querySelector(".field:not([hidden])") === null;
  }
}

// ---- Other shells ----------------------------------------------------------

function changesText(k) { return $("vs-" + k).value.trim(); }

// A shell's changes to the first: NAME=VALUE items, separated by blanks,
// commas or semicolons; the server judges the names and the values.
function parseChanges(text) {
  const changes = {};
  for (const item of text.split(/[\s,;]+/).filter((s) => s !== "")) {
    const eq = item.indexOf("=");
    if (eq <= 0) throw new Error(`"${item}" is not NAME=VALUE`);
    changes[item.slice(0, eq).toUpperCase()] = item.slice(eq + 1);
  }
  return changes;
}

// The shells to compute: the form's case, then each shell's changes to it.
function shellsOfForm() {
  const first = formCase();
  const shells = [{ number: 1, changes: "", c: first.c, entryUnits: first.entryUnits }];
  for (let k = 2; k <= MAX_SHELLS; k++) {
    const text = changesText(k);
    if (text === "") continue;
    const shell = { number: k, changes: text, c: Object.assign({}, first.c), entryUnits: Object.assign({}, first.entryUnits) };
    try {
      for (const [name, value] of Object.entries(parseChanges(text))) {
        shell.c[name] = value;
        delete shell.entryUnits[name];
      }
    } catch (e) {
      shell.refused = e.message;
    }
    shells.push(shell);
  }
  return shells;
}

// ---- The shared link -----------------------------------------------------

// The case in the address: its entries, the units shown, the entries typed
// in the other units ("imperial=WT,D" in a metric page), the other shells.
function caseQuery(c, entryUnits) {
  const q = new URLSearchParams();
  if (state.metric) q.set("units", "metric");
  for (const [name, value] of Object.entries(c)) {
    if (value === false) continue;
    q.set(name, value === true ? "Y" : value);
  }
  const other = Object.keys(entryUnits);
  if (other.length) q.set(state.metric ? "imperial" : "metric", other.join(","));
  for (let k = 2; k <= MAX_SHELLS; k++) if (changesText(k) !== "") q.append("vs", changesText(k));
  return q.toString();
}

function caseFromUrl() {
  const q = new URLSearchParams(location.search);
  const c = {};
  for (const column of state.columns) {
    if (q.has(column.name)) c[column.name] = q.get(column.name);
  }
  const metric = q.get("units") === "metric";
  const listed = q.get(metric ? "imperial" : "metric");
  const otherUnits = new Set(listed ? listed.split(",").map((s) => s.trim().toUpperCase()) : []);
  return { metric, c, otherUnits, vs: q.getAll("vs"), any: [...q.keys()].length > 0 };
}

// ---- Results -------------------------------------------------------------

function showError(message) {
  const box = $("error");
  box.textContent = message;
  box.hidden = false;
}

// Nothing of an earlier case stays beside a refusal or a new computation.
function clearResults() {
  state.results = null;
  $("verdict").hidden = true;
  $("reports").replaceChildren();
  $("takeaway").hidden = true;
  $("nbl-figure").hidden = true;
  $("zone-figure").hidden = true;
  $("prob-figure").hidden = true;
  $("chance").hidden = true;
  $("prob-chart").replaceChildren();
  $("nbl-chart").replaceChildren();
  $("zone-chart").replaceChildren();
}

function reportBlock(shell, many) {
  const pre = document.createElement("pre");
  pre.className = "report";
  pre.id = shell.number === 1 ? "report" : "report-" + shell.number;
  let marked = false;
  const lines = shell.reply.report.split("\n");
  lines.forEach((line, i) => {
    const end = i + 1 < lines.length ? "\n" : "";
    if (!marked && line.startsWith(">>**")) {
      const mark = document.createElement("mark");
      mark.className = "verdict-line verdict-" + shell.reply.row.VERDICT;
      mark.textContent = line;
      pre.append(mark, end);
      marked = true;
    } else {
      pre.append(line + end);
    }
  });
  const out = [];
  if (many) {
    const title = document.createElement("h2");
    title.className = "report-title";
    title.textContent = shellName(shell);
    out.push(title);
  }
  out.push(pre);
  return out;
}

function shellName(shell) {
  return shell.number === 1 ? "Shell 1" : `Shell ${shell.number} (${shell.changes})`;
}

function showReports(shells) {
  const box = $("reports");
  box.replaceChildren();
  const many = shells.length > 1;
  for (const shell of shells) {
    if (shell.reply) {
      box.append(...reportBlock(shell, many));
    } else {
      const e = document.createElement("div");
      e.className = "error shell-error";
      e.textContent = `${shellName(shell)}: ${shell.refused}`;
      box.append(e);
    }
  }
  const row = shells[0].reply.row;
  const verdict = $("verdict");
  const v = VERDICTS[row.VERDICT];
  verdict.className = "verdict verdict-" + row.VERDICT;
  const velocity = velocityUnit();
  verdict.textContent = `${v ? v.label : row.VERDICT} — true NBL ${row.TN} ${velocity}, ` +
    `striking velocity ${row.V} ${velocity}` + (row.VTN === null ? "" : `, V/TN ${row.VTN}`);
  verdict.hidden = false;
  $("takeaway").hidden = false;
}

async function runShell(shell) {
  if (shell.refused) return;
  const { status, reply } = await api("/api/run", { units: units(), entryUnits: shell.entryUnits, case: shell.c });
  if (status === 200) shell.reply = reply;
  else shell.refused = reply.error ? reply.error.message : "the server answered " + status;
  shell.status = status;
  shell.error = reply;
}

async function compute() {
  const serial = ++state.computeSerial;
  const shells = shellsOfForm();
  const query = caseQuery(shells[0].c, shells[0].entryUnits);
  history.replaceState(null, "", query ? "?" + query : location.pathname);
  $("share").href = location.href;
  $("status").textContent = "Computing…";
  $("error").hidden = true;
  clearResults();
  await Promise.all(shells.map(runShell));
  if (serial !== state.computeSerial) return;
  const first = shells[0];
  $("status").textContent = "";
  // The model's warnings of each shell computed (a shell's figures that look
  // like the other units'), the first shell's unnamed.
  const warnings = $("warnings");
  warnings.textContent = shells.filter((s) => s.reply).flatMap((s) => (s.reply.warnings || [])
    .map((w) => (s.number === 1 ? "Warning: " : `${shellName(s)}: warning: `) + w)).join("\n");
  warnings.hidden = warnings.textContent === "";
  if (!first.reply) {
    if (first.error && first.error.asked) showAsked(first.error.asked, first.error.askedThrough);
    showError(first.refused);
    return;
  }
  const reply = first.reply;
  showAsked(reply.asked);
  state.thickness = `with D = ${figure(reply.row.D)} ${lengthUnit()}: ${figure(reply.thickness.min)} to ` +
    `${figure(reply.thickness.max)} ${lengthUnit()}`;
  showFields(reply.row);
  showReports(shells);
  state.results = { shells: shells.filter((s) => s.reply), all: shells, units: units() };
  try {
    await loadCharts(state.results);
    await loadChance(state.results);
    if (serial !== state.computeSerial) return;
    drawCharts();
  } catch (e) {
    if (serial !== state.computeSerial) return;
    showError("charts: " + e.message);
  }
}

// ---- Files to take away -----------------------------------------------------

function save(name, type, content) {
  const blob = content instanceof Blob ? content : new Blob([content], { type });
  const url = URL.createObjectURL(blob);
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// The reports one after the other, each as the console prints it.
function reportsText(results) {
  const shells = results.shells;
  if (shells.length === 1) return shells[0].reply.report;
  return shells.map((s) => `${shellName(s)}\n\n${s.reply.report}`).join("\n");
}

// A CSV cell as the batch program writes it: quoted when it holds a comma,
// a quote or a line end.
function csvCell(v) {
  if (v === null || v === undefined) return "";
  const text = String(v);
  return /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

// The table behind a chart: the batch program's columns and rows; with
// other shells, a first column SHELL.
function tableCsv(results, chart) {
  const shells = results.shells;
  const columns = shells[0].tables[chart].columns;
  const many = shells.length > 1;
  const lines = [(many ? ["SHELL", ...columns] : columns).join(",")];
  for (const shell of shells) {
    for (const row of shell.tables[chart].rows) {
      const cells = columns.map((c) => csvCell(row[c]));
      lines.push((many ? [String(shell.number), ...cells] : cells).join(","));
    }
  }
  return lines.join("\n") + "\n";
}

function svgText(chart) {
  const svg = $(chart + "-chart").cloneNode(true);
  svg.setAttribute("xmlns", SVG);
  return '<?xml version="1.0" encoding="UTF-8"?>\n' + new XMLSerializer().serializeToString(svg) + "\n";
}

// The chart drawn on a canvas at twice its size.
function pngBlob(chart) {
  const svg = $(chart + "-chart");
  const width = Number(svg.getAttribute("width"));
  const height = Number(svg.getAttribute("height"));
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => {
      const canvas = document.createElement("canvas");
      canvas.width = width * 2;
      canvas.height = height * 2;
      const g = canvas.getContext("2d");
      g.fillStyle = "#ffffff";
      g.fillRect(0, 0, canvas.width, canvas.height);
      g.drawImage(image, 0, 0, canvas.width, canvas.height);
      canvas.toBlob((b) => (b ? resolve(b) : reject(new Error("no PNG"))), "image/png");
    };
    image.onerror = () => reject(new Error("the chart could not be drawn as an image"));
    image.src = "data:image/svg+xml;charset=utf-8," + encodeURIComponent(svgText(chart));
  });
}

function fileStem() {
  const row = state.results.shells[0].reply.row;
  return `nbl-D${row.D}-T${row.T}-OB${row.OB}-V${row.V}`.replace(/[^A-Za-z0-9.-]/g, "_");
}

async function saveChart(chart, as) {
  if (!state.results) return;
  const name = `${fileStem()}-${chart}.${as}`;
  if (as === "csv") save(name, "text/csv", tableCsv(state.results, chart));
  else if (as === "svg") save(name, "image/svg+xml", svgText(chart));
  else save(name, "image/png", await pngBlob(chart));
}

// ---- Charts --------------------------------------------------------------

function svgElement(name, attributes, text) {
  const e = document.createElementNS(SVG, name);
  for (const [k, v] of Object.entries(attributes || {})) e.setAttribute(k, v);
  if (text !== undefined) e.textContent = text;
  return e;
}

function label(x, y, text, extra) {
  return svgElement("text", Object.assign({ x, y, "font-size": 11, fill: INK, class: "legend" }, extra || {}), text);
}

// Round tick values for the range.
function ticks(low, high, count) {
  const span = high - low;
  if (!(span > 0)) return [low];
  const raw = span / count;
  const power = Math.pow(10, Math.floor(Math.log10(raw)));
  const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= raw);
  const out = [];
  for (let v = Math.ceil(low / step) * step; v <= high + step * 1e-9; v += step) out.push(Number(v.toPrecision(10)));
  return out;
}

// The chart's frame at the width it is shown: the plot, and the legend to
// its right on a wide screen or under it on a narrow one, never over it.
function frame(svg, legendRows) {
  const figure = svg.parentElement;
  figure.hidden = false;
  const style = getComputedStyle(figure);
  const inner = figure.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  const width = Math.max(280, Math.floor(inner));
  const narrow = width < 560;
  const legendWidth = narrow ? 0 : 200;
  const box = { left: 62, top: 34, width: width - 62 - 14 - legendWidth, height: narrow ? 230 : 300 };
  const below = box.top + box.height + 48;
  const legend = narrow ? { x: 14, y: below + 6, row: 17 } : { x: box.left + box.width + 16, y: box.top + 8, row: 18 };
  const rows = typeof legendRows === "function" ? legendRows(narrow) : legendRows;
  const height = narrow ? below + 4 + rows * legend.row : Math.max(below, box.top + 16 + rows * legend.row);
  svg.replaceChildren();
  svg.setAttribute("width", width);
  svg.setAttribute("height", height);
  svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
  svg.setAttribute("font-family", FONT);
  svg.append(svgElement("rect", { x: 0, y: 0, width, height, fill: "#ffffff" }));
  return { width, height, box, legend, narrow };
}

// Axes in a plot area; returns the scales.
function axes(svg, box, x, y, xLabel, yLabel) {
  const sx = (v) => box.left + (v - x[0]) / (x[1] - x[0]) * box.width;
  const sy = (v) => box.top + box.height - (v - y[0]) / (y[1] - y[0]) * box.height;
  svg.append(svgElement("rect", { x: box.left, y: box.top, width: box.width, height: box.height, class: "plot", fill: "#fbfcfe", stroke: "#9aa3b5" }));
  const xCount = Math.max(3, Math.floor(box.width / 70));
  for (const t of ticks(x[0], x[1], xCount)) {
    svg.append(svgElement("line", { x1: sx(t), x2: sx(t), y1: box.top + box.height, y2: box.top + box.height + 5, stroke: "#6b7385" }));
    svg.append(label(sx(t), box.top + box.height + 18, String(t), { "text-anchor": "middle", class: "tick-label" }));
  }
  for (const t of ticks(y[0], y[1], 6)) {
    svg.append(svgElement("line", { x1: box.left - 5, x2: box.left, y1: sy(t), y2: sy(t), stroke: "#6b7385" }));
    svg.append(label(box.left - 8, sy(t) + 4, String(t), { "text-anchor": "end", class: "tick-label" }));
  }
  svg.append(label(box.left + box.width / 2, box.top + box.height + 36, xLabel,
    { "text-anchor": "middle", "font-size": 12, "font-weight": 600, class: "axis-label" }));
  svg.append(label(14, box.top + box.height / 2, yLabel, { "text-anchor": "middle", "font-size": 12, "font-weight": 600,
    class: "axis-label", transform: `rotate(-90 14 ${box.top + box.height / 2})` }));
  return { sx, sy };
}

function title(svg, text) {
  svg.append(label(10, 20, text, { "font-size": 13, "font-weight": 700, class: "chart-title" }));
}

// The thickness range of both charts, in the units shown: up to twice the
// diameter or a little beyond the case's plate, within the legal limits.
function thicknessRange(reply) {
  const row = reply.row;
  const high = Math.min(reply.thickness.max, Math.max(2 * row.D, 1.25 * row.T));
  const low = Math.max(reply.thickness.min, high / 200);
  return [low, high];
}

function sweep(column, from, to, count) {
  return { column, from, to, step: (to - from) / (count - 1) };
}

// The spreads of the form's spread fields, relative to the case's own
// values, as the API's "vary"; null when none is given.
function spreadOf() {
  const vary = {};
  const sd = (id) => {
    const text = $(id).value.trim();
    return text === "" ? 0 : Number(text);
  };
  if (sd("spread-QUAL") > 0) vary.QUAL = `normal:+0:${sd("spread-QUAL")}`;
  if (sd("spread-V") > 0) vary.V = `normal:+0:${sd("spread-V")}`;
  if (sd("spread-OB") > 0) vary.OB = `uniform:-${sd("spread-OB")}:+${sd("spread-OB")}`;
  if (Object.keys(vary).length === 0) return null;
  const samples = Math.round(sd("spread-samples")) || 2000;
  return { vary, samples };
}

function percent(share) { return `${(100 * share).toFixed(1)} %`; }

// The chance of a complete penetration of the first shell with the spread
// given, and its curve over thickness; a refusal is said in its place.
async function loadChance(results) {
  const spread = spreadOf();
  if (spread === null) return;
  const shell = results.shells[0];
  const base = Object.assign({}, shell.c);
  delete base.T;
  const columns = ["T", "P_PEN", "P_PEN_LO", "P_PEN_HI", "SAMPLES", "REFUSED", "STATUS", "ERROR"];
  const request = { units: units(), entryUnits: shell.entryUnits, columns, ...spread };
  const [one, curve] = await Promise.all([
    api("/api/table", { ...request, case: shell.c }),
    api("/api/table", { ...request, case: base, samples: Math.min(spread.samples, 2000),
      sweeps: [sweep("T", results.tRange[0], results.tRange[1], 41)] }),
  ]);
  const refused = [one, curve].find((r) => r.status !== 200);
  if (refused) {
    results.chance = { text: `Spread: ${refused.reply.error.message}` };
    return;
  }
  const row = one.reply.rows[0];
  results.chance = {
    own: row,
    rows: curve.reply.rows.filter((r) => r.STATUS === "ok" && r.SAMPLES > 0),
    text: row.STATUS === "ok"
      ? `Chance of a complete penetration: ${percent(row.P_PEN)} (95 %: ${percent(row.P_PEN_LO)} to ` +
        `${percent(row.P_PEN_HI)}; ${row.SAMPLES} samples, ${row.REFUSED} refused)`
      : `Spread: ${row.ERROR}`,
  };
}

function drawChance(results) {
  const chance = results.chance;
  if (!chance) return;
  $("chance").textContent = chance.text;
  $("chance").hidden = false;
  if (!chance.rows) return;
  const svg = $("prob-chart");
  const f = frame(svg, 3);
  const box = f.box;
  title(svg, "Chance of a complete penetration over plate thickness");
  const { sx, sy } = axes(svg, box, results.tRange, [0, 1], `plate thickness T (${lengthUnit()})`,
                          "chance of complete penetration");
  const rows = chance.rows;
  if (rows.length > 0) {
    const upper = rows.map((r) => `${sx(r.T).toFixed(1)},${sy(r.P_PEN_HI).toFixed(1)}`);
    const lower = rows.slice().reverse().map((r) => `${sx(r.T).toFixed(1)},${sy(r.P_PEN_LO).toFixed(1)}`);
    svg.append(svgElement("path", { d: `M${upper.join("L")}L${lower.join("L")}Z`, class: "prob-band",
      fill: "#5fa8d3", opacity: 0.35, stroke: "none" }));
    const d = rows.map((r, k) => `${k ? "L" : "M"}${sx(r.T).toFixed(1)},${sy(r.P_PEN).toFixed(1)}`).join("");
    svg.append(svgElement("path", { d, class: "prob-line", fill: "none", stroke: "#1b4965", "stroke-width": 2 }));
  }
  const row = results.shells[0].reply.row;
  if (chance.own.STATUS === "ok") {
    svg.append(svgElement("circle", { cx: sx(row.T), cy: sy(chance.own.P_PEN), r: 5, class: "case-point",
      fill: "#b02e41", stroke: "#fff", "stroke-width": 2 }));
  }
  const L = f.legend;
  svg.append(svgElement("path", { d: `M${L.x},${L.y}h20`, stroke: "#1b4965", "stroke-width": 2 }));
  svg.append(label(L.x + 26, L.y + 4, "chance"));
  svg.append(svgElement("rect", { x: L.x, y: L.y + L.row - 6, width: 20, height: 12, fill: "#5fa8d3", opacity: 0.35 }));
  svg.append(label(L.x + 26, L.y + L.row + 4, "95 % interval"));
  svg.append(svgElement("circle", { cx: L.x + 10, cy: L.y + 2 * L.row, r: 5, fill: "#b02e41", stroke: "#fff", "stroke-width": 2 }));
  svg.append(label(L.x + 26, L.y + 2 * L.row + 4, "the case"));
}

// The columns of the NBL chart's table: the figures, and what tells where
// the model's thresholds lie (the cap's fate, the edge effect, the mode).
const NBL_COLUMNS = ["T", "OB", "TN", "VTN", "STATUS", "CAPFATE", "EDGEUSED", "PENMODE", "ERROR"];
const ZONE_COLUMNS = ["T", "OB", "VERDICT", "STATUS", "ERROR"];

async function table(shell, columns, sweeps) {
  const base = Object.assign({}, shell.c);
  delete base.T;
  delete base.OB;
  const { status, reply } = await api("/api/table", { units: units(), entryUnits: shell.entryUnits, case: base, columns, sweeps });
  if (status !== 200) throw new Error(`${shellName(shell)}: ${reply.error.message}`);
  return reply;
}

async function loadCharts(results) {
  const tRange = thicknessRange(results.shells[0].reply);
  results.tRange = tRange;
  await Promise.all(results.shells.map(async (shell) => {
    const [nbl, zone] = await Promise.all([
      table(shell, NBL_COLUMNS, [{ column: "OB", from: CHART_OBLIQUITIES[0], to: CHART_OBLIQUITIES[CHART_OBLIQUITIES.length - 1], step: 15 },
        sweep("T", tRange[0], tRange[1], 81)]),
      table(shell, ZONE_COLUMNS, [{ column: "OB", from: 0, to: 80, step: 2 }, sweep("T", tRange[0], tRange[1], 61)]),
    ]);
    shell.tables = { nbl, zone };
  }));
}

function drawCharts() {
  if (!state.results || !state.results.shells[0].tables) return;
  drawNblChart(state.results);
  drawZoneChart(state.results);
  drawChance(state.results);
}

function lengthUnit() { return state.metric ? "mm" : "inches"; }
function velocityUnit() { return state.metric ? "m/s" : "ft/s"; }
function weightUnit() { return state.metric ? "kg" : "lb"; }

// A shell in a few words, by the figures of its row (the server's, to the
// model's precision): diameter, weight, cap, hood, windscreen, velocity.
function shellWords(shell) {
  const r = shell.reply.row;
  const lengthShort = state.metric ? "mm" : "in";
  const words = [`${r.D} ${lengthShort}`, `${r.WT} ${weightUnit()}`];
  if (r.CAPPCT > 0) words.push(`cap ${r.CAPPCT} % #${r.CAPNUM}`);
  if (r.HOODPCT > 0) words.push(`hood ${r.HOODPCT} %`);
  if (r.WSPCT > 0) words.push(`windscreen ${r.WSPCT} %`);
  words.push(`V ${r.V} ${velocityUnit()}`);
  return `${shell.number}: ${words.join(", ")}`;
}

// Where the model's thresholds lie between two points of a line, in words:
// the cap's fate changes, the edge effect starts or stops, the mode changes.
function thresholdNote(a, b) {
  const notes = [];
  if (a.CAPFATE !== b.CAPFATE) {
    if (b.CAPFATE === "shattered" || a.CAPFATE === "shattered") notes.push("cap shatters");
    else if (b.CAPFATE === "decapped" || a.CAPFATE === "decapped") notes.push("decapped");
    else notes.push("cap " + b.CAPFATE);
  }
  if ((a.EDGEUSED !== 0) !== (b.EDGEUSED !== 0)) notes.push("edge effect");
  if (a.PENMODE !== b.PENMODE) notes.push("change of mode");
  return notes.join(", ");
}

// A line's points cut into runs at each threshold: no segment across one.
function runsOf(points) {
  const runs = [];
  const breaks = [];
  let run = [];
  points.forEach((p, k) => {
    const note = k > 0 ? thresholdNote(points[k - 1], p) : "";
    if (note) {
      runs.push(run);
      breaks.push({ before: points[k - 1], after: p, note });
      run = [];
    }
    run.push(p);
  });
  runs.push(run);
  return { runs: runs.filter((r) => r.length > 0), breaks };
}

function drawNblChart(results) {
  const svg = $("nbl-chart");
  const shells = results.shells;
  const row = shells[0].reply.row;
  // On a narrow chart the obliquities take two columns of the legend.
  const narrowRows = Math.ceil(CHART_OBLIQUITIES.length / 2) + (shells.length > 1 ? shells.length : 0) + 3;
  const wideRows = CHART_OBLIQUITIES.length + (shells.length > 1 ? shells.length : 0) + 3;
  const f = frame(svg, (narrow) => (narrow ? narrowRows : wideRows));
  const box = f.box;
  let yHigh = 10;
  for (const s of shells) {
    const r = s.reply.row;
    yHigh = Math.max(yHigh, r.V * 1.6, (r.VTN === null ? 0 : r.TN) * 1.2);
  }
  title(svg, "True NBL over plate thickness");
  const { sx, sy } = axes(svg, box, results.tRange, [0, yHigh], `plate thickness T (${lengthUnit()})`, `true NBL (${velocityUnit()})`);
  const clip = svgElement("clipPath", { id: "nbl-clip" });
  clip.append(svgElement("rect", { x: box.left, y: box.top, width: box.width, height: box.height }));
  svg.append(clip);
  const plot = svgElement("g", { "clip-path": "url(#nbl-clip)" });
  svg.append(plot);
  const notes = svgElement("g", { class: "threshold-notes" });
  const placed = [];
  shells.forEach((shell, si) => {
    const defined = shell.tables.nbl.rows.filter((r) => r.STATUS === "ok" && r.VTN !== null);
    CHART_OBLIQUITIES.forEach((ob, i) => {
      const points = defined.filter((r) => Math.abs(r.OB - ob) < 1e-6);
      const { runs, breaks } = runsOf(points);
      for (const run of runs) {
        const d = run.map((r, k) => `${k ? "L" : "M"}${sx(r.T).toFixed(1)},${sy(r.TN).toFixed(1)}`).join("");
        const attrs = { d, class: "nbl-line", fill: "none", "stroke-width": 2, stroke: OBLIQUITY_COLOURS[i], "data-ob": ob, "data-shell": shell.number };
        if (SHELL_DASHES[si]) attrs["stroke-dasharray"] = SHELL_DASHES[si];
        plot.append(svgElement("path", attrs));
      }
      for (const b of breaks) thresholdMark(notes, placed, box, sx, sy, b, ob, shell.number);
    });
    const r = shell.reply.row;
    plot.append(svgElement("line", { x1: box.left, x2: box.left + box.width, y1: sy(r.V), y2: sy(r.V), class: "velocity-line",
      stroke: "#b02e41", "stroke-width": 1.5, "stroke-dasharray": si === 0 ? "6 4" : "2 4" }));
    if (r.VTN !== null) {
      plot.append(svgElement("circle", { cx: sx(r.T), cy: sy(r.TN), r: 5, class: "case-point", fill: "#b02e41", stroke: "#fff", "stroke-width": 2 }));
    }
  });
  svg.append(notes);

  // The legend, beside or under the plot.
  let k = 0;
  const L = f.legend;
  const colWidth = f.narrow ? Math.floor((f.width - 28) / 2) : 0;
  const at = (wide) => {
    // On a narrow chart the obliquities take two columns, the rest one.
    if (!f.narrow || wide) { const y = L.y + k * L.row; k++; return { x: L.x, y }; }
    const col = (at.n = (at.n || 0) + 1) - 1;
    const y = L.y + k * L.row;
    const x = L.x + (col % 2) * colWidth;
    if (col % 2 === 1) k++;
    return { x, y };
  };
  CHART_OBLIQUITIES.forEach((ob, i) => {
    const p = at(false);
    svg.append(svgElement("line", { x1: p.x, x2: p.x + 20, y1: p.y, y2: p.y, stroke: OBLIQUITY_COLOURS[i], "stroke-width": 3, class: "legend-line" }));
    svg.append(label(p.x + 26, p.y + 4, `OB ${ob}°`));
  });
  if (f.narrow && at.n % 2 === 1) k++;
  if (shells.length > 1) {
    shells.forEach((shell, si) => {
      const p = at(true);
      const attrs = { x1: p.x, x2: p.x + 20, y1: p.y, y2: p.y, stroke: INK, "stroke-width": 2, class: "legend-line" };
      if (SHELL_DASHES[si]) attrs["stroke-dasharray"] = SHELL_DASHES[si];
      svg.append(svgElement("line", attrs));
      svg.append(label(p.x + 26, p.y + 4, shellWords(shell), { class: "legend shell-legend" }));
    });
  }
  let p = at(true);
  svg.append(svgElement("line", { x1: p.x, x2: p.x + 20, y1: p.y, y2: p.y, stroke: "#b02e41", "stroke-width": 1.5, "stroke-dasharray": "6 4" }));
  svg.append(label(p.x + 26, p.y + 4, shells.length > 1 ? `striking velocity (${velocityUnit()})` : `V = ${row.V} ${velocityUnit()}`));
  p = at(true);
  svg.append(svgElement("circle", { cx: p.x + 10, cy: p.y, r: 5, fill: "#b02e41", stroke: "#fff", "stroke-width": 2 }));
  svg.append(label(p.x + 26, p.y + 4, "the case"));
  p = at(true);
  svg.append(svgElement("path", { d: `M${p.x + 10},${p.y - 6}v12`, stroke: "#555", "stroke-width": 1, "stroke-dasharray": "2 2" }));
  svg.append(label(p.x + 26, p.y + 4, "threshold: the line breaks"));
  $("nbl-figure").hidden = false;
}

// A threshold between two points: a short dotted mark at its thickness and a
// note, unless a note of the same words is already close by.
function thresholdMark(group, placed, box, sx, sy, b, ob, shell) {
  const x = (sx(b.before.T) + sx(b.after.T)) / 2;
  const y0 = sy(b.before.TN), y1 = sy(b.after.TN);
  const top = Math.max(box.top, Math.min(y0, y1) - 8);
  const bottom = Math.min(box.top + box.height, Math.max(y0, y1) + 8);
  group.append(svgElement("path", { d: `M${x.toFixed(1)},${top.toFixed(1)}V${bottom.toFixed(1)}`, class: "threshold",
    stroke: "#555", "stroke-width": 1, "stroke-dasharray": "2 2", "data-note": b.note, "data-ob": ob, "data-shell": shell,
    "data-t-before": b.before.T, "data-t-after": b.after.T }));
  const width = b.note.length * 6.2;
  let tx = Math.min(x + 4, box.left + box.width - width - 2);
  let ty = Math.max(box.top + 12, top - 2);
  const clash = placed.some((q) => Math.abs(q.x - tx) < Math.max(q.w, width) && Math.abs(q.y - ty) < 13);
  if (clash) return;
  placed.push({ x: tx, y: ty, w: width });
  group.append(label(tx, ty, b.note, { class: "legend threshold-note", fill: "#333" }));
}

function drawZoneChart(results) {
  const svg = $("zone-chart");
  const shells = results.shells;
  const first = shells[0];
  const row = first.reply.row;
  const rows = first.tables.zone.rows;
  const seen = new Set(rows.filter((r) => r.STATUS === "ok").map((r) => r.VERDICT));
  const f = frame(svg, seen.size + (shells.length > 1 ? shells.length : 0) + 1);
  const box = f.box;
  const tRange = results.tRange;
  title(svg, shells.length > 1 ? `Verdict zones, each shell at its striking velocity`
    : `Verdict zones at V = ${row.V} ${velocityUnit()}`);
  const { sx, sy } = axes(svg, box, tRange, [0, 80], `plate thickness T (${lengthUnit()})`, "obliquity OB (degrees)");
  const ts = [...new Set(rows.map((r) => r.T))].filter((t) => t !== null).sort((a, b) => a - b);
  const tStep = ts.length > 1 ? (ts[ts.length - 1] - ts[0]) / (ts.length - 1) : 1;
  const cellOf = (r) => ({
    x0: sx(Math.max(tRange[0], r.T - tStep / 2)), x1: sx(Math.min(tRange[1], r.T + tStep / 2)),
    y0: sy(Math.min(80, r.OB + 1)), y1: sy(Math.max(0, r.OB - 1)),
  });
  const cells = svgElement("g", { class: "zones" });
  for (const r of rows) {
    if (r.STATUS !== "ok") continue;
    const c = cellOf(r);
    cells.append(svgElement("rect", { x: c.x0.toFixed(2), y: c.y0.toFixed(2), width: (c.x1 - c.x0 + 0.4).toFixed(2),
      height: (c.y1 - c.y0 + 0.4).toFixed(2), fill: VERDICTS[r.VERDICT].colour, "data-verdict": r.VERDICT }));
  }
  svg.querySelector("rect.plot").after(cells);
  // The other shells: the edges between their zones.
  shells.slice(1).forEach((shell, i) => {
    const grid = new Map(shell.tables.zone.rows.filter((r) => r.STATUS === "ok").map((r) => [`${r.T}|${r.OB}`, r]));
    let d = "";
    for (const r of grid.values()) {
      const c = cellOf(r);
      const right = ts[ts.indexOf(r.T) + 1];
      const up = grid.get(`${r.T}|${Number((r.OB + 2).toPrecision(10))}`);
      const next = right === undefined ? undefined : grid.get(`${right}|${r.OB}`);
      if (next && next.VERDICT !== r.VERDICT) d += `M${c.x1.toFixed(1)},${c.y0.toFixed(1)}V${c.y1.toFixed(1)}`;
      if (up && up.VERDICT !== r.VERDICT) d += `M${c.x0.toFixed(1)},${c.y0.toFixed(1)}H${c.x1.toFixed(1)}`;
    }
    svg.append(svgElement("path", { d, fill: "none", stroke: "#000", "stroke-width": 2, "stroke-dasharray": SHELL_DASHES[i + 1],
      class: "zone-edges", "data-shell": shell.number }));
  });
  // The case: a cross at its thickness and obliquity.
  const cx = sx(row.T), cy = sy(row.OB);
  svg.append(svgElement("path", { d: `M${cx - 7},${cy}h14M${cx},${cy - 7}v14`, class: "case-cross", stroke: "#000", "stroke-width": 2.5, fill: "none" }));
  let i = 0;
  const L = f.legend;
  for (const [word, v] of Object.entries(VERDICTS)) {
    if (!seen.has(word)) continue;
    const y = L.y + i * L.row;
    svg.append(svgElement("rect", { x: L.x, y: y - 7, width: 14, height: 14, fill: v.colour, stroke: "#6b7385", class: "legend-box" }));
    svg.append(label(L.x + 20, y + 4, word));
    i++;
  }
  if (shells.length > 1) {
    shells.forEach((shell, si) => {
      const y = L.y + i * L.row;
      if (si === 0) {
        svg.append(svgElement("rect", { x: L.x, y: y - 7, width: 14, height: 14, fill: VERDICTS["no-penetration"].colour, stroke: "#6b7385" }));
      } else {
        svg.append(svgElement("line", { x1: L.x, x2: L.x + 20, y1: y, y2: y, stroke: "#000", "stroke-width": 2, "stroke-dasharray": SHELL_DASHES[si] }));
      }
      svg.append(label(L.x + 26, y + 4, shellWords(shell) + (si === 0 ? " (zones)" : " (edges)"), { class: "legend shell-legend" }));
      i++;
    });
  }
  const y = L.y + i * L.row;
  svg.append(svgElement("path", { d: `M${L.x + 3},${y}h14M${L.x + 10},${y - 7}v14`, stroke: "#000", "stroke-width": 2.5, fill: "none" }));
  svg.append(label(L.x + 26, y + 4, "the case"));
  $("zone-figure").hidden = false;
}

// ---- Start ---------------------------------------------------------------

async function start() {
  const { status, reply } = await api("/api/columns");
  if (status !== 200) {
    $("status").textContent = "The columns could not be loaded.";
    return;
  }
  state.columns = reply.inputs;
  for (const column of state.columns) state.byName[column.name] = column;
  const shared = caseFromUrl();
  state.metric = shared.metric;
  $("metric").checked = shared.metric;
  buildForm();
  buildProjectileChoice(reply.projectiles || []);
  fillForm(shared.c, shared.otherUnits);
  shared.vs.slice(0, MAX_SHELLS - 1).forEach((text, i) => { $("vs-" + (i + 2)).value = text; });
  $("case-form").addEventListener("submit", (e) => { e.preventDefault(); compute(); });
  $("metric").addEventListener("change", toggleUnits);
  $("reset").addEventListener("click", () => { fillForm({}, new Set()); scheduleAsk(); });
  $("save-report").addEventListener("click", () => {
    if (state.results) save(fileStem() + "-report.txt", "text/plain", reportsText(state.results));
  });
  for (const button of document.querySelectorAll("button[data-save]")) {
    button.addEventListener("click", () => saveChart(button.dataset.save, button.dataset.as)
      .catch((e) => showError(e.message)));
  }
  window.addEventListener("resize", () => {
    clearTimeout(state.resizeTimer);
    state.resizeTimer = setTimeout(drawCharts, 120);
  });
  $("status").textContent = "";
  if (shared.any) {
    compute();
  } else {
    updateAsked();
  }
  document.body.dataset.ready = "yes";
}

document.addEventListener("DOMContentLoaded", start);
