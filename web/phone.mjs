// What the browser tests share: the lines they print for each check, and a phone (390 x 844,
// device pixel ratio 3, touch) in Debian's Chromium with a fresh profile.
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
