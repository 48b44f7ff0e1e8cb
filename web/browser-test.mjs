// Browser test of the web build: a phone (390 x 844, device pixel ratio 3, touch) in Debian's
// Chromium loads the page, sees it drawn, drags a finger across it and reloads it; saves at later
// levels start their level, and no uncaught error reaches the page.
//   node browser-test.mjs [URL]        (URL defaults to http://127.0.0.1:8080/dist/)
// scripts/browser-test.sh builds, serves and runs this in one go.
import { writeFileSync } from "node:fs";

import { colourCounts, makeChecks, openPhone } from "./phone.mjs";

const url = process.argv[2] || "http://127.0.0.1:8080/dist/";
const { check, finish } = makeChecks("browser-test");

async function waitForGame(page) {
  await page.waitForFunction(() => window.quiver && window.quiver.ready && window.quiver.frames > 10, null, { timeout: 60000 });
}

const uncaught = [];      // errors no code of the page caught
const consoleLines = [];  // what the page wrote to its console since the last clear

const phone = await openPhone();
const { context } = phone;
try {
  const page = context.pages()[0] || (await context.newPage());
  page.on("console", (m) => { if (m.type() === "error" || m.type() === "warning") console.log(`  [page] ${m.text()}`); });
  page.on("pageerror", (e) => { uncaught.push(e.message); console.log(`  [page error] ${e.message}`); });
  page.on("console", (m) => consoleLines.push(m.text()));
  await page.goto(url);
  await waitForGame(page);

  // -- drawn --
  const layout = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight,
             dpr: window.devicePixelRatio, loading: !!document.getElementById("loading") };
  });
  check(!layout.loading, "the loading indicator is gone after the first frame");
  // The render scale: at ratio 3 the game draws 2 pixels a CSS pixel (the browser stretches them).
  check(layout.dpr === 3 && layout.width === Math.round(layout.cssWidth * 2) && layout.height === Math.round(layout.cssHeight * 2),
        `the canvas draws at the render scale, 2 pixels a CSS pixel at ratio 3 (${layout.width} x ${layout.height} for ${layout.cssWidth} x ${layout.cssHeight} CSS px)`);
  check(layout.cssHeight === 844, "the canvas fills the phone's height in portrait");
  // The canvas is measured on resize events only: a shorter window must still reach it, and back.
  const canvasHeight = () => page.evaluate(() => document.getElementById("canvas").height);
  await page.setViewportSize({ width: 390, height: 700 });
  await page.waitForFunction(() => document.getElementById("canvas").height === 1400, null, { timeout: 5000 }).catch(() => {});
  const shorter = await canvasHeight();
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForFunction(() => document.getElementById("canvas").height === 1688, null, { timeout: 5000 }).catch(() => {});
  const restored = await canvasHeight();
  check(shorter === 1400 && restored === 1688, `the canvas follows the window's resizes (844 -> 700 -> 844 CSS px: ${shorter} -> ${restored} pixels)`);
  const picture = await page.screenshot();
  // QUIVER_BROWSER_SHOT=file.png keeps the phone's picture for a person to look at.
  if (process.env.QUIVER_BROWSER_SHOT) writeFileSync(process.env.QUIVER_BROWSER_SHOT, picture);  // to look at
  const shown = await colourCounts(page, picture.toString("base64"));
  check(shown.sky > 1000 && shown.distinct > 20, `the page shows the drawn scene (sky ${shown.sky} px, ${shown.distinct} colours)`);
  check(shown.red > 500 && shown.blue > 500, `red and blue glass gates are on screen (${shown.red} / ${shown.blue} px)`);
  // The game's own screenshot is the test page's (browser-play-test.mjs checks it there).
  const hooks = await page.evaluate(() => ["_quiver_web_screenshot", "_quiver_web_screenshot_size"].filter((name) => name in Module));
  check(hooks.length === 0, `the players' page carries none of the test page's hooks (${hooks.join(", ") || "none"})`);

  // -- a touch drag reaches the game --
  await page.waitForFunction(() => window.quiver.inLevel === 1, null, { timeout: 30000 });
  const before = await page.evaluate(() => ({ x: window.quiver.moverX, drags: window.quiver.drags }));
  const cdp = await context.newCDPSession(page);
  const touch = (type, x) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y: 600, id: 1 }] });
  await touch("touchStart", 150);
  for (let x = 160; x <= 300; x += 10) {
    await touch("touchMove", x);
    await page.waitForTimeout(20);
  }
  await page.waitForFunction((b) => window.quiver.moverX > b + 0.3, before.x, { timeout: 10000 }).catch(() => {});
  const afterDrag = await page.evaluate(() => ({ x: window.quiver.moverX, drags: window.quiver.drags }));
  await touch("touchEnd", 300);
  check(afterDrag.x > before.x + 0.3 && afterDrag.drags === before.drags + 1,
        `a finger dragged right slides the swarm right (mover x ${before.x.toFixed(2)} -> ${afterDrag.x.toFixed(2)}, ${afterDrag.drags} drag)`);

  // -- progress survives a reload --
  // The player's level is kept in local storage; a level stored there is where the game starts.
  await page.evaluate(() => localStorage.setItem("quiver:Level", "i:2"));
  await page.reload();
  await waitForGame(page);
  await page.waitForFunction(() => window.quiver.inLevel === 1, null, { timeout: 30000 });
  const reloaded = await page.evaluate(() => ({ level: window.quiver.level, loaded: window.quiver.loadedLevel,
                                                coins: localStorage.getItem("quiver:Coins") }));
  check(reloaded.level === 2 && reloaded.loaded === 2,
        `the level kept in local storage is the one the game plays after a reload (level ${reloaded.loaded})`);
  // What the game writes itself survives too: leaving the page stored the coin balance.
  check(reloaded.coins !== null && /^i:\d+$/.test(reloaded.coins),
        `the coin balance stored when the page was left is in local storage (${reloaded.coins})`);

  // -- saves at later levels start their level, and a finger moves its swarm --
  for (const saved of [6, 13, 20]) {
    await page.evaluate((n) => localStorage.setItem("quiver:Level", `i:${n}`), saved);
    consoleLines.length = 0;
    await page.reload();
    await waitForGame(page);
    await page.waitForFunction((n) => window.quiver.inLevel === 1 && window.quiver.loadedLevel === n, saved, { timeout: 30000 })
      .catch(() => {});
    const at = await page.evaluate(() => ({ loaded: window.quiver.loadedLevel, x: window.quiver.moverX }));
    check(at.loaded === saved && !consoleLines.some((line) => line.includes("fallback level")),
          `a save at level ${saved} plays its authored level after a reload (level ${at.loaded})`);
    const cdpLevel = await context.newCDPSession(page);
    const swipe = (type, x) => cdpLevel.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y: 600, id: 1 }] });
    await swipe("touchStart", 195);
    for (let x = 185; x >= 95; x -= 10) {
      await swipe("touchMove", x);
      await page.waitForTimeout(20);
    }
    await page.waitForFunction((b) => window.quiver.moverX < b - 0.3, at.x, { timeout: 10000 }).catch(() => {});
    const moved = await page.evaluate(() => window.quiver.moverX);
    await swipe("touchEnd", 95);
    check(moved < at.x - 0.3, `a finger dragged left slides the swarm in level ${saved} (mover x ${at.x.toFixed(2)} -> ${moved.toFixed(2)})`);
  }

  // -- the players' page takes no tuning from its address --
  // A shared link "?EnemyCoin=..." would be a coin cheat: only the test page and development builds
  // read settings from the address. A page that reads them names the misspelt key at start, so the
  // console tells whether the address was read.
  const query = "?EnemyCoin=%7B%22Minion%22%3A100000%7D&GameSpeeed=9";
  const typoWarnings = async (pageUrl) => {
    const heard = [];
    const listen = (m) => heard.push(m.text());
    page.on("console", listen);
    await page.goto(pageUrl + query);
    await waitForGame(page);
    await page.waitForFunction(() => window.quiver.inLevel === 1, null, { timeout: 30000 });
    page.off("console", listen);
    return heard.filter((t) => t.includes('"GameSpeeed"')).length;
  };
  const onPlayers = await typoWarnings(url);
  check(onPlayers === 0, `the players' page reads no settings from its address (${query})`);
  const onTest = await typoWarnings(url.replace(/\/dist\/?$/, "/dist-test/"));
  check(onTest === 1, `the test page does read them (${onTest} warning naming the misspelt key)`);
} finally {
  await phone.close();
}
check(uncaught.length === 0, `no uncaught error in the page (${uncaught.length}${uncaught.length ? ": " + uncaught[0] : ""})`);
finish();
