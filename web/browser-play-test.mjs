// Browser play test of the web build: a phone (390 x 844, device pixel ratio 3, touch) in Debian's
// Chromium takes the game's own screenshot of level 1 (the gates in it), opens the settings from
// the gear and closes them without starting the ride (the touch starts the sound), plays level 1
// with a finger to the won popup, taps on to level 2, reloads the page and finds level 2 still
// there (the player's progress is kept in local storage). Then the page is told that level 2's
// file is missing (?missingLevel=2): the fallback level is played and won with the finger and the
// game goes on to level 3. Last, saves at levels 6, 13 and 20 each start their authored level and
// the ride moves. On its side the phone shows the card asking for it upright; moving on from
// level 1 brings up the rating card, which takes the taps until "Not now". No uncaught error may
// reach the page at any point.
//   node browser-play-test.mjs [URL]        (URL defaults to http://127.0.0.1:8080/dist-test/, the test page)
// The finger follows what the game publishes for it (window.quiver): wantedX, the mover x the
// planner bot would steer for, and moverX, where the swarm is; at the finish the fan drag the
// planner would make (spreadPercent); on the won popup the decline control's rectangle. Every wait
// polls that state, so slow software-rendered frames only make the run longer.
import { PHONE, colourCounts, gameScreenshot, makeChecks, openPhone } from "./phone.mjs";

const url = process.argv[2] || "http://127.0.0.1:8080/dist-test/";
const OVERALL_MS = 300000;
const started = Date.now();
const left = () => Math.max(1000, OVERALL_MS - (Date.now() - started));

// The level flow's states as the game publishes them (GameplayState).
const ARMED = 1, RUNNING = 2, LEVEL_END = 3, WON = 4, LEAVING = 5, FAILED = 6;
const WIDTH = PHONE.width, HEIGHT = PHONE.height, GRIP_Y = 600, EDGE = 12;

const { check, finish } = makeChecks("browser-play-test");

const uncaught = [];      // errors no code of the page caught
const consoleLines = [];  // what the page wrote to its console since the last clear

const phone = await openPhone();
const { context } = phone;
try {
  const page = context.pages()[0] || (await context.newPage());
  page.on("pageerror", (e) => { uncaught.push(e.message); console.log(`  [page error] ${e.message}`); });
  page.on("console", (m) => consoleLines.push(m.text()));
  const cdp = await context.newCDPSession(page);
  const finger = { down: false, x: 0, y: GRIP_Y };
  const touch = async (type, x, y = GRIP_Y) => {
    await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }] });
    finger.down = type !== "touchEnd";
    finger.x = x;
    finger.y = y;
  };
  const lift = async () => { if (finger.down) await touch("touchEnd", finger.x, finger.y); };
  const game = () => page.evaluate(() => ({ ...window.quiver }));
  const waitFor = (what, fn, arg) => page.waitForFunction(fn, arg, { timeout: left(), polling: 50 })
    .catch(() => { throw new Error(`timed out waiting for ${what}`); });
  const waitForLevel = (n) => waitFor(`level ${n} to be armed`,
    (level) => window.quiver && window.quiver.ready && window.quiver.loadedLevel === level && window.quiver.state === 1, n);

  // Plays the armed level n with the finger to its result, as the planner would; the final state.
  const playLevel = async (n) => {
    await touch("touchStart", WIDTH / 2);
    await waitFor(`the first press to start the ride of level ${n}`, () => window.quiver.state !== 1);
    let state = await game();
    let steps = 0, looks = 0, onLine = 0;
    while (state.state === RUNNING && Date.now() - started < OVERALL_MS) {
      looks++;
      if (Math.abs(state.wantedX - state.moverX) < 0.2) onLine++;
      const perPixel = state.dragUnitsPerPixel > 0 ? state.dragUnitsPerPixel : 2 / WIDTH;
      // Most of the error per look: the swarm trails the finger a little, so this settles without overshoot.
      let dx = (0.8 * (state.wantedX - state.moverX)) / perPixel;
      dx = Math.max(-32, Math.min(32, dx));
      if (Math.abs(dx) >= 0.5) {
        const x = finger.x + dx;
        if (x < EDGE || x > WIDTH - EDGE) {
          // Out of room on this side: lift and put the finger down again in the middle, as a player re-grips.
          await lift();
          await touch("touchStart", WIDTH / 2);
        } else {
          await touch("touchMove", x);
        }
        steps++;
      }
      await page.waitForTimeout(30);
      state = await game();
    }
    await lift();
    console.log(`  rode level ${n} with ${steps} finger moves; mover at ${state.moverX.toFixed(2)}, state ${state.state}`);
    // The plan jumps sideways at each passed gate, so the swarm is off its line for a moment each time.
    check(steps > 0 && onLine >= 0.6 * looks,
          `the finger keeps the swarm on the planner's line in level ${n} (within 0.2 at ${onLine} of ${looks} looks)`);
    check(state.state === LEVEL_END || state.state === WON, `the swarm reaches the finish line of level ${n} (state ${state.state})`);

    // -- the standard end: fan the arrows as the planner would --
    if (state.state === LEVEL_END) {
      await waitFor("the spread to take drags or the level to end",
        () => (window.quiver.spreading === 1 && window.quiver.spreadPercent >= 0) || window.quiver.state !== 3);
      state = await game();
      if (state.state === LEVEL_END) {
        const spread = state.spreadPercent > 0 ? state.spreadPercent : 0.5;  // a quarter-screen fan otherwise
        const from = WIDTH * 0.2, to = from + spread * WIDTH * 0.5;
        console.log(`  fanning the arrows by ${spread.toFixed(2)} (${from.toFixed(0)} -> ${to.toFixed(0)} CSS px)`);
        await touch("touchStart", from);
        for (let x = from; x < to;) {
          x = Math.min(to, x + 16);
          await touch("touchMove", x);
          await page.waitForTimeout(30);
        }
        // Hold until the throw begins (the spread stops taking drags).
        await waitFor("the throw", () => window.quiver.spreading !== 1 || window.quiver.state !== 3);
        await lift();
      }
    }
    await waitFor(`the result of level ${n}`, () => window.quiver.state === 4 || window.quiver.state === 6);
    state = await game();
    check(state.state === WON, `level ${n} is won and its popup opens (state ${state.state === FAILED ? "failed" : state.state})`);
    return state;
  };

  // Taps the won popup's decline control, which moves on to the next level.
  const tapOn = async () => {
    await waitFor("the popup's decline control to take taps", () => window.quiver.nextReady === 1);
    const state = await game();
    const x = state.nextLeft + state.nextWidth / 2, y = state.nextTop + state.nextHeight / 2;
    check(state.nextWidth > 20 && state.nextHeight > 10 && x > 0 && x < WIDTH && y > 0 && y < HEIGHT,
          `the decline control lies on screen (${state.nextWidth.toFixed(0)} x ${state.nextHeight.toFixed(0)} CSS px at ${x.toFixed(0)}, ${y.toFixed(0)})`);
    await touch("touchStart", x, y);
    await page.waitForTimeout(60);
    await touch("touchEnd", x, y);
  };

  await page.goto(url);
  // A fresh profile: the first visit starts at level 1.
  await waitForLevel(1);
  check((await game()).level === 1, "a first visit starts at level 1");
  const shot = await colourCounts(page, await gameScreenshot(page, 216, 384));
  check(shot.width === 216 && shot.height === 384 && shot.red > 100 && shot.blue > 100,
        `the game's own screenshot comes at the size asked for with the gates in it (${shot.width} x ${shot.height})`);

  // -- the gear opens the settings; the open panel takes the taps and never starts the ride --
  await waitFor("the settings gear", () => window.quiver.gearWidth > 0);
  const gear = await game();
  const tapAt = async (x, y) => { await touch("touchStart", x, y); await page.waitForTimeout(60); await touch("touchEnd", x, y); };
  await tapAt(gear.gearLeft + gear.gearWidth / 2, gear.gearTop + gear.gearHeight / 2);
  await waitFor("the settings panel to open", () => window.quiver.settingsOpen === 1);
  const sound = await page.evaluate(() => window.quiverAudio && window.quiverAudio.state);
  check(sound === "running", `the first touch starts the sound (${sound})`);
  await tapAt(WIDTH / 2, HEIGHT - 60);  // beside the card, over the road
  await waitFor("the settings panel to close", () => window.quiver.settingsOpen === 0);
  check((await game()).state === ARMED, "the gear and a tap on the open settings panel leave the ride unstarted");

  // A press and release at (x, y) that should start nothing: the level stays armed.
  const pressStartsNothing = async (x, y) => {
    await touch("touchStart", x, y);
    await page.waitForTimeout(300);
    await touch("touchEnd", x, y);
    await page.waitForTimeout(300);
    return (await game()).state === ARMED;
  };

  // -- on its side the phone shows a card asking for it upright, which takes the taps --
  await page.setViewportSize({ width: HEIGHT, height: WIDTH });
  await waitFor("the landscape card", () => window.quiver.landscapeCard === 1);
  check(await pressStartsNothing(HEIGHT / 2, WIDTH / 2), "on its side the phone shows the landscape card, and a press starts no ride");
  await page.setViewportSize({ width: WIDTH, height: HEIGHT });
  await waitFor("the landscape card to go", () => window.quiver.landscapeCard === 0);
  check((await game()).state === ARMED, "turned upright again, the card is gone and level 1 waits for its first press");

  // -- ride level 1, steering where the planner would, and tap on --
  let state = await playLevel(1);
  if (state.state === WON) {
    await tapOn();
    // -- moving on from level 1 brings up the rating card, over everything and taking the taps --
    await waitFor("the rating card", () => window.quiver.ratingCard === 1);
    await waitForLevel(2);
    check(await pressStartsNothing(WIDTH / 2, HEIGHT - 40) && (await game()).ratingCard === 1,
          "a press beside the rating card starts no ride of level 2 and leaves the card up");
    const card = await game();
    consoleLines.length = 0;
    await touch("touchStart", card.notNowX, card.notNowY);
    await page.waitForTimeout(60);
    await touch("touchEnd", card.notNowX, card.notNowY);
    await waitFor("the rating card to close", () => window.quiver.ratingCard === 0);
    check(consoleLines.some((line) => line.includes("Rating prompt: not now")), "\"Not now\" closes the rating card and is logged");
    await waitFor("level 2 to load", () => window.quiver.loadedLevel === 2 && window.quiver.state === 1);
    state = await game();
    check(state.loadedLevel === 2 && state.level === 2, `tapping on loads level 2 (stored level ${state.level})`);
    const stored = await page.evaluate(() => localStorage.getItem("quiver:Level"));
    check(stored === "i:2", `the new level is kept in local storage (${stored})`);

    // -- progress survives a reload --
    await page.reload();
    await waitFor("the game after the reload", () => window.quiver && window.quiver.ready && window.quiver.state >= 1);
    await waitForLevel(2).catch(() => {});
    state = await game();
    check(state.loadedLevel === 2 && state.level === 2, `after a reload the game plays level 2 again (level ${state.loadedLevel})`);
  }

  // -- a missing level file: the fallback level is played, and the game goes on --
  await page.evaluate(() => localStorage.setItem("quiver:Level", "i:2"));
  consoleLines.length = 0;
  await page.goto(`${url}${url.includes("?") ? "&" : "?"}missingLevel=2`);
  await waitForLevel(2);
  check(consoleLines.some((line) => line.includes("Level_2.json: is not built into this page")),
        "the missing level file is reported as not built into the page");
  check(consoleLines.some((line) => line.includes("Level 2: Level_2.json could not be built; playing the fallback level instead")),
        "the page says it plays the fallback level instead");
  state = await playLevel(2);
  if (state.state === WON) {
    await tapOn();
    await waitFor("level 3 to load after the fallback level", () => window.quiver.loadedLevel === 3 && window.quiver.state === 1);
    const stored = await page.evaluate(() => localStorage.getItem("quiver:Level"));
    check(stored === "i:3", `winning the fallback level moves on to level 3 and keeps it (${stored})`);
  }

  // -- saves at later levels start their authored level, and the ride moves --
  await page.goto(url);
  for (const saved of [6, 13, 20]) {
    await page.evaluate((n) => localStorage.setItem("quiver:Level", `i:${n}`), saved);
    consoleLines.length = 0;
    await page.reload();
    await waitForLevel(saved);
    check(!consoleLines.some((line) => line.includes("fallback level")),
          `a save at level ${saved} plays its authored file (Level_${saved}.json is built into the page)`);
    await touch("touchStart", WIDTH / 2);
    await waitFor(`the ride of level ${saved} to start`, () => window.quiver.state === 2 && window.quiver.rideDistance >= 0);
    const from = (await game()).rideDistance;
    await waitFor(`the swarm to ride on in level ${saved}`, (d) => window.quiver.rideDistance > d + 3, from);
    const to = (await game()).rideDistance;
    await lift();
    check(to > from + 3, `a save at level ${saved} starts a run that moves (${from.toFixed(1)} -> ${to.toFixed(1)} along the track)`);
  }
} catch (e) {
  check(false, e.message);
} finally {
  await phone.close();
}
check(uncaught.length === 0, `no uncaught error in the page (${uncaught.length}${uncaught.length ? ": " + uncaught[0] : ""})`);
console.log(`browser-play-test: ${((Date.now() - started) / 1000).toFixed(1)} s`);
finish();
