// Browser test of the players' page as a phone app: a phone (390 x 844, device pixel ratio 3, touch)
// in Debian's Chromium, against this test's own server of build-web/dist/.
//   - start-up shows itself: a failed download says so and its "Try again" loads the game; while
//     quiver.wasm is half sent, the page's bar shows part of the bytes;
//   - the manifest is valid for the browser and its icons load at their sizes;
//   - offline: the page reloads from its cache and level 1 is played with a finger to its end;
//   - a rebuilt page (a copy of dist/ whose quiver.wasm carries one more custom section, so its
//     build names change as a new build's would) replaces the cached one: the first visit may still
//     start the old build, a later one runs the new, with the stored level and coins as they were.
//   node browser-offline-test.mjs DIST        (scripts/browser-test.sh runs it on build-web/dist/)
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { cpSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join } from "node:path";

import { PHONE, makeChecks, openPhone } from "./phone.mjs";

const dist = process.argv[2];
if (!dist) {
  console.error("usage: node browser-offline-test.mjs DIST   (build-web/dist/)");
  process.exit(2);
}
const { check, finish } = makeChecks("browser-offline-test");
const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

// -- the server: one folder at a time, and what the next quiver.wasm request meets --
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".webmanifest": "application/manifest+json", ".png": "image/png" };
const server = { root: dist, wasm: "send", release: null, halfSent: null };
const http = createServer((request, response) => {
  const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
  const file = join(server.root, path.endsWith("/") ? `${path}index.html` : path);
  let body;
  try {
    if (!statSync(file).isFile()) throw new Error("not a file");
    body = readFileSync(file);
  } catch {
    response.writeHead(404).end();
    return;
  }
  const headers = { "Content-Type": TYPES[extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
  if (path.endsWith("/quiver.wasm") && server.wasm === "fail") {
    response.writeHead(503, { "Content-Type": "text/plain" }).end("down for the test");
    return;
  }
  if (path.endsWith("/quiver.wasm") && server.wasm === "hold") {
    // Half now, the rest when the test has looked at the bar.
    server.wasm = "send";
    response.writeHead(200, { ...headers, "Content-Length": body.length });
    response.write(body.subarray(0, body.length >> 1));
    new Promise((resolve) => { server.release = resolve; }).then(() => response.end(body.subarray(body.length >> 1)));
    if (server.halfSent) server.halfSent();
    return;
  }
  response.writeHead(200, { ...headers, "Content-Length": body.length }).end(body);
});
await new Promise((resolve) => http.listen(0, "127.0.0.1", resolve));
const url = `http://127.0.0.1:${http.address().port}/`;

// -- a rebuilt page: what a new build of the same game looks like to the browser --
// The names are made as web/players-page.cmake makes them: the code's from quiver.js and
// quiver.wasm, the page's from index.html (which names the code's).
function rebuild(from) {
  const to = mkdtempSync(join(tmpdir(), "quiver-rebuilt-"));
  cpSync(from, to, { recursive: true });
  const name = Buffer.from("quiver-build"), payload = Buffer.from("rebuilt for the update check");
  const section = Buffer.concat([Buffer.from([0, 1 + name.length + payload.length, name.length]), name, payload]);
  writeFileSync(join(to, "quiver.wasm"), Buffer.concat([readFileSync(join(from, "quiver.wasm")), section]));
  const code = sha256(sha256(readFileSync(join(to, "quiver.js"))) + sha256(readFileSync(join(to, "quiver.wasm")))).slice(0, 16);
  const worker = readFileSync(join(from, "sw.js"), "utf8");
  const oldCode = /const FILES = "([0-9a-f]+)"/.exec(worker)[1], oldPage = /"quiver-([0-9a-f]+)"/.exec(worker)[1];
  const index = readFileSync(join(from, "index.html"), "utf8").replace(`"${oldCode}"`, `"${code}"`);
  writeFileSync(join(to, "index.html"), index);
  const page = sha256(Buffer.from(index)).slice(0, 16);
  writeFileSync(join(to, "sw.js"), worker.replace(`"${oldCode}"`, `"${code}"`).replace(`quiver-${oldPage}`, `quiver-${page}`));
  return { folder: to, code, oldCode, cache: `quiver-${page}` };
}

const uncaught = [];
const phone = await openPhone();
const { context } = phone;
let rebuilt = null;
try {
  const page = context.pages()[0] || (await context.newPage());
  page.on("pageerror", (e) => { uncaught.push(e.message); console.log(`  [page error] ${e.message}`); });
  page.on("console", (m) => { if (m.type() === "error") console.log(`  [page] ${m.text()}`); });
  const game = () => page.evaluate(() => ({ ...window.quiver, coins: localStorage.getItem("quiver:Coins") }));
  const waitForGame = () => page.waitForFunction(
    () => window.quiver && window.quiver.ready && window.quiver.frames > 10 && window.quiver.inLevel === 1, null,
    { timeout: 120000, polling: 100 });

  // -- start-up that shows itself --
  server.wasm = "fail";
  await page.goto(url);
  const retry = page.locator("#loading button");
  await retry.waitFor({ timeout: 60000 });
  const said = await page.locator("#loading").innerText();
  check(/could not start/.test(said) && /503/.test(said) && (await retry.innerText()) === "Try again",
        `a failed download says so and offers to try again (${JSON.stringify(said.replace(/\s+/g, " "))})`);
  server.wasm = "hold";
  const halfSent = new Promise((resolve) => { server.halfSent = resolve; });
  await retry.click();
  await halfSent;
  // The bar follows the bytes: it settles on half of quiver.wasm's share of the total.
  const share = await page.waitForFunction(() => {
    const fill = document.querySelector("#loading .bar div");
    const width = fill ? parseFloat(fill.style.width) : 0;
    return width > 20 && width < 80 ? width : 0;
  }, null, { timeout: 60000, polling: 50 }).then((h) => h.jsonValue()).catch(() => 0);
  check(share > 20 && share < 80, `while quiver.wasm is half sent, the page's bar shows part of the bytes (${share.toFixed(1)} %)`);
  server.release();
  await waitForGame();
  check(true, "after trying again the game starts");
  const first = await game();
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 120000 });
  check(true, "the offline cache looks after the page once the game runs");

  // -- the manifest --
  const cdp = await context.newCDPSession(page);
  const manifest = await cdp.send("Page.getAppManifest");
  const data = JSON.parse(manifest.data || "{}");
  const errors = (manifest.errors || []).map((e) => e.message);
  check(errors.length === 0 && data.name === "Quiver" && data.short_name && data.display === "standalone" &&
        data.orientation === "portrait" && /^#[0-9a-f]{6}$/i.test(data.theme_color) && /^#[0-9a-f]{6}$/i.test(data.background_color),
        `the browser reads the manifest without errors: ${data.name}, ${data.display}, ${data.orientation} (${errors.join("; ") || "no errors"})`);
  const icons = data.icons || [];
  const loaded = await page.evaluate(async (list) => Promise.all(list.map(async (icon) => {
    const response = await fetch(icon.src);
    if (!response.ok) return `${icon.src}: ${response.status}`;
    const bitmap = await createImageBitmap(await response.blob());
    return `${bitmap.width}x${bitmap.height}`;
  })), icons);
  const sizes = icons.map((icon) => icon.sizes);
  check(icons.length > 0 && loaded.every((got, i) => got === sizes[i]),
        `every icon loads at its size (${icons.map((icon, i) => `${icon.src} ${loaded[i]}`).join(", ")})`);
  check(sizes.includes("192x192") && sizes.includes("512x512") && icons.some((icon) => icon.purpose === "maskable"),
        "the icons are 192 and 512 px with a maskable one");

  // -- offline: reload from the cache and play level 1 to its end --
  await context.setOffline(true);
  await page.reload();
  await waitForGame();
  const offline = await game();
  check(offline.build === first.build && offline.loadedLevel === 1,
        `offline, the page reloads from its cache and level 1 is ready (build ${offline.build})`);
  // A finger presses and holds (the ride goes straight, which wins level 1), and taps on down the
  // middle of the screen, where the popups' buttons are, until the game has moved on to level 2.
  const touch = (type, x, y) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }] });
  const taps = [600, 680, 520, 740, 460];
  let presses = 0;
  const until = Date.now() + 600000;
  while (Date.now() < until) {
    const state = await game();
    if (state.level === 2 && state.loadedLevel === 2) break;
    const y = taps[presses % taps.length];
    await touch("touchStart", PHONE.width / 2, y);
    await page.waitForTimeout(1500);
    await touch("touchEnd", PHONE.width / 2, y);
    presses++;
  }
  const played = await game();
  check(played.level === 2 && played.loadedLevel === 2,
        `offline, level 1 is played with a finger to its end and level 2 follows (${presses} presses, level ${played.loadedLevel})`);

  // -- a new build --
  rebuilt = rebuild(dist);
  server.root = rebuilt.folder;
  await context.setOffline(false);
  // The first visit after the deploy: most likely the cached build, while the new one downloads.
  await page.reload();
  await waitForGame();
  const kept = await game();
  check(kept.level === 2 && kept.coins !== null, `the progress is stored before the update (level ${kept.level}, coins ${kept.coins})`);
  let now = kept, visits = 1;
  while (now.build !== rebuilt.code && visits < 4) {
    // The browser looks for a new sw.js on visits when it sees fit (headless, seldom soon); ask
    // for the look now, as the browser would on a later visit.
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update().catch(() => {}));
    // The new build is ready once its cache is the only one.
    await page.waitForFunction(async (cache) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === cache;
    }, rebuilt.cache, { timeout: 120000, polling: 250 }).catch(() => {});
    await page.reload();
    await waitForGame();
    now = await game();
    visits++;
  }
  check(now.build === rebuilt.code && kept.build === rebuilt.oldCode || now.build === rebuilt.code && kept.build === rebuilt.code,
        `after the deploy the new build runs (${rebuilt.oldCode} -> ${now.build}, on visit ${visits})`);
  check(now.level === kept.level && now.loadedLevel === kept.level && now.coins === kept.coins,
        `the new build plays the stored level with the coins as they were (level ${now.loadedLevel}, coins ${now.coins})`);
  const caches = await page.evaluate(() => caches.keys());
  check(caches.length === 1 && caches[0] === rebuilt.cache, `the old build's cache is gone (${caches.join(", ")})`);
} finally {
  await phone.close();
  http.close();
  if (rebuilt) rmSync(rebuilt.folder, { recursive: true, force: true });
}
check(uncaught.length === 0, `no uncaught error in the page (${uncaught.length}${uncaught.length ? ": " + uncaught[0] : ""})`);
finish();
