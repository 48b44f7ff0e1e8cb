// Browser replay test: a pointer trace recorded by the headless runner replays in the phone's
// browser to the same results. quiver-sim's planner plays the five levels and records its finger; the
// test page (dist-test/) is handed that trace before the game starts (window.quiverReplay), plays
// it at the fixed step in WebGL with a fresh player, and its report lines must equal quiver-sim's
// byte for byte: the same outcomes, arrow counts, coins, event times and frame counts.
//   node browser-replay-test.mjs [URL] [QUIVER_SIM]   (defaults: http://127.0.0.1:8080/dist-test/, ../build/app/quiver-sim/quiver-sim)
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { makeChecks, openPhone } from "./phone.mjs";

const url = process.argv[2] || "http://127.0.0.1:8080/dist-test/";
const sim = process.argv[3] || "../build/app/quiver-sim/quiver-sim";
const LEVELS = 5;
// Frames the page runs per picture: the result is the same at any speed, and software WebGL is slow.
const FRAMES_PER_PICTURE = 12;
const started = Date.now();
const { check, finish } = makeChecks("browser-replay-test");

const dir = mkdtempSync(join(tmpdir(), "quiver-replay-"));
const tracePath = join(dir, "run.trace");
const expected = execFileSync(sim, ["--levels", String(LEVELS), "--bot", "planner", "--seed", "11",
                                    "--record", tracePath, "--report", "json"], { stdio: ["ignore", "pipe", "ignore"] })
  .toString().trim().split("\n");
const trace = readFileSync(tracePath, "utf8");
rmSync(dir, { recursive: true, force: true });
check(expected.length === LEVELS, `quiver-sim recorded ${expected.length} levels (${trace.split("\n").length} trace lines)`);

const phone = await openPhone();
try {
  const page = phone.context.pages()[0] || (await phone.context.newPage());
  page.on("pageerror", (e) => console.log(`  [page error] ${e.message}`));
  await page.addInitScript(([text, levels, framesPerPicture]) => { window.quiverReplay = { trace: text, levels, framesPerPicture }; },
                           [trace, LEVELS, FRAMES_PER_PICTURE]);
  await page.goto(url);
  await page.waitForFunction(() => window.quiver && window.quiver.replayDone === 1, null, { timeout: 420000, polling: 250 })
    .catch(() => { throw new Error("timed out waiting for the replay to end"); });
  const game = await page.evaluate(() => ({ ...window.quiver }));
  const reports = game.replayReports || [];
  check(game.replayFailed !== 1, "the page played the whole trace");
  check(reports.length === expected.length, `the page reported ${reports.length} levels`);
  for (let i = 0; i < Math.max(reports.length, expected.length); i++) {
    const same = reports[i] === expected[i];
    const r = expected[i] ? JSON.parse(expected[i]) : {};
    check(same, `${r.scene} (${r.outcome}, ${r.arrows_at_finish} arrows at the finish, ${r.coins_after} coins after) reads the same in the browser as headless`);
    if (!same) console.log(`  headless: ${expected[i]}\n  browser:  ${reports[i]}`);
  }
  const stored = await page.evaluate(() => localStorage.getItem("quiver:Level"));
  check(stored === null, `the replay left the player's stored progress alone (${stored})`);
} catch (e) {
  check(false, e.message);
} finally {
  await phone.close();
}
console.log(`browser-replay-test: ${((Date.now() - started) / 1000).toFixed(1)} s`);
finish();
