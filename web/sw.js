// Quenby's service worker: keeps the site for offline starts.
//
// The site's files (listed at build time with the build's version, so that a
// new build installs a new cache and drops the old one) are served from the
// cache; files under content/ (deals, daily deals, themes, promotion) come from
// the network first and from the last copy when offline. Everything else goes
// to the network untouched. Paths are relative to the worker's own folder, so
// the site works under any path of a static host.
'use strict';

// Filled in by scripts/web/site-assets.sh.
const VERSION = 'dev'; // quenby-version
const PRECACHE = []; // quenby-precache

const SITE_CACHE = 'quenby-site-' + VERSION;
const CONTENT_CACHE = 'quenby-content';
const BASE = new URL('./', self.location).href;

function siteUrl(path) {
  return new URL(path, BASE).href;
}

// The URL without its query ("?t=123" cache breakers) as the cache key.
function keyOf(url) {
  const u = new URL(url);
  u.search = '';
  u.hash = '';
  return u.href;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(SITE_CACHE);
    // The page may have stored the big files it fetched itself already.
    for (const path of PRECACHE) {
      const url = siteUrl(path);
      if (await cache.match(url)) continue;
      const res = await fetch(url, {cache: 'no-cache'});
      if (!res.ok) throw new Error(path + ': HTTP ' + res.status);
      await cache.put(url, res);
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('quenby-site-') && name !== SITE_CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

async function networkFirst(request) {
  const cache = await caches.open(CONTENT_CACHE);
  try {
    const res = await fetch(request);
    if (res.ok) await cache.put(keyOf(request.url), res.clone());
    return res;
  } catch (e) {
    const kept = await cache.match(keyOf(request.url));
    if (kept) return kept;
    throw e;
  }
}

async function cacheFirst(request) {
  const cache = await caches.open(SITE_CACHE);
  let key = keyOf(request.url);
  if (request.mode === 'navigate' && key === BASE) key = siteUrl('index.html');
  const kept = await cache.match(key);
  if (kept) return kept;
  return fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(BASE)) return;
  const path = keyOf(request.url).slice(BASE.length);
  if (path.startsWith('content/')) {
    event.respondWith(networkFirst(request));
  } else if (path === '' || PRECACHE.includes(path)) {
    event.respondWith(cacheFirst(request));
  }
});
