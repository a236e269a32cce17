// The viewer of one navigation graph. The page carries the graph as JSON (see
// draw/viewer_data.h for its keys) and draws it on one canvas, from above or
// in a 3D view that turns around the graph's middle. Nothing is fetched: the
// page must open from disk on a machine without network.
"use strict";
(function () {
  const started = performance.now();
  const data = JSON.parse(document.getElementById("graph").textContent);

  // --- the graph --------------------------------------------------------
  const CAMP = 0x08, CROUCH = 0x04, KEEP_PAIR = 0x20;
  const finite = (v) => typeof v === "number" && isFinite(v);

  const nodes = data.nodes.map((a, i) => {
    const links = [];
    for (let k = 0; k + 2 < a[8].length; k += 3) {
      links.push({ to: a[8][k], flags: a[8][k + 1], distance: a[8][k + 2] });
    }
    return {
      index: i, x: a[0], y: a[1], z: a[2], flags: a[3], radius: a[4], number: a[5],
      floor: a[6], cutOff: a[7] === 1, links: links, camp: a[9],
      drawn: finite(a[0]) && finite(a[1]) && finite(a[2]),
    };
  });
  const floors = data.floors.map((f, i) => ({ index: i, low: f[0], high: f[1], shown: true, count: 0 }));
  nodes.forEach((n) => { if (floors[n.floor]) floors[n.floor].count++; });

  const linksBack = (from, to) => nodes[to].links.some((l) => l.to === from);
  const reachable = (from, to) => to >= 0 && to < nodes.length && to !== from;

  // Every link drawn once: a two-way pair as one line, a one-way link as an
  // arrow from the node that holds it.
  const edges = [];
  nodes.forEach((n) => {
    n.links.forEach((l) => {
      if (!reachable(n.index, l.to)) return;
      const twoWay = linksBack(n.index, l.to);
      if (twoWay && l.to < n.index) return;
      edges.push({ a: n.index, b: l.to, twoWay: twoWay });
    });
  });
  const brokenLink = (n) => n.links.some((l) => !reachable(n.index, l.to));

  const changes = data.changes;
  const removedLinks = [];
  const repairedLinks = [];
  const deletedNodes = [];
  if (changes) {
    for (let k = 0; k + 1 < changes.removedLinks.length; k += 2) {
      const a = changes.removedLinks[k], b = changes.removedLinks[k + 1];
      if (a >= 0 && a < nodes.length && b >= 0 && b < nodes.length) removedLinks.push({ a: a, b: b });
    }
    // Pairs of a node and the target its cleared link had (out of the
    // graph, or the node itself).
    const cleared = changes.repairedLinks || [];
    for (let k = 0; k + 1 < cleared.length; k += 2) {
      const a = cleared[k];
      if (a >= 0 && a < nodes.length) repairedLinks.push({ a: a, target: cleared[k + 1] });
    }
    changes.deletedNodes.forEach((d) => {
      if (finite(d[1]) && finite(d[2]) && finite(d[3])) {
        deletedNodes.push({ index: d[0], x: d[1], y: d[2], z: d[3], floor: floorOfHeight(d[3]) });
      }
    });
  }

  // A deleted node has no floor of its own: it joins the floor whose
  // heights it lies nearest to.
  function floorOfHeight(z) {
    let best = 0, bestGap = Infinity;
    floors.forEach((f, i) => {
      const gap = z < f.low ? f.low - z : z > f.high ? z - f.high : 0;
      if (gap < bestGap) { best = i; bestGap = gap; }
    });
    return best;
  }

  // The extent of the drawn nodes, for fitting the view and the shades.
  const box = { x0: Infinity, x1: -Infinity, y0: Infinity, y1: -Infinity, z0: Infinity, z1: -Infinity };
  const include = (p) => {
    box.x0 = Math.min(box.x0, p.x); box.x1 = Math.max(box.x1, p.x);
    box.y0 = Math.min(box.y0, p.y); box.y1 = Math.max(box.y1, p.y);
    box.z0 = Math.min(box.z0, p.z); box.z1 = Math.max(box.z1, p.z);
  };
  nodes.forEach((n) => { if (n.drawn) include(n); });
  deletedNodes.forEach(include);
  if (box.x0 > box.x1) Object.assign(box, { x0: 0, x1: 1, y0: 0, y1: 1, z0: 0, z1: 0 });
  const middle = { x: (box.x0 + box.x1) / 2, y: (box.y0 + box.y1) / 2, z: (box.z0 + box.z1) / 2 };
  // Coordinates too large for doubles to subtract safely still give a
  // finite span, so that the view stays usable.
  const span = Math.min(Math.max(box.x1 - box.x0, box.y1 - box.y0, box.z1 - box.z0, 1), 1e30);
  // A level is much wider than it is high: the 3D view stretches heights so
  // that floors over each other stand apart, by a whole factor it shows.
  const heightScale = box.z1 > box.z0 ? Math.max(1, Math.min(10, Math.round((0.2 * span) / (box.z1 - box.z0)))) : 1;

  // --- looks (the same colours as the SVG pictures) ---------------------
  const SHADES = {
    n: ["#2b4c6f", "#3f6f9f", "#6a9bcc", "#a7c8e8"],
    c: ["#2d6a2f", "#43924a", "#6fbf73", "#a9dcab"],
    p: ["#6a3d8f", "#8a5cb8", "#ad86d6", "#d2b9ec"],
    k: ["#8a6100", "#b58300", "#dba72a", "#f0cf75"],
  };
  const CUT_OFF = "#e0201b", TWO_WAY = "#5c6670", ONE_WAY = "#1f5fbf";
  // The changes of a conversion, in the colours of the SVG picture's legend.
  const THINNED = "#f08c00", DELETED = "#111111", REPAIRED = "#0c8599";
  const SELECTED = "#e64980";
  const kind = (flags) => (flags & CAMP ? "p" : flags & CROUCH ? "c" : flags & KEEP_PAIR ? "k" : "n");
  const level = (z) => {
    if (!(box.z1 > box.z0)) return 0;
    return Math.max(0, Math.min(3, Math.floor(((z - box.z0) / (box.z1 - box.z0)) * 4)));
  };
  nodes.forEach((n) => { n.fill = n.cutOff ? CUT_OFF : SHADES[kind(n.flags)][n.drawn ? level(n.z) : 0]; });

  // --- the view -----------------------------------------------------------
  const canvas = document.getElementById("view");
  const context = canvas.getContext("2d");
  const view = {
    mode: "top",
    // Top view: the world point at the canvas centre, and pixels per unit.
    centre: { x: middle.x, y: middle.y },
    scale: 1,
    // 3D view: turn around the vertical axis, tilt above the horizon, and
    // the distance of the eye in graph spans.
    yaw: -0.6, pitch: 0.65, distance: 2.2, zoom: 1,
    target: { x: middle.x, y: middle.y, z: middle.z },
    showChanges: true,
    selected: -1,
  };
  let width = 0, height = 0;
  // Where each node was last drawn, in canvas pixels (CSS), and its radius.
  const screen = nodes.map(() => ({ x: NaN, y: NaN, r: 0, depth: 0 }));

  const shown = (n) => n.drawn && floors[n.floor] !== undefined && floors[n.floor].shown;

  function fit() {
    view.centre = { x: middle.x, y: middle.y };
    view.target = { x: middle.x, y: middle.y, z: middle.z };
    view.scale = Math.min(width / Math.max(box.x1 - box.x0, 1), height / Math.max(box.y1 - box.y0, 1)) * 0.92;
    if (!isFinite(view.scale) || view.scale <= 0) view.scale = 1;
    view.zoom = 1;
  }

  // World point to canvas pixels for the current mode; depth grows away
  // from the eye.
  function project(p, out) {
    if (view.mode === "top") {
      out.x = width / 2 + (p.x - view.centre.x) * view.scale;
      out.y = height / 2 - (p.y - view.centre.y) * view.scale;
      out.depth = -p.z;
      out.f = view.scale;
      return out;
    }
    const dx = p.x - view.target.x, dy = p.y - view.target.y, dz = (p.z - view.target.z) * heightScale;
    const cy = Math.cos(view.yaw), sy = Math.sin(view.yaw);
    const x1 = dx * cy - dy * sy;
    const y1 = dx * sy + dy * cy;
    const cp = Math.cos(view.pitch), sp = Math.sin(view.pitch);
    const up = dz * cp + y1 * sp;
    const depth = y1 * cp - dz * sp;
    const eye = view.distance * span;
    const f = (eye / Math.max(eye + depth, eye * 0.05)) * (Math.min(width, height) / span) * 0.9 * view.zoom;
    out.x = width / 2 + x1 * f;
    out.y = height / 2 - up * f;
    out.depth = depth;
    out.f = f;
    return out;
  }

  function resize() {
    const ratio = window.devicePixelRatio || 1;
    const rect = canvas.getBoundingClientRect();
    const firstTime = width === 0;
    width = Math.max(rect.width, 1);
    height = Math.max(rect.height, 1);
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    if (firstTime) fit();
  }

  // --- drawing --------------------------------------------------------------
  let pending = false;
  function redraw() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => { pending = false; draw(); });
  }

  function draw() {
    context.fillStyle = "#fff";
    context.fillRect(0, 0, width, height);
    nodes.forEach((n, i) => {
      const s = screen[i];
      if (!n.drawn) { s.x = s.y = NaN; return; }
      project(n, s);
      s.r = Math.max(n.radius > 0 && isFinite(n.radius) ? n.radius * s.f : 0, 3);
      s.r = Math.min(s.r, 40);
    });
    // Discs first and lines over them: at 2048 nodes the discs of a room
    // touch, and the links inside it would be hidden under them.
    drawNodes();
    drawEdges();
    if (view.showChanges) drawRemovedLinks();
    if (view.showChanges) drawDeletedNodes();
    if (view.showChanges) drawRepairedLinks();
    drawSelection();
  }

  function edgeShown(e) { return shown(nodes[e.a]) && shown(nodes[e.b]); }

  function drawEdges() {
    context.lineWidth = 1.2;
    context.setLineDash([]);
    context.strokeStyle = TWO_WAY;
    context.beginPath();
    edges.forEach((e) => {
      if (!e.twoWay || !edgeShown(e)) return;
      context.moveTo(screen[e.a].x, screen[e.a].y);
      context.lineTo(screen[e.b].x, screen[e.b].y);
    });
    context.stroke();
    context.strokeStyle = ONE_WAY;
    context.fillStyle = ONE_WAY;
    const heads = new Path2D();
    context.beginPath();
    edges.forEach((e) => {
      if (e.twoWay || !edgeShown(e)) return;
      const a = screen[e.a], b = screen[e.b];
      context.moveTo(a.x, a.y);
      context.lineTo(b.x, b.y);
      arrowhead(heads, a, b);
    });
    context.stroke();
    context.fill(heads);
  }

  // A small head where the one-way link meets its target's disc.
  function arrowhead(path, a, b) {
    const dx = b.x - a.x, dy = b.y - a.y, length = Math.hypot(dx, dy);
    if (length < 1) return;
    const ux = dx / length, uy = dy / length;
    const tipX = b.x - ux * b.r, tipY = b.y - uy * b.r;
    path.moveTo(tipX, tipY);
    path.lineTo(tipX - ux * 8 - uy * 3.5, tipY - uy * 8 + ux * 3.5);
    path.lineTo(tipX - ux * 8 + uy * 3.5, tipY - uy * 8 - ux * 3.5);
    path.closePath();
  }

  // A cleared link led nowhere: a short stub from its node with a bar at its
  // end, as the SVG picture draws it.
  function drawRepairedLinks() {
    context.strokeStyle = REPAIRED;
    context.lineWidth = 2;
    context.beginPath();
    repairedLinks.forEach((e) => {
      const n = nodes[e.a];
      if (!shown(n)) return;
      const s = screen[e.a];
      const x = s.x + s.r + 10, y = s.y - s.r - 10;
      context.moveTo(s.x, s.y);
      context.lineTo(x, y);
      context.moveTo(x - 4, y - 4);
      context.lineTo(x + 4, y + 4);
    });
    context.stroke();
  }

  function drawRemovedLinks() {
    context.strokeStyle = THINNED;
    context.lineWidth = 1.2;
    context.setLineDash([6, 4]);
    context.beginPath();
    removedLinks.forEach((e) => {
      if (!edgeShown(e)) return;
      context.moveTo(screen[e.a].x, screen[e.a].y);
      context.lineTo(screen[e.b].x, screen[e.b].y);
    });
    context.stroke();
    context.setLineDash([]);
  }

  // Far nodes first, so that near ones (higher ones from above) cover them.
  function drawNodes() {
    const order = [];
    nodes.forEach((n, i) => { if (shown(n)) order.push(i); });
    order.sort((a, b) => screen[b].depth - screen[a].depth);
    context.lineWidth = 0.5;
    context.strokeStyle = "#222";
    order.forEach((i) => {
      const n = nodes[i], s = screen[i];
      context.beginPath();
      context.arc(s.x, s.y, s.r, 0, 2 * Math.PI);
      context.fillStyle = n.fill;
      context.fill();
      context.stroke();
      if (brokenLink(n)) {
        context.strokeStyle = CUT_OFF;
        context.lineWidth = 2;
        context.beginPath();
        context.arc(s.x, s.y, s.r + 2.5, 0, 2 * Math.PI);
        context.stroke();
        context.lineWidth = 0.5;
        context.strokeStyle = "#222";
      }
      if (n.flags & CAMP && view.mode === "top") campTicks(n, s);
    });
  }

  // The yaw of each camp angle, counted from the x axis towards y.
  function campTicks(n, s) {
    context.beginPath();
    [n.camp[1], n.camp[4]].forEach((yaw) => {
      if (!finite(yaw)) return;
      const ux = Math.cos((yaw * Math.PI) / 180), uy = -Math.sin((yaw * Math.PI) / 180);
      context.moveTo(s.x + ux * s.r, s.y + uy * s.r);
      context.lineTo(s.x + ux * (s.r + 8), s.y + uy * (s.r + 8));
    });
    context.lineWidth = 1.5;
    context.strokeStyle = "#111";
    context.stroke();
    context.lineWidth = 0.5;
    context.strokeStyle = "#222";
  }

  function drawDeletedNodes() {
    context.strokeStyle = DELETED;
    context.lineWidth = 2;
    context.beginPath();
    deletedNodes.forEach((d) => {
      d.screen = null;
      if (!floors[d.floor] || !floors[d.floor].shown) return;
      const s = (d.screen = project(d, {}));
      context.moveTo(s.x - 5, s.y - 5); context.lineTo(s.x + 5, s.y + 5);
      context.moveTo(s.x - 5, s.y + 5); context.lineTo(s.x + 5, s.y - 5);
    });
    context.stroke();
  }

  // The chosen node ringed, its links thick, the nodes it links to ringed.
  function drawSelection() {
    if (view.selected < 0 || !shown(nodes[view.selected])) return;
    const n = nodes[view.selected], s = screen[view.selected];
    context.strokeStyle = SELECTED;
    context.lineWidth = 3;
    context.beginPath();
    n.links.forEach((l) => {
      if (!reachable(n.index, l.to) || !nodes[l.to].drawn) return;
      context.moveTo(s.x, s.y);
      context.lineTo(screen[l.to].x, screen[l.to].y);
    });
    nodes.forEach((m, i) => {
      if (i !== n.index && m.drawn && m.links.some((l) => l.to === n.index)) {
        context.moveTo(s.x, s.y);
        context.lineTo(screen[i].x, screen[i].y);
      }
    });
    context.stroke();
    context.beginPath();
    context.arc(s.x, s.y, s.r + 4, 0, 2 * Math.PI);
    context.stroke();
  }

  // --- finding what is under the pointer --------------------------------
  function nodeAt(x, y) {
    let best = -1, bestDepth = Infinity;
    nodes.forEach((n, i) => {
      if (!shown(n)) return;
      const s = screen[i];
      const reach = Math.max(s.r, 5);
      if ((s.x - x) ** 2 + (s.y - y) ** 2 > reach * reach) return;
      // The nearest to the eye is the one on top.
      if (best < 0 || s.depth < bestDepth) { best = i; bestDepth = s.depth; }
    });
    return best;
  }

  const number = (v) => (finite(v) ? String(Math.round(v * 10) / 10) : "not finite");
  const position = (n) => "(" + number(n.x) + ", " + number(n.y) + ", " + number(n.z) + ")";
  const flagWords = (flags) => {
    const words = [];
    if (flags & CROUCH) words.push("crouch");
    if (flags & CAMP) words.push("camp");
    if (flags & KEEP_PAIR) words.push("keep-pair");
    return (flags === 0 ? "0" : "0x" + (flags >>> 0).toString(16)) + (words.length ? " " + words.join(" ") : "");
  };

  // A deleted node under the pointer, by its cross.
  function deletedAt(x, y) {
    if (!view.showChanges) return null;
    return deletedNodes.find((d) => d.screen && Math.abs(d.screen.x - x) <= 6 && Math.abs(d.screen.y - y) <= 6) || null;
  }

  const tip = document.getElementById("tip");
  function showTip(i, x, y) {
    const deleted = i < 0 ? deletedAt(x, y) : null;
    if (i < 0 && !deleted) { tip.hidden = true; return; }
    tip.textContent = deleted
      ? "deleted node " + deleted.index + " (its number before the repair) at " + position(deleted)
      : "node " + i + " at " + position(nodes[i]) + ", floor " + (nodes[i].floor + 1);
    tip.hidden = false;
    tip.style.left = Math.min(x + 14, width - tip.offsetWidth - 4) + "px";
    tip.style.top = Math.max(y - 28, 2) + "px";
  }

  // --- the record of the chosen node -------------------------------------
  const record = document.getElementById("record");
  function select(i) {
    view.selected = i;
    if (i < 0) { record.hidden = true; redraw(); return; }
    const n = nodes[i];
    const rows = [
      ["number", String(n.number)],
      ["position", position(n)],
      ["radius", number(n.radius)],
      ["flags", flagWords(n.flags)],
      ["floor", (n.floor + 1) + (floors[n.floor] ? " (heights " + number(floors[n.floor].low) + " to " + number(floors[n.floor].high) + ")" : "")],
    ];
    if (n.flags & CAMP) rows.push(["camp start", n.camp.slice(0, 3).map(number).join(", ")], ["camp end", n.camp.slice(3).map(number).join(", ")]);
    if (n.cutOff) rows.push(["cut off", "a bot cannot walk between it and node 0 both ways"]);
    record.replaceChildren();
    const close = document.createElement("button");
    close.className = "close";
    close.type = "button";
    close.textContent = "\u00d7";
    close.title = "close";
    close.onclick = () => select(-1);
    const title = document.createElement("h2");
    title.textContent = "Node " + i;
    const table = document.createElement("table");
    rows.forEach((r) => addRow(table, r[0], document.createTextNode(r[1])));
    const linkList = document.createElement("span");
    n.links.forEach((l, k) => {
      if (k > 0) linkList.append(", ");
      const words = " (" + (l.to === i ? "itself" : !reachable(i, l.to) ? "missing" : linksBack(i, l.to) ? "two-way" : "one-way") +
        ", distance " + l.distance + (l.flags ? ", flags 0x" + (l.flags >>> 0).toString(16) : "") + ")";
      if (reachable(i, l.to)) {
        const a = document.createElement("a");
        a.textContent = String(l.to);
        a.onclick = () => { select(l.to); centreOn(l.to); };
        linkList.append(a, words);
      } else {
        linkList.append(String(l.to) + words);
      }
    });
    if (n.links.length === 0) linkList.append("none");
    addRow(table, "links", linkList);
    record.append(close, title, table);
    record.hidden = false;
    redraw();
  }

  function addRow(table, name, content) {
    const row = table.insertRow();
    row.insertCell().textContent = name;
    row.insertCell().append(content);
  }

  function centreOn(i) {
    const n = nodes[i];
    if (!n.drawn) return;
    view.centre = { x: n.x, y: n.y };
    view.target = { x: n.x, y: n.y, z: n.z };
    if (!floors[n.floor].shown) setFloorShown(n.floor, true);
    redraw();
  }

  // --- controls -------------------------------------------------------------
  document.getElementById("file").textContent = data.file || "graph";
  document.title = (data.file || "graph") + " \u2013 nodix viewer";
  document.getElementById("facts").textContent =
    (data.author ? "by " + data.author + ", " : "") + nodes.length + " nodes, " + edges.length + " links, x " +
    number(box.x0) + " to " + number(box.x1) + ", y " + number(box.y0) + " to " + number(box.y1) +
    ", height " + number(box.z0) + " to " + number(box.z1);

  const floorBoxes = [];
  const floorList = document.getElementById("floors");
  floors.forEach((f, i) => {
    const label = document.createElement("label");
    const toggle = document.createElement("input");
    toggle.type = "checkbox";
    toggle.checked = true;
    toggle.id = "floor-" + i;
    toggle.onchange = () => setFloorShown(i, toggle.checked);
    label.append(toggle, " floor " + (i + 1) + " (" + number(f.low) + " to " + number(f.high) + ", " + f.count + " nodes)");
    floorList.append(label);
    floorBoxes.push(toggle);
  });
  function setFloorShown(i, on) {
    floors[i].shown = on;
    floorBoxes[i].checked = on;
    redraw();
  }

  if (changes) {
    const toggle = document.getElementById("changes-toggle");
    toggle.hidden = false;
    toggle.append(" (" + removedLinks.length + " links removed, " + deletedNodes.length + " nodes deleted, " +
      repairedLinks.length + " links cleared)");
    document.getElementById("changes").onchange = (event) => { view.showChanges = event.target.checked; redraw(); };
  }

  const modeButtons = { top: document.getElementById("top"), orbit: document.getElementById("orbit") };
  function setMode(mode) {
    view.mode = mode;
    Object.keys(modeButtons).forEach((m) => modeButtons[m].setAttribute("aria-pressed", String(m === mode)));
    tip.hidden = true;
    redraw();
  }
  modeButtons.top.onclick = () => setMode("top");
  modeButtons.orbit.onclick = () => setMode("orbit");
  document.getElementById("fit").onclick = () => { fit(); redraw(); };

  const found = document.getElementById("found");
  document.getElementById("finder").onsubmit = (event) => {
    event.preventDefault();
    const text = document.getElementById("find").value.trim();
    const i = /^\d+$/.test(text) ? Number(text) : -1;
    if (i < 0 || i >= nodes.length) {
      found.textContent = text === "" ? "" : "no node " + text + " (0 to " + (nodes.length - 1) + ")";
      return;
    }
    found.textContent = nodes[i].drawn ? "" : "node " + i + " has no finite position";
    select(i);
    centreOn(i);
  };

  const legend = document.getElementById("legend");
  const legendItems = [
    ["", SHADES.n[1], "node"], ["", SHADES.c[1], "crouch"], ["", SHADES.p[1], "camp"],
    ["", SHADES.k[1], "keep-pair"], ["", CUT_OFF, "cut off"], ["ring", "", "link to no node"],
    ["line", TWO_WAY, "two-way link"], ["line", ONE_WAY, "one-way link"],
  ];
  if (changes) {
    legendItems.push(["line dash", THINNED, "link thinned out"],
      ["line", DELETED, "node deleted (\u00d7, its number before the repair)"],
      ["line", REPAIRED, "link cleared by the repair"]);
  }
  legendItems.forEach((item) => {
    const span = document.createElement("span");
    const mark = document.createElement("i");
    mark.className = item[0];
    if (item[0].startsWith("line")) mark.style.borderTopColor = item[1];
    else if (item[1]) mark.style.background = item[1];
    span.append(mark, item[2]);
    legend.append(span);
  });
  const shadeNote = document.createElement("span");
  shadeNote.textContent = "lighter is higher (" + number(box.z0) + " to " + number(box.z1) + ")" +
    (heightScale > 1 ? ", heights \u00d7" + heightScale + " in 3D" : "");
  legend.append(shadeNote);

  // Dragging pans the top view and turns the 3D view; the wheel zooms.
  let drag = null;
  canvas.addEventListener("pointerdown", (event) => {
    drag = { x: event.clientX, y: event.clientY, moved: false };
    canvas.setPointerCapture(event.pointerId);
    canvas.classList.add("dragging");
  });
  canvas.addEventListener("pointermove", (event) => {
    const rect = canvas.getBoundingClientRect();
    if (!drag) {
      const x = event.clientX - rect.left, y = event.clientY - rect.top;
      showTip(nodeAt(x, y), x, y);
      return;
    }
    const dx = event.clientX - drag.x, dy = event.clientY - drag.y;
    if (Math.abs(dx) + Math.abs(dy) > 2) drag.moved = true;
    drag.x = event.clientX;
    drag.y = event.clientY;
    if (view.mode === "top") {
      view.centre.x -= dx / view.scale;
      view.centre.y += dy / view.scale;
    } else {
      view.yaw -= dx * 0.01;
      view.pitch = Math.max(-0.1, Math.min(Math.PI / 2, view.pitch + dy * 0.01));
    }
    tip.hidden = true;
    redraw();
  });
  canvas.addEventListener("pointerup", (event) => {
    const rect = canvas.getBoundingClientRect();
    if (drag && !drag.moved) select(nodeAt(event.clientX - rect.left, event.clientY - rect.top));
    drag = null;
    canvas.classList.remove("dragging");
  });
  canvas.addEventListener("pointerleave", () => { tip.hidden = true; });
  canvas.addEventListener("wheel", (event) => {
    event.preventDefault();
    const factor = Math.exp(-event.deltaY * 0.0015);
    if (view.mode === "top") {
      // The world point under the pointer stays under it.
      const rect = canvas.getBoundingClientRect();
      const x = event.clientX - rect.left - width / 2, y = event.clientY - rect.top - height / 2;
      view.centre.x += x / view.scale - x / (view.scale * factor);
      view.centre.y -= y / view.scale - y / (view.scale * factor);
      view.scale *= factor;
    } else {
      view.zoom = Math.max(0.05, Math.min(50, view.zoom * factor));
    }
    redraw();
  }, { passive: false });
  window.addEventListener("resize", () => { resize(); redraw(); });

  resize();
  draw();

  // What scripts that check the page may ask: where a node was drawn (page
  // pixels) and how long the first drawing took.
  window.nodixViewer = {
    data: data,
    firstDrawMs: performance.now() - started,
    screenOf: (i) => {
      const rect = canvas.getBoundingClientRect();
      return { x: rect.left + screen[i].x, y: rect.top + screen[i].y, r: screen[i].r };
    },
    // The k-th deleted node of the changes that has a position; null while
    // it is not drawn.
    screenOfDeleted: (k) => {
      const rect = canvas.getBoundingClientRect();
      const d = deletedNodes[k];
      return d && d.screen ? { x: rect.left + d.screen.x, y: rect.top + d.screen.y, index: d.index } : null;
    },
    drawnNow: () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
  };
})();
