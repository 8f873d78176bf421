// Keeps every file of the game so that a later visit starts and plays with no network. The build
// stamps the version and the file list below (scripts/lib/stamp_service_worker.py): a new build is a
// new cache, and the old one is dropped once the new worker takes over.
const BUILD_VERSION = "@BUILD_VERSION@";
const BUILD_FILES = ["@BUILD_FILES@"];
const CACHE_PREFIX = "twintilt-";
const CACHE_NAME = CACHE_PREFIX + BUILD_VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE_NAME)
      // "no-cache" revalidates with the server: this build's files, mostly as cheap 304s after the first load.
      .then((cache) => cache.addAll(BUILD_FILES.map((file) => new Request(file, { cache: "no-cache" }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names.filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE_NAME).map((name) => caches.delete(name)),
        ),
      )
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  // Query strings only switch page features (?autoplay=1): the files are the same.
  event.respondWith(
    caches
      .open(CACHE_NAME)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(request)),
  );
});
