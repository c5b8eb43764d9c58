// The service worker: keeps every file of the site, so that after one visit the game
// loads and plays with no network. The build puts SITE before this script: each file with
// the hash of its content. A file is kept under its name and that hash, so a new version
// fetches only the files that changed, in the background, checks each against its hash,
// and takes over only when no page of the old version is open: each page is served the
// files of the one version it was opened with.
const CACHE = 'torvelo-site';
const scope = new URL(self.registration.scope);
const keyOf = (name) => new URL(name + '?v=' + SITE.files[name], scope).href;

async function hashOf(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('').slice(0, 16);
}

async function keep(cache, name) {
  const key = keyOf(name);
  if (await cache.match(key)) return;
  const response = await fetch(new URL(name, scope), { cache: 'no-cache' });
  if (!response.ok) throw new Error(name + ': ' + response.status);
  const bytes = await response.arrayBuffer();
  // The server may already hold a newer version than this worker's list: such a file
  // belongs to another version, and this one is not installed.
  if (await hashOf(bytes) !== SITE.files[name]) throw new Error(name + ' is not of version ' + SITE.version);
  const type = response.headers.get('Content-Type');
  await cache.put(key, new Response(bytes, { headers: type ? { 'Content-Type': type } : {} }));
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(Object.keys(SITE.files).map((name) => keep(cache, name)))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    // No page of an older version is open now: its files can go.
    const wanted = new Set(Object.keys(SITE.files).map(keyOf));
    const cache = await caches.open(CACHE);
    for (const request of await cache.keys()) {
      if (!wanted.has(request.url)) await cache.delete(request);
    }
    // Pages opened before any worker was there (the first visit) are of this version.
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name;
  try {
    name = decodeURIComponent(url.pathname.slice(scope.pathname.length)) || 'index.html';
  } catch (err) {
    return;
  }
  if (!Object.prototype.hasOwnProperty.call(SITE.files, name)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(keyOf(name)))
    .then((kept) => kept || fetch(request)));
});
