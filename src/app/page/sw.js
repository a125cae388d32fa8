// The page's service worker: after the first visit the game starts without
// the network. Every file of one build is kept in one cache whose name holds
// that build's hash (the build writes it in below), so a new build is a new
// worker that fetches the new files whole and then drops the old cache: a
// page never mixes the program of one build with the data of another.
'use strict';

const VERSION = '@ISLEFALL_BUILD_HASH@';
const CACHE = 'islefall-' + VERSION;
const FILES = [@ISLEFALL_CACHED_FILES@];
const PAGE = 'index.html';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // 'reload' skips the browser's HTTP cache, which may still hold the old build.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('islefall-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The build's own files come from the cache (the page's query, ?seed=7 and
// the like, is the game's command line, not another file); anything else
// goes to the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (name === '') name = PAGE;
  if (!FILES.includes(name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(name);
    return hit || fetch(request);
  })());
});
