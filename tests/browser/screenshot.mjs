// A picture of the viewer for the README:
//   node tests/browser/screenshot.mjs PAGE.html OUT.png
import { pathToFileURL } from "node:url";
import { resolve } from "node:path";
import { startBrowser } from "./browser.mjs";

const [page, out] = process.argv.slice(2);
if (!page || !out) {
  console.error("usage: node screenshot.mjs PAGE.html OUT.png");
  process.exit(2);
}
const { context, close } = await startBrowser({ width: 1000, height: 640 });
try {
  const tab = await context.newPage();
  await tab.goto(pathToFileURL(resolve(page)).href);
  await tab.waitForFunction(() => window.nodixViewer !== undefined);
  // A node of a room chosen, so that the picture shows its record and links
  // too, then the 3D view, in which the two floors stand apart.
  const at = await tab.evaluate(() => window.nodixViewer.screenOf(340));
  await tab.mouse.click(at.x, at.y);
  await tab.locator("#orbit").click();
  await tab.evaluate(() => window.nodixViewer.drawnNow());
  await tab.screenshot({ path: out });
} finally {
  await close();
}
