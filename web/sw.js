// The service worker: after one visit the course starts offline, and every
// file fetched since (each lesson opened) is kept. Each release has its
// own cache; a new one fetches again what the old cache held and then
// replaces it.
const RELEASE = '@RELEASE@';
const CACHE = 'tally-' + RELEASE;
const SHELL = @SHELL@;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(SHELL.map((path) => new Request(path, { cache: 'reload' })));
    // What an older release kept (lessons opened before), fetched anew.
    const kept = new Set();
    for (const name of await caches.keys()) {
      if (name === CACHE || !name.startsWith('tally-')) continue;
      for (const request of await (await caches.open(name)).keys()) kept.add(request.url);
    }
    await Promise.allSettled([...kept].map(async (url) => {
      const response = await fetch(url, { cache: 'reload' });
      if (response.ok) await cache.put(url, response);
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name !== CACHE && name.startsWith('tally-')) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page itself, whatever its parameters.
    const key = request.mode === 'navigate' ? new URL('index.html', self.registration.scope).href : request;
    const hit = await cache.match(key, { ignoreSearch: request.mode === 'navigate' });
    if (hit) return hit;
    const response = await fetch(request);
    if (response.ok && response.type === 'basic') cache.put(key, response.clone());
    return response;
  })());
});
