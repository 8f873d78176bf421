// The stored settings and best times live in /persist/, a folder kept in IndexedDB. It is read
// before main() runs, so the game finds them at its first read; each write is copied back by
// twintiltPersist, one copy at a time (a write during a copy gets one more copy after it).
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('twintilt-persist');
  FS.syncfs(true, function (error) {
    if (error) {
      console.warn('twintilt: the stored settings and best times cannot be read (' + error +
                   '); this visit starts from the defaults and may not keep its changes');
    }
    removeRunDependency('twintilt-persist');
  });
});

(function () {
  var copying = false;
  var again = false;
  function copy() {
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.warn('twintilt: the stored settings and best times cannot be saved (' + error + ')');
      if (again) {
        again = false;
        copy();
      }
    });
  }
  Module['twintiltPersist'] = function () {
    if (copying) again = true;
    else copy();
  };
  // True once every write has reached IndexedDB (a page may wait for it before it reloads).
  Module['twintiltStored'] = function () { return !copying && !again; };
})();
