// The page's service worker: keeps this build's files in a cache of their own so the game starts
// and plays without a network after the first visit.
//
// - Install: fetches every file of this build (the build writes their names and a version in) into
//   the cache "scrubin-<version>", through the browser's HTTP cache: the page registers the worker
//   once its own downloads are in, so those are not downloaded twice. Nothing changes for a page
//   that is open meanwhile.
// - Activate: takes over at once and drops the caches of other versions.
// - Fetch: the game's files come from the cache; what is not there comes from the network. The
//   page itself comes from the cache too, so a start needs no round trip; the browser checks this
//   worker for a change on every start, so a new build is installed in the background then and
//   runs from the next start on.
"use strict";

const BUILD = /*SCRUBIN_WORKER*/{};
const CACHE = "scrubin-" + BUILD.version;
const PAGE = new URL("./", self.registration.scope).href;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(BUILD.files)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n.startsWith("scrubin-") && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // Any address of the page (with a query such as ?autoplay=1, or its old name) is the page.
  const url = new URL(request.url);
  const isPage = request.mode === "navigate" && (url.pathname === new URL(PAGE).pathname ||
                                                 url.pathname.endsWith("/index.html") ||
                                                 url.pathname.endsWith("/scrubin.html"));
  const key = isPage ? PAGE : request;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key, { ignoreSearch: isPage }).then((hit) => {
    if (hit) return hit;
    return fetch(request).then((response) => {
      // Only this build's own files are kept: anything else passes through.
      const name = url.pathname.slice(url.pathname.lastIndexOf("/") + 1);
      if (response.ok && !isPage && BUILD.files.includes(name)) cache.put(request, response.clone());
      return response;
    });
  })));
});
