// The calculator's page: a form built from GET /api/columns, the report and
// row of POST /api/run, two charts from POST /api/table, and with a spread
// the chance of penetration and its chart over thickness. Every judgement,
// range and figure is the server's; the page only shows them.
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

const VERDICTS = {
  "no-penetration": { label: "No complete penetration", colour: "#8da9c4" },
  "base-first": { label: "Base-first penetration", colour: "#f2a541" },
  "nose-first": { label: "Nose-first penetration", colour: "#d1495b" },
  "above-maximum": { label: "True NBL above the maximum velocity", colour: "#3d405b" },
  "failed": { label: "Entry refused", colour: "#ffffff" },
};

const state = {
  columns: [],        // the input columns of /api/columns
  byName: {},
  metric: false,
  askTimer: 0,
  askSerial: 0,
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

// A number for a form field: at most 6 significant digits, no trailing zeros.
function shortNumber(v) {
  if (v === null || v === undefined) return "";
  return String(Number(Number(v).toPrecision(6)));
}

// ---- The form ------------------------------------------------------------

function unitOf(column) {
  return column.unit[units()] || "";
}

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

    let input;
    if (column.kind === "yesno") {
      input = document.createElement("input");
      input.type = "checkbox";
      field.classList.add("yesno");
    } else {
      input = document.createElement("input");
      input.type = "text";
      input.inputMode = "decimal";
      input.autocomplete = "off";
      input.spellcheck = false;
    }
    input.id = id;
    input.name = column.name;
    input.addEventListener("input", scheduleAsk);
    input.addEventListener("change", scheduleAsk);

    const unit = document.createElement("span");
    unit.className = "unit";
    const hint = document.createElement("span");
    hint.className = "hint";
    if (column.prompt) input.title = column.prompt.trim();

    const row = document.createElement("span");
    row.className = "entry";
    row.append(input, unit);
    field.append(label, row, hint);
    group.append(field);
  }
  showUnits();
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
    for (const [name, v] of [["D", p.D], ["WT", p.WT], ["V", p.muzzleVelocity]]) {
      inputOf(name).value = shortNumber(state.metric ? v * state.byName[name].unit.metricPerModel : v);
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

// Units, start-up values and legal entries of every field in the units shown.
function showUnits() {
  for (const column of state.columns) {
    const field = fieldOf(column.name);
    const input = inputOf(column.name);
    field.querySelector(".unit").textContent = column.kind === "yesno" ? "yes" : unitOf(column);
    const start = column.start[units()];
    const hint = field.querySelector(".hint");
    if (column.kind === "yesno") {
      hint.textContent = "start-up: " + (start ? "yes" : "no");
    } else {
      input.placeholder = shortNumber(start);
      const modelUnit = column.unit.imperial ? ` (${column.unit.imperial})` : "";
      hint.textContent = `start-up ${shortNumber(start)}; legal: ${column.legal}${modelUnit}`;
    }
  }
}

// The case of the form: the columns filled in (yes/no answers always).
function formCase() {
  const c = {};
  for (const column of state.columns) {
    const input = inputOf(column.name);
    if (column.kind === "yesno") {
      c[column.name] = input.checked;
    } else if (input.value.trim() !== "") {
      c[column.name] = input.value.trim();
    }
  }
  return c;
}

function fillForm(c) {
  for (const column of state.columns) {
    const input = inputOf(column.name);
    const v = c[column.name];
    if (column.kind === "yesno") {
      input.checked = v === true || v === "1" || v === "Y" || v === "y" || v === "true";
    } else {
      input.value = v === undefined || v === null ? "" : String(v);
    }
  }
}

// The metric toggle: the entries are shown in the other units (the model
// computes in inches, pounds and ft/s either way).
function toggleUnits() {
  const wasMetric = state.metric;
  state.metric = $("metric").checked;
  if (wasMetric === state.metric) return;
  for (const column of state.columns) {
    const input = inputOf(column.name);
    if (column.kind === "yesno" || input.value.trim() === "") continue;
    const v = Number(input.value);
    if (!Number.isFinite(v)) continue;
    const factor = column.unit.metricPerModel;
    input.value = shortNumber(state.metric ? v * factor : v / factor);
  }
  showUnits();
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
  const { status, reply } = await api("/api/run", { units: units(), case: formCase() });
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

// ---- The shared link -----------------------------------------------------

function caseQuery(c) {
  const q = new URLSearchParams();
  if (state.metric) q.set("units", "metric");
  for (const [name, value] of Object.entries(c)) {
    if (value === false) continue;
    q.set(name, value === true ? "Y" : value);
  }
  return q.toString();
}

function caseFromUrl() {
  const q = new URLSearchParams(location.search);
  const c = {};
  for (const column of state.columns) {
    if (q.has(column.name)) c[column.name] = q.get(column.name);
  }
  return { metric: q.get("units") === "metric", c, any: [...q.keys()].length > 0 };
}

// ---- Results -------------------------------------------------------------

function showError(message) {
  const box = $("error");
  box.textContent = message;
  box.hidden = false;
}

function showReport(reply) {
  const pre = $("report");
  pre.replaceChildren();
  let marked = false;
  const lines = reply.report.split("\n");
  lines.forEach((line, i) => {
    const end = i + 1 < lines.length ? "\n" : "";
    if (!marked && line.startsWith(">>**")) {
      const mark = document.createElement("mark");
      mark.className = "verdict-line verdict-" + reply.row.VERDICT;
      mark.textContent = line;
      pre.append(mark, end);
      marked = true;
    } else {
      pre.append(line + end);
    }
  });
  pre.hidden = false;

  const verdict = $("verdict");
  const v = VERDICTS[reply.row.VERDICT];
  verdict.className = "verdict verdict-" + reply.row.VERDICT;
  const row = reply.row;
  const velocity = state.metric ? "m/s" : "ft/s";
  verdict.textContent = `${v ? v.label : row.VERDICT} — true NBL ${row.TN} ${velocity}, ` +
    `striking velocity ${row.V} ${velocity}` + (row.VTN === null ? "" : `, V/TN ${row.VTN}`);
  verdict.hidden = false;
}

async function compute() {
  const c = formCase();
  const query = caseQuery(c);
  history.replaceState(null, "", query ? "?" + query : location.pathname);
  $("share").href = location.href;
  $("status").textContent = "Computing…";
  $("error").hidden = true;
  const { status, reply } = await api("/api/run", { units: units(), case: c });
  const warnings = $("warnings");
  warnings.textContent = status === 200 ? (reply.warnings || []).map((w) => "Warning: " + w).join("\n") : "";
  warnings.hidden = warnings.textContent === "";
  if (status !== 200) {
    if (reply.asked) showAsked(reply.asked, reply.askedThrough);
    $("status").textContent = "";
    showError(reply.error ? reply.error.message : "the server answered " + status);
    $("report").hidden = true;
    $("verdict").hidden = true;
    return;
  }
  showAsked(reply.asked);
  showReport(reply);
  $("status").textContent = "";
  drawCharts(c, reply).catch((e) => showError("charts: " + e.message));
}

// ---- Charts --------------------------------------------------------------

function svgElement(name, attributes, text) {
  const e = document.createElementNS(SVG, name);
  for (const [k, v] of Object.entries(attributes || {})) e.setAttribute(k, v);
  if (text !== undefined) e.textContent = text;
  return e;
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

// Axes in a plot area; returns the scales.
function axes(svg, box, x, y, xLabel, yLabel) {
  const sx = (v) => box.left + (v - x[0]) / (x[1] - x[0]) * box.width;
  const sy = (v) => box.top + box.height - (v - y[0]) / (y[1] - y[0]) * box.height;
  svg.append(svgElement("rect", { x: box.left, y: box.top, width: box.width, height: box.height, class: "plot" }));
  for (const t of ticks(x[0], x[1], 8)) {
    svg.append(svgElement("line", { x1: sx(t), x2: sx(t), y1: box.top + box.height, y2: box.top + box.height + 5, class: "tick" }));
    svg.append(svgElement("text", { x: sx(t), y: box.top + box.height + 18, class: "tick-label", "text-anchor": "middle" }, String(t)));
  }
  for (const t of ticks(y[0], y[1], 6)) {
    svg.append(svgElement("line", { x1: box.left - 5, x2: box.left, y1: sy(t), y2: sy(t), class: "tick" }));
    svg.append(svgElement("text", { x: box.left - 8, y: sy(t) + 4, class: "tick-label", "text-anchor": "end" }, String(t)));
  }
  svg.append(svgElement("text", { x: box.left + box.width / 2, y: box.top + box.height + 36, class: "axis-label", "text-anchor": "middle" }, xLabel));
  svg.append(svgElement("text", { x: 14, y: box.top + box.height / 2, class: "axis-label", "text-anchor": "middle",
    transform: `rotate(-90 14 ${box.top + box.height / 2})` }, yLabel));
  return { sx, sy };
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

async function drawChance(c, reply, tRange) {
  const spread = spreadOf();
  $("chance").hidden = true;
  $("prob-figure").hidden = true;
  if (spread === null) return;
  const base = Object.assign({}, c);
  delete base.T;
  const columns = ["T", "P_PEN", "P_PEN_LO", "P_PEN_HI", "SAMPLES", "REFUSED", "STATUS", "ERROR"];
  const [one, curve] = await Promise.all([
    api("/api/table", { units: units(), case: c, columns, ...spread }),
    api("/api/table", { units: units(), case: base, columns, ...spread,
      samples: Math.min(spread.samples, 2000), sweeps: [sweep("T", tRange[0], tRange[1], 41)] }),
  ]);
  if (one.status !== 200) throw new Error(one.reply.error.message);
  if (curve.status !== 200) throw new Error(curve.reply.error.message);
  const row = one.reply.rows[0];
  const chance = $("chance");
  chance.textContent = row.STATUS === "ok"
    ? `Chance of a complete penetration: ${percent(row.P_PEN)} (95 %: ${percent(row.P_PEN_LO)} to ` +
      `${percent(row.P_PEN_HI)}; ${row.SAMPLES} samples, ${row.REFUSED} refused)`
    : `Spread: ${row.ERROR}`;
  chance.hidden = false;
  drawChanceChart(reply, curve.reply.rows.filter((r) => r.STATUS === "ok" && r.SAMPLES > 0),
                  tRange, row);
}

function drawChanceChart(reply, rows, tRange, own) {
  const svg = $("prob-chart");
  svg.replaceChildren();
  const box = { left: 70, top: 16, width: 470, height: 300 };
  const { sx, sy } = axes(svg, box, tRange, [0, 1], `plate thickness T (${lengthUnit()})`,
                          "chance of complete penetration");
  if (rows.length > 0) {
    const upper = rows.map((r) => `${sx(r.T).toFixed(1)},${sy(r.P_PEN_HI).toFixed(1)}`);
    const lower = rows.slice().reverse().map((r) => `${sx(r.T).toFixed(1)},${sy(r.P_PEN_LO).toFixed(1)}`);
    svg.append(svgElement("path", { d: `M${upper.join("L")}L${lower.join("L")}Z`, class: "prob-band" }));
    const d = rows.map((r, k) => `${k ? "L" : "M"}${sx(r.T).toFixed(1)},${sy(r.P_PEN).toFixed(1)}`).join("");
    svg.append(svgElement("path", { d, class: "prob-line" }));
  }
  if (own.STATUS === "ok") {
    svg.append(svgElement("circle", { cx: sx(reply.row.T), cy: sy(own.P_PEN), r: 5, class: "case-point" }));
  }
  $("prob-figure").hidden = false;
}

async function drawCharts(c, reply) {
  const [tLow, tHigh] = thicknessRange(reply);
  const base = Object.assign({}, c);
  delete base.T;
  delete base.OB;
  const [lines, zones] = await Promise.all([
    api("/api/table", {
      units: units(), case: base, columns: ["T", "OB", "TN", "VTN", "STATUS"],
      sweeps: [{ column: "OB", from: CHART_OBLIQUITIES[0], to: CHART_OBLIQUITIES[CHART_OBLIQUITIES.length - 1], step: 15 },
        sweep("T", tLow, tHigh, 81)],
    }),
    api("/api/table", {
      units: units(), case: base, columns: ["T", "OB", "VERDICT", "STATUS"],
      sweeps: [{ column: "OB", from: 0, to: 80, step: 2 }, sweep("T", tLow, tHigh, 61)],
    }),
  ]);
  if (lines.status !== 200) throw new Error(lines.reply.error.message);
  if (zones.status !== 200) throw new Error(zones.reply.error.message);
  drawNblChart(reply, lines.reply.rows, [tLow, tHigh]);
  drawZoneChart(reply, zones.reply.rows, [tLow, tHigh]);
  await drawChance(c, reply, [tLow, tHigh]);
}

function lengthUnit() { return state.metric ? "mm" : "inches"; }
function velocityUnit() { return state.metric ? "m/s" : "ft/s"; }

function drawNblChart(reply, rows, tRange) {
  const svg = $("nbl-chart");
  svg.replaceChildren();
  const row = reply.row;
  const defined = rows.filter((r) => r.STATUS === "ok" && r.VTN !== null);
  const yHigh = Math.max(row.V * 1.6, (row.VTN === null ? 0 : row.TN) * 1.2, 10);
  const box = { left: 70, top: 16, width: 470, height: 300 };
  const { sx, sy } = axes(svg, box, tRange, [0, yHigh], `plate thickness T (${lengthUnit()})`, `true NBL (${velocityUnit()})`);
  const clip = svgElement("clipPath", { id: "nbl-clip" });
  clip.append(svgElement("rect", { x: box.left, y: box.top, width: box.width, height: box.height }));
  svg.append(clip);
  const plot = svgElement("g", { "clip-path": "url(#nbl-clip)" });
  svg.append(plot);
  const palette = ["#1b4965", "#5fa8d3", "#2a9d8f", "#e9c46a", "#f4a261", "#e76f51"];
  CHART_OBLIQUITIES.forEach((ob, i) => {
    const points = defined.filter((r) => Math.abs(r.OB - ob) < 1e-6);
    if (points.length === 0) return;
    const d = points.map((r, k) => `${k ? "L" : "M"}${sx(r.T).toFixed(1)},${sy(r.TN).toFixed(1)}`).join("");
    plot.append(svgElement("path", { d, class: "nbl-line", stroke: palette[i % palette.length], "data-ob": ob }));
    svg.append(svgElement("line", { x1: box.left + box.width + 12, x2: box.left + box.width + 32,
      y1: box.top + 14 + i * 18, y2: box.top + 14 + i * 18, stroke: palette[i % palette.length], class: "legend-line" }));
    svg.append(svgElement("text", { x: box.left + box.width + 38, y: box.top + 18 + i * 18, class: "legend" }, `OB ${ob}°`));
  });
  plot.append(svgElement("line", { x1: box.left, x2: box.left + box.width, y1: sy(row.V), y2: sy(row.V), class: "velocity-line" }));
  plot.append(svgElement("text", { x: box.left + 6, y: sy(row.V) - 5, class: "legend" }, `V = ${row.V} ${velocityUnit()}`));
  if (row.VTN !== null) {
    plot.append(svgElement("circle", { cx: sx(row.T), cy: sy(row.TN), r: 5, class: "case-point" }));
  }
  $("nbl-figure").hidden = false;
}

function drawZoneChart(reply, rows, tRange) {
  const svg = $("zone-chart");
  svg.replaceChildren();
  const row = reply.row;
  const box = { left: 70, top: 16, width: 470, height: 300 };
  const { sx, sy } = axes(svg, box, tRange, [0, 80], `plate thickness T (${lengthUnit()})`, "obliquity OB (degrees)");
  const ts = [...new Set(rows.map((r) => r.T))].filter((t) => t !== null).sort((a, b) => a - b);
  const tStep = ts.length > 1 ? (ts[ts.length - 1] - ts[0]) / (ts.length - 1) : 1;
  const cells = svgElement("g", { class: "zones" });
  const seen = new Set();
  for (const r of rows) {
    if (r.STATUS !== "ok") continue;
    seen.add(r.VERDICT);
    const x0 = sx(Math.max(tRange[0], r.T - tStep / 2));
    const x1 = sx(Math.min(tRange[1], r.T + tStep / 2));
    const y0 = sy(Math.min(80, r.OB + 1));
    const y1 = sy(Math.max(0, r.OB - 1));
    cells.append(svgElement("rect", { x: x0.toFixed(2), y: y0.toFixed(2), width: (x1 - x0 + 0.4).toFixed(2),
      height: (y1 - y0 + 0.4).toFixed(2), fill: VERDICTS[r.VERDICT].colour, "data-verdict": r.VERDICT }));
  }
  svg.insertBefore(cells, svg.children[1]);
  // The case: a cross at its thickness and obliquity.
  const cx = sx(row.T), cy = sy(row.OB);
  svg.append(svgElement("path", { d: `M${cx - 7},${cy}h14M${cx},${cy - 7}v14`, class: "case-cross" }));
  let i = 0;
  for (const [word, v] of Object.entries(VERDICTS)) {
    if (!seen.has(word)) continue;
    svg.append(svgElement("rect", { x: box.left + box.width + 12, y: box.top + 4 + i * 20, width: 14, height: 14, fill: v.colour, class: "legend-box" }));
    svg.append(svgElement("text", { x: box.left + box.width + 32, y: box.top + 15 + i * 20, class: "legend" }, word));
    i++;
  }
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
  fillForm(shared.c);
  $("case-form").addEventListener("submit", (e) => { e.preventDefault(); compute(); });
  $("metric").addEventListener("change", toggleUnits);
  $("reset").addEventListener("click", () => { fillForm({}); scheduleAsk(); });
  $("status").textContent = "";
  if (shared.any) {
    compute();
  } else {
    updateAsked();
  }
  document.body.dataset.ready = "yes";
}

document.addEventListener("DOMContentLoaded", start);
