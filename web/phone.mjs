// What the browser tests share: the lines they print for each check, a phone (390 x 844, device
// pixel ratio 3, touch) in Debian's Chromium with a fresh profile, and reading the game's pictures.
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export const PHONE = { width: 390, height: 844 };

// check(ok, what) prints one line per check; finish() exits 1 if any failed.
export function makeChecks(name) {
  const failures = [];
  return {
    check(ok, what) {
      console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
      if (!ok) failures.push(what);
    },
    finish() {
      if (failures.length) {
        console.log(`${name}: ${failures.length} failed`);
        process.exit(1);
      }
      console.log(`${name}: all passed`);
    },
  };
}

function findChromium() {
  for (const name of ["chromium", "chromium-browser"]) {
    try { return execFileSync("which", [name]).toString().trim(); } catch { /* next */ }
  }
  throw new Error("no chromium on PATH (scripts/setup.sh --web installs it)");
}

// A phone context; close() ends the browser and removes its profile. options.deviceScaleFactor
// sets another device pixel ratio (the measurements compare ratios).
export async function openPhone(options = {}) {
  const profile = mkdtempSync(join(tmpdir(), "quiver-chromium-"));
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-gpu",
                "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: false, args,
    viewport: PHONE, deviceScaleFactor: options.deviceScaleFactor || 3, isMobile: true, hasTouch: true,
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Counts sky, red glass and blue glass pixels of a PNG (base64), decoded by the page itself.
export async function colourCounts(page, pngBase64) {
  return page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = canvas.getContext("2d");
    g.drawImage(bitmap, 0, 0);
    const data = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const counts = { width: bitmap.width, height: bitmap.height, sky: 0, red: 0, blue: 0, distinct: 0 };
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4) {
      const r = data[i], gr = data[i + 1], b = data[i + 2];
      if (b > 200 && b > r + 20 && gr > r) counts.sky++;
      if (r > gr + 50 && r > b + 50) counts.red++;
      if (b > r + 60 && b > gr + 30 && b < 235) counts.blue++;
      seen.add((r >> 4) * 256 + (gr >> 4) * 16 + (b >> 4));
    }
    counts.distinct = seen.size;
    return counts;
  }, pngBase64);
}

// The game's own offscreen picture of the current frame (the test page's screenshot), as base64.
export async function gameScreenshot(page, width, height) {
  return page.evaluate(([w, h]) => {
    const at = Module._quiver_web_screenshot(w, h);
    if (!at) return "";
    const bytes = HEAPU8.slice(at, at + Module._quiver_web_screenshot_size());
    let text = "";
    for (let i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
    return btoa(text);
  }, [width, height]);
}
