// The game's service worker: it keeps every file the game needs in a cache
// named after the build, so the game starts and plays with no network.
// build-site.sh writes the build's version and file list in place of the two
// markers below; a new build is a new version, and so a new cache.
'use strict';

const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'pelmora-' + VERSION;

self.addEventListener('install', (event) => {
  // A file that cannot be fetched fails the install: the previous version
  // stays in charge rather than a cache missing part of the game. The files
  // come through the HTTP cache, revalidated (the host says no-cache), so the
  // page's own first download is not made twice.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith('pelmora-') && name !== CACHE).map((name) => caches.delete(name)))));
});

// A new version waits until the page asks for it, which the page does only
// while it starts, before any level (index.html).
self.addEventListener('message', (event) => {
  if (event.data === 'take-update')
    self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
    return;
  // The page's address may carry flags (?level=12): the cached page serves them all.
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, {ignoreSearch: true}).then((hit) => hit || fetch(request))));
});
