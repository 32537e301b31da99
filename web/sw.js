// The offline copy of the game. Every file but the page itself has its content's hash in its
// name, so a cache holds one build only and a name never means other bytes. At install the
// files the page has already put in this version's cache (what it fetched to start the game)
// are kept, and the rest is fetched past the browser's HTTP cache, so a server's cache headers
// can never hand an old file to a new version. The version becomes active only once its cache
// is whole; then, and only then, the old caches go. Requests are answered from the cache first
// (a query such as ?autoplay=1 does not make a new page).
'use strict';

const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'pedalworks-' + VERSION;

async function fill() {
  const cache = await caches.open(CACHE);
  for (const file of FILES) {
    if (await cache.match(file)) continue;
    const response = await fetch(new Request(file, { cache: 'no-store' }));
    // A failed file fails the install: the old version stays in use, and the next visit tries again.
    if (!response.ok) throw new Error(`pedalworks: ${file}: HTTP ${response.status}`);
    await cache.put(file, response);
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(fill().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('pedalworks-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
