// Browser figures of a page, for scripts/perf-report.sh: a phone (390 x 844, device pixel ratio 3
// unless told, touch) in Debian's Chromium opens the page with a fresh profile, and the page's own
// clock says
//   first: when its first frame was drawn (window.quiver.firstFrameAt, ms after navigation began);
//   startup: the game's own start-up work (window.quiver.startupMs; the floor page has none);
//   work:  the median time inside one animation-frame callback: the page's own work a frame;
//   interval: the median time between animation frames, over `seconds` of frames after the first.
// Then each page is opened once more with every WebGL call counted (the counting itself costs time,
// so these frames are not timed): the median number of GL calls and of draw calls a frame.
// Each page is opened `runs` times, the pages taking turns, so both see the same machine; the
// figures are the medians over the runs. Prints one JSON line per page.
//   node perf-measure.mjs [--runs N] [--seconds S] [--ratio R] NAME=URL ...
import { openPhone } from "./phone.mjs";

const args = process.argv.slice(2);
let runs = 3, seconds = 4, ratio = 3;
const pages = [];
for (let i = 0; i < args.length; i++) {
  if (args[i] === "--runs") runs = Number(args[++i]);
  else if (args[i] === "--seconds") seconds = Number(args[++i]);
  else if (args[i] === "--ratio") ratio = Number(args[++i]);
  else {
    const at = args[i].indexOf("=");
    pages.push({ name: args[i].slice(0, at), url: args[i].slice(at + 1), first: [], startup: [], work: [], interval: [],
                 glCalls: NaN, drawCalls: NaN });
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  if (!sorted.length) return NaN;
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// Times every animation-frame callback the page asks for, before any of its scripts runs.
const timing = () => {
  const ask = window.requestAnimationFrame.bind(window);
  window.quiverPerf = { work: [], at: [] };
  window.requestAnimationFrame = (callback) => ask((time) => {
    const start = performance.now();
    callback(time);
    window.quiverPerf.work.push(performance.now() - start);
    window.quiverPerf.at.push(start);
  });
};

// Counts the calls on every WebGL context, frame by frame (one animation-frame callback a frame).
const counting = () => {
  const counts = { gl: [], draw: [] };
  let gl = 0, draw = 0;
  window.quiverGlCounts = counts;
  const proto = WebGLRenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const descriptor = Object.getOwnPropertyDescriptor(proto, name);
    if (typeof descriptor.value !== "function" || name === "constructor") continue;
    const call = descriptor.value;
    const draws = name === "drawElements" || name === "drawArrays";
    proto[name] = function (...values) {
      ++gl;
      if (draws) ++draw;
      return call.apply(this, values);
    };
  }
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => ask((time) => {
    gl = 0;
    draw = 0;
    callback(time);
    counts.gl.push(gl);
    counts.draw.push(draw);
  });
};

// Opens the page on a fresh phone with the script in place before its own, waits until the game is
// ready and then for the given time, and hands back what read() takes from the page.
async function readPage(url, script, waitMs, read) {
  const phone = await openPhone({ deviceScaleFactor: ratio });
  try {
    const tab = phone.context.pages()[0] || (await phone.context.newPage());
    await tab.addInitScript(script);
    await tab.goto(url);
    await tab.waitForFunction(() => window.quiver && window.quiver.ready, null, { timeout: 60000 });
    await tab.waitForTimeout(waitMs);
    return await tab.evaluate(read);
  } finally {
    await phone.close();
  }
}

async function count(page) {
  const counts = await readPage(page.url, counting, 2000, () => {
    const { gl, draw } = window.quiverGlCounts;
    const from = Math.min(5, gl.length);  // past the start-up's frames, as the timing is
    return { gl: gl.slice(from), draw: draw.slice(from) };
  });
  page.glCalls = median(counts.gl);
  page.drawCalls = median(counts.draw);
}

async function measure(page) {
  const figures = await readPage(page.url, timing, seconds * 1000, () => {
    const { work, at } = window.quiverPerf;
    // The frames after the first one (the start-up's own frame is the first-frame figure).
    const from = Math.min(5, work.length);
    const intervals = [];
    for (let i = from + 1; i < at.length; i++) intervals.push(at[i] - at[i - 1]);
    return { first: window.quiver.firstFrameAt, startup: window.quiver.startupMs || 0, work: work.slice(from), intervals,
             isolated: window.crossOriginIsolated };
  });
  page.first.push(figures.first);
  page.startup.push(figures.startup);
  page.work.push(median(figures.work));
  page.interval.push(median(figures.intervals));
  page.isolated = figures.isolated;
}

for (let run = 0; run < runs; run++) {
  for (const page of pages) await measure(page);
}
for (const page of pages) await count(page);
for (const page of pages) {
  console.log(JSON.stringify({
    page: page.name, ratio, runs,
    firstFrameMs: median(page.first), startupMs: median(page.startup), workMs: median(page.work), intervalMs: median(page.interval),
    fps: 1000 / median(page.interval), glCalls: page.glCalls, drawCalls: page.drawCalls,
    // Unless the page was served cross-origin isolated, its clock reads in steps of 0.1 ms.
    fineClock: page.isolated,
  }));
}
