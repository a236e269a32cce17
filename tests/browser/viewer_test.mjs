// The HTML viewer in a real browser: pages that nodix writes are opened from
// disk in Debian's Chromium and used as a person would, with the mouse.
//   node tests/browser/viewer_test.mjs NODIX MAKE_MAPS
// Exits 77 (skipped) when playwright-core or the browser is missing.
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const [nodix, makeMaps] = process.argv.slice(2);
const skip = (why) => {
  console.log(`SKIPPED: ${why}`);
  process.exit(77);
};
if (!nodix || !makeMaps) {
  console.error("usage: node viewer_test.mjs NODIX MAKE_MAPS");
  process.exit(2);
}
if (!existsSync(join(here, "node_modules", "playwright-core"))) {
  skip("no playwright-core: run npm ci in tests/browser");
}
const { haveBrowser, browserPath, startBrowser } = await import("./browser.mjs");
if (!haveBrowser()) skip(`no browser at ${browserPath}: apt-get install chromium`);
const { test, before, after } = await import("node:test");
const assert = (await import("node:assert/strict")).default;

const examples = join(here, "..", "..", "examples");
const work = mkdtempSync(join(tmpdir(), "nodix-viewer-"));
let browser;

before(async () => {
  copyFileSync(join(examples, "sample.graph"), join(work, "sample.graph"));
  copyFileSync(join(examples, "needs-repair.pwf"), join(work, "needs-repair.pwf"));
  const run = (program, args) => execFileSync(program, args, { cwd: work, stdio: "pipe" });
  run(nodix, ["-H", "sample.graph"]);
  run(nodix, ["-q", "--save-html", "-C", "needs-repair.pwf"]);
  run(makeMaps, ["map", "2048", "4", "0", "big.graph"]);
  run(nodix, ["-H", "big.graph"]);
  browser = await startBrowser({ width: 1000, height: 700 });
});

after(async () => {
  if (browser) await browser.close();
  rmSync(work, { recursive: true, force: true });
});

// A page of the work directory, opened from disk, with every console error,
// script error and request other than the page itself written down.
async function open(name) {
  const url = pathToFileURL(join(work, name)).href;
  const page = await browser.context.newPage();
  const problems = [];
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console: ${message.text()}`);
  });
  page.on("pageerror", (error) => problems.push(`script: ${error.message}`));
  page.on("request", (request) => {
    if (request.url() !== url) problems.push(`request: ${request.url()}`);
  });
  const started = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.nodixViewer !== undefined);
  const openedMs = Date.now() - started;
  return { page, problems, openedMs };
}

// The canvas as a picture, taken the way a person would see it.
async function canvasShot(page) {
  await page.evaluate(() => window.nodixViewer.drawnNow());
  return page.locator("#view").screenshot();
}

// Where two pictures of one size differ visibly, as cells of `cell` pixels:
// a path with fewer lines is smoothed a shade differently all along, so
// differences of a few levels do not count, nor do cells with one or two
// changed pixels. The pictures are decoded by the
// browser in a blank page of their own.
async function changedCells(before, after, cell) {
  const page = await browser.context.newPage();
  try {
    return await page.evaluate(
      async ({ a, b, cell }) => {
        const pixels = async (base64) => {
          const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
          const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
          const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
          const context = canvas.getContext("2d");
          context.drawImage(bitmap, 0, 0);
          return context.getImageData(0, 0, bitmap.width, bitmap.height);
        };
        const one = await pixels(a), two = await pixels(b);
        const cells = new Map();
        let count = 0;
        for (let y = 0; y < one.height; y++) {
          for (let x = 0; x < one.width; x++) {
            const k = (y * one.width + x) * 4;
            const difference = Math.max(Math.abs(one.data[k] - two.data[k]),
              Math.abs(one.data[k + 1] - two.data[k + 1]), Math.abs(one.data[k + 2] - two.data[k + 2]));
            if (difference > 24) {
              count++;
              const key = Math.floor(x / cell) + "," + Math.floor(y / cell);
              cells.set(key, (cells.get(key) || 0) + 1);
            }
          }
        }
        // A lone pixel where two smoothed lines cross is no change either.
        return { count, cells: [...cells].filter(([, n]) => n >= 3).map(([key]) => key) };
      },
      { a: before.toString("base64"), b: after.toString("base64"), cell },
    );
  } finally {
    await page.close();
  }
}

// Every node's place on the canvas (canvas pixels) with its floor and links.
async function layout(page) {
  return page.evaluate(() => {
    const viewer = window.nodixViewer;
    const canvas = document.getElementById("view").getBoundingClientRect();
    return viewer.data.nodes.map((a, i) => {
      const s = viewer.screenOf(i);
      const links = [];
      for (let k = 0; k < a[8].length; k += 3) links.push(a[8][k]);
      return { x: s.x - canvas.left, y: s.y - canvas.top, r: s.r, floor: a[6], links };
    });
  });
}

test("pages open from disk with no console error and no request", async () => {
  for (const name of ["sample.graph.html", "needs-repair.graph.html", "big.graph.html"]) {
    const { page, problems } = await open(name);
    await page.locator("#orbit").click();
    await page.evaluate(() => window.nodixViewer.drawnNow());
    assert.deepEqual(problems, [], name);
    await page.close();
  }
});

test("hovering a node shows its number and position, a click its record and links", async () => {
  const { page } = await open("sample.graph.html");
  const node = 120;
  const [x, y, z] = await page.evaluate((i) => window.nodixViewer.data.nodes[i].slice(0, 3), node);
  const at = await page.evaluate((i) => window.nodixViewer.screenOf(i), node);
  await page.mouse.move(at.x, at.y);
  const tip = page.locator("#tip");
  const shown = (v) => String(Math.round(v * 10) / 10);
  assert.match(await tip.textContent(), new RegExp(`^node ${node} at \\(${shown(x)}, ${shown(y)}, ${shown(z)}\\)`));
  assert.equal(await tip.isVisible(), true);

  const before = await canvasShot(page);
  await page.mouse.click(at.x, at.y);
  assert.equal(await page.locator("#record h2").textContent(), `Node ${node}`);
  assert.match(await page.locator("#record").textContent(), /links119 \(two-way/);
  // The chosen node's links are drawn over the picture.
  const after = await canvasShot(page);
  assert.ok((await changedCells(before, after, 8)).count > 50, "the links were not highlighted");
  await page.close();
});

test("find takes a node number and says when there is no such node", async () => {
  const { page } = await open("sample.graph.html");
  await page.locator("#find").fill("42");
  await page.locator("#find").press("Enter");
  assert.equal(await page.locator("#record h2").textContent(), "Node 42");
  await page.locator("#find").fill("600");
  await page.locator("#find").press("Enter");
  assert.equal(await page.locator("#found").textContent(), "no node 600 (0 to 599)");
  await page.close();
});

test("hiding a floor changes the pixels of that floor only", async () => {
  const { page } = await open("sample.graph.html");
  const nodes = await layout(page);
  const floorCount = await page.locator("#floors input").count();
  assert.ok(floorCount >= 2, "the sample graph has two floors");
  const hidden = floorCount - 1;
  const cell = 8;
  // The cells of the hidden floor: its discs with their rings and ticks,
  // and every line that touches one of its nodes.
  const mine = new Set();
  const mark = (x, y, reach) => {
    for (let cy = Math.floor((y - reach) / cell); cy <= Math.floor((y + reach) / cell); cy++) {
      for (let cx = Math.floor((x - reach) / cell); cx <= Math.floor((x + reach) / cell); cx++) {
        mine.add(cx + "," + cy);
      }
    }
  };
  nodes.forEach((n, i) => {
    const touches = (m) => m && (n.floor === hidden || m.floor === hidden);
    if (n.floor === hidden) mark(n.x, n.y, n.r + 12);
    for (const to of n.links) {
      const m = nodes[to];
      if (!touches(m)) continue;
      const steps = Math.ceil(Math.hypot(m.x - n.x, m.y - n.y) / 4);
      for (let s = 0; s <= steps; s++) mark(n.x + ((m.x - n.x) * s) / steps, n.y + ((m.y - n.y) * s) / steps, 6);
    }
  });
  const before = await canvasShot(page);
  await page.locator(`#floor-${hidden}`).uncheck();
  const after = await canvasShot(page);
  const changed = await changedCells(before, after, cell);
  const outside = changed.cells.filter((c) => !mine.has(c));
  assert.ok(changed.count > 1000, `hiding floor ${hidden + 1} changed only ${changed.count} pixels`);
  assert.deepEqual(outside, [], "pixels changed away from the hidden floor");
  // Showing it again draws the same picture as before.
  await page.locator(`#floor-${hidden}`).check();
  assert.equal((await changedCells(before, await canvasShot(page), cell)).count, 0);
  await page.close();
});

test("the conversion's changes are shown and hidden", async () => {
  const { page } = await open("needs-repair.graph.html");
  assert.match(await page.locator("#changes-toggle").textContent(), /4 nodes deleted, 3 links cleared/);
  // Thinned links, deleted nodes and cleared links each have a colour of their own.
  const marks = await page.locator("#legend i.line, #legend i.line.dash").evaluateAll((items) =>
    items.map((i) => i.style.borderTopColor));
  assert.equal(new Set(marks.slice(-3)).size, 3, `legend colours ${marks}`);
  const cross = await page.evaluate(() => window.nodixViewer.screenOfDeleted(0));
  await page.mouse.move(cross.x, cross.y);
  assert.match(await page.locator("#tip").textContent(),
    new RegExp(`^deleted node ${cross.index} \\(its number before the repair\\) at \\(`));
  const before = await canvasShot(page);
  await page.locator("#changes").uncheck();
  assert.ok((await changedCells(before, await canvasShot(page), 8)).count > 20);
  await page.close();
  const plain = await open("sample.graph.html");
  assert.equal(await plain.page.locator("#changes-toggle").isVisible(), false);
  await plain.page.close();
});

test("the 3D view turns when dragged", async () => {
  const { page } = await open("sample.graph.html");
  await page.locator("#orbit").click();
  const before = await canvasShot(page);
  const box = await page.locator("#view").boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2 + 120, box.y + box.height / 2 + 40, { steps: 6 });
  await page.mouse.up();
  const changed = await changedCells(before, await canvasShot(page), 8);
  assert.ok(changed.count > 10000, `only ${changed.count} pixels changed`);
  await page.close();
});

// Graphs nodix loads may hold anything in their coordinates: the page of
// the sample graph with its data bent draws without a script error.
test("nodes that are not finite, huge or all at one point draw without an error", async () => {
  const page = readFileSync(join(work, "sample.graph.html"), "utf8");
  const start = page.indexOf('id="graph">') + 'id="graph">'.length;
  const end = page.indexOf("</script>", start);
  const data = JSON.parse(page.slice(start, end));
  const bends = {
    "not-finite": (n, i) => { if (i % 3 === 0) n[i % 2] = null; if (i % 7 === 0) n[2] = null; },
    huge: (n, i) => { n[0] = i % 2 ? 3e38 : -3e38; n[2] = i % 5 ? 1e30 : -1e30; },
    "one-point": (n) => { n[0] = n[1] = n[2] = 7; },
    "links-out-of-range": (n, i) => { n[8] = [i, 0, 0, -1, 0, 0, 99999, 0, 0]; },
  };
  for (const [name, bend] of Object.entries(bends)) {
    const bent = structuredClone(data);
    bent.nodes.forEach(bend);
    writeFileSync(join(work, `${name}.html`), page.slice(0, start) + JSON.stringify(bent) + page.slice(end));
    const { page: tab, problems } = await open(`${name}.html`);
    const box = await tab.locator("#view").boundingBox();
    for (const mode of ["#top", "#orbit"]) {
      await tab.locator(mode).click();
      await tab.locator("#fit").click();
      await tab.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      await tab.mouse.wheel(0, -300);
    }
    await tab.locator("#find").fill("3");
    await tab.locator("#find").press("Enter");
    await tab.evaluate(() => window.nodixViewer.drawnNow());
    assert.deepEqual(problems, [], name);
    await tab.close();
  }
});

test("a 2048-node page is small and opens quickly", async () => {
  const size = statSync(join(work, "big.graph.html")).size;
  assert.ok(size < 1024 * 1024, `${size} bytes`);
  const { page, openedMs } = await open("big.graph.html");
  const firstDrawMs = await page.evaluate(() => window.nodixViewer.firstDrawMs);
  console.log(`2048 nodes: ${size} bytes, opened in ${openedMs} ms, script and first drawing ${Math.round(firstDrawMs)} ms`);
  // A loose bound: this checks that the page works at full size; the
  // figure above is the measurement.
  assert.ok(openedMs < 3000, `opened in ${openedMs} ms`);
  await page.close();
});
