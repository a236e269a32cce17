// Starts Debian's Chromium for the viewer's tests and pictures. The machine
// has no network, so every background service of the browser is switched
// off, and each run gets a profile of its own.
import { chromium } from "playwright-core";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export const browserPath = process.env.NODIX_CHROMIUM || "/usr/bin/chromium";

export function haveBrowser() {
  return existsSync(browserPath);
}

// A browser context with a fresh profile, and the function that closes it
// and removes the profile. `viewport` is the size of its pages.
export async function startBrowser(viewport) {
  const profile = mkdtempSync(join(tmpdir(), "nodix-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath,
    headless: true,
    viewport,
    args: [
      "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
    ],
  });
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
