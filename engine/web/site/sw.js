// The page's service worker: what the game has used is kept in the browser's cache, so a page
// opened again without a network plays from there ("install" puts it on the home screen with
// manifest.webmanifest).
//
// The program and the page are asked of the network first (a new build reaches the child at the
// next visit) and come from the cache only when the network fails. A screen's or level's file is
// named by its content (assets/<path>?v=<hash>, media.json): the cached copy is always the right
// one, so it is served from the cache first. The page hands over, once the worker runs, the files
// it fetched before (the first visit's download), which the worker then keeps too.
"use strict";
const CACHE = "letterlanes";

self.addEventListener("install", () => self.skipWaiting());
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

async function keep(request, response) {
  // Only whole answers of our own: a partial or failed one would be served as it is next time.
  if (response.ok && response.status === 200 && response.type === "basic") {
    const cache = await caches.open(CACHE);
    await cache.put(request, response.clone());
  }
  return response;
}

async function networkFirst(request) {
  try {
    return await keep(request, await fetch(request));
  } catch (e) {
    const cached = await caches.match(request, { ignoreSearch: request.mode === "navigate" });
    if (cached) return cached;
    throw e;
  }
}

async function cacheFirst(request) {
  const cached = await caches.match(request);
  return cached || keep(request, await fetch(request));
}

self.addEventListener("fetch", (event) => {
  const { request } = event;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith(url.pathname.includes("/assets/") && url.searchParams.has("v") ? cacheFirst(request) : networkFirst(request));
});

// The page's list of what it loaded before the worker ran: each kept, from the browser's HTTP
// cache where it can.
self.addEventListener("message", (event) => {
  if (!event.data || event.data.type !== "keep" || !Array.isArray(event.data.urls)) return;
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const href of event.data.urls) {
      const url = new URL(href, self.location.href);
      if (url.origin !== self.location.origin || (await cache.match(url.href))) continue;
      try {
        await keep(new Request(url.href), await fetch(url.href));
      } catch {
        // offline again: kept the next time it is fetched
      }
    }
    event.source && event.source.postMessage({ type: "kept" });
  })());
});
