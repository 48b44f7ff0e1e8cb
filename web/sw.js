// The players' page's offline cache. The first visit keeps the page's three files in one cache
// named after this build; later visits are served from it, with or without a network.
//
// A new build is a new sw.js (its names below change): the browser installs it beside the running
// one, it fetches the new files into a cache of their own and checks that quiver.js and
// quiver.wasm are of one build, so a game never starts with one file of each. Then it takes over
// and drops the old cache: a page already running asked for both its files at once, at its start,
// from the old cache, so it keeps one build; the next start runs the new one. Progress lives in
// local storage, which no cache change touches.
const FILES = "@QUIVER_FILES@";  // quiver.js and quiver.wasm of this build (as the page knows them)
const CACHE = "quiver-@QUIVER_CACHE@";  // the whole page of this build
const PAGE = ["./", "quiver.js", "quiver.wasm"];

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
const sha256 = async (bytes) => hex(await crypto.subtle.digest("SHA-256", bytes));

self.addEventListener("install", (event) => event.waitUntil((async () => {
  // "no-cache": what the server has now, never a file of an older build from the HTTP cache.
  const responses = await Promise.all(PAGE.map((path) => fetch(path, { cache: "no-cache" })));
  const missing = responses.find((r) => !r.ok);
  if (missing) throw new Error(`${missing.url}: ${missing.status}`);
  const code = await Promise.all(responses.slice(1).map(async (r) => sha256(await r.clone().arrayBuffer())));
  const files = (await sha256(new TextEncoder().encode(code.join("")))).slice(0, 16);
  if (files !== FILES) throw new Error(`quiver.js and quiver.wasm are not this build's (${files}); a deploy half done?`);
  const cache = await caches.open(CACHE);
  await Promise.all(PAGE.map((path, i) => cache.put(path, responses[i])));
  await self.skipWaiting();
})()));

self.addEventListener("activate", (event) => event.waitUntil((async () => {
  for (const name of await caches.keys()) if (name.startsWith("quiver-") && name !== CACHE) await caches.delete(name);
  await self.clients.claim();
})()));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  const visit = request.mode === "navigate";
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // Any address of the page is the page (its query is never read by the players' page).
    const kept = await cache.match(visit ? "./" : request);
    // Each visit looks for a newer build, for the next start.
    if (visit) event.waitUntil(self.registration.update().catch(() => {}));
    if (kept) return kept;
    const response = await fetch(request);
    // The manifest and the icons, fetched when the page is installed, are kept for offline too.
    if (response.ok && !visit) await cache.put(request, response.clone());
    return response;
  })());
});
