// The game's service worker: it keeps every file the game needs in a cache
// named after the build, so the game starts and plays with no network.
// build-site.sh writes the build's version and file lists in place of the
// markers below; a new build is a new version, and so a new cache.
'use strict';

const VERSION = '@VERSION@';
// What every device needs, cached when the worker is installed.
const FILES = @FILES@;
// The sprite sheets, in packages per density: a device needs those of one
// density, the one its page reads (index.html names them), so each is cached
// when the page asks for it and not before.
const DENSITY_FILES = @DENSITY_FILES@;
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

// Keeps density packages in the cache, each unless it is there already.
function keepDensity(names) {
  return caches.open(CACHE).then((cache) => Promise.all(names.filter((name) => DENSITY_FILES.includes(name)).map(
    (name) => cache.match(name).then((hit) => hit || cache.add(name)))));
}

self.addEventListener('message', (event) => {
  // A new version waits until the page asks for it, which the page does only
  // while it starts, before any level (index.html).
  if (event.data === 'take-update')
    self.skipWaiting();
  // The page names the density packages it may read.
  else if (event.data && Array.isArray(event.data.keep))
    event.waitUntil(keepDensity(event.data.keep));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin)
    return;
  // The page's address may carry flags (?level=12): the cached page serves them all.
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, {ignoreSearch: true}).then((hit) => {
    if (hit)
      return hit;
    return fetch(request).then((response) => {
      // A density package fetched for the first time (another orientation
      // or screen) is kept for the next start without the network.
      const name = url.pathname.slice(url.pathname.lastIndexOf('/') + 1);
      if (response.ok && DENSITY_FILES.includes(name))
        cache.put(name, response.clone());
      return response;
    });
  })));
});
