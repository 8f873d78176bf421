// The page around the game: the window.twintilt state the game publishes each frame, the prompts
// (rotate, lost graphics, motion permission) and the requests a browser grants only to a gesture.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const rotatePrompt = document.getElementById('rotate');
  const contextLost = document.getElementById('context-lost');
  const motionButton = document.getElementById('motion-permission');
  const failure = document.getElementById('failure');

  const state = {
    ready: false, state: 'Splash', roll: 0, sessionTime: 0, tiltWarning: false,
    hasMotion: false, hasTouch: false, frame: 0, shotsLeft: 0, shotsRight: 0,
  };

  // The last finished session's replay file as base64, or null before one finished.
  function replay() {
    const game = window.Module;
    if (!game || typeof game.ccall !== 'function' || !game.FS) return null;
    const file = game.ccall('twintilt_last_replay', 'string', [], []);
    if (!file) return null;
    const bytes = game.FS.readFile(file);
    let text = '';
    const chunk = 0x8000;
    for (let i = 0; i < bytes.length; i += chunk) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + chunk));
    }
    return btoa(text);
  }

  const api = {};
  for (const key of Object.keys(state)) {
    Object.defineProperty(api, key, { get: () => state[key], enumerable: true });
  }
  api.replay = replay;
  Object.defineProperty(window, 'twintilt', { value: Object.freeze(api), writable: false });

  function showContextLost() {
    contextLost.hidden = false;
    rotatePrompt.hidden = true;
    motionButton.hidden = true;
  }

  // Called by the game once a frame.
  window.twintiltPage = {
    publish(next) {
      for (const key of Object.keys(state)) state[key] = next[key];
      rotatePrompt.hidden = !next.wantsLandscape || !contextLost.hidden;
      if (next.hasMotion) motionButton.hidden = true;  // motion flows: nothing left to ask
      if (next.contextLost) showContextLost();
    },
    fail(reason) {
      document.getElementById('failure-reason').textContent = reason;
      failure.hidden = false;
    },
  };

  canvas.addEventListener('webglcontextlost', showContextLost);
  document.getElementById('context-lost-reload').addEventListener('click', () => location.reload());
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  // Pinching the page (Safari's own gesture events) would zoom it.
  document.addEventListener('gesturestart', (event) => event.preventDefault());

  // Fullscreen and the landscape lock, asked once from the first tap; a refusal is fine.
  let askedForFullscreen = false;
  function enterFullscreen() {
    if (askedForFullscreen) return;
    askedForFullscreen = true;
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    const lockLandscape = () => {
      if (screen.orientation && typeof screen.orientation.lock === 'function') {
        screen.orientation.lock('landscape').catch(() => {});
      }
    };
    if (!request || document.fullscreenElement) return;
    try {
      const asked = request.call(root, { navigationUI: 'hide' });
      if (asked && typeof asked.then === 'function') asked.then(lockLandscape, () => {});
    } catch (refused) {
      // Not allowed here: the game plays in the page as it is.
    }
  }
  document.addEventListener('touchend', enterFullscreen, { capture: true, passive: true });
  document.addEventListener('click', () => {
    if (window.matchMedia('(pointer: coarse)').matches) enterFullscreen();
  }, true);

  // Where the browser asks before it shares motion, the question needs a tap of its own.
  if (typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function') {
    motionButton.hidden = false;
    motionButton.addEventListener('click', () => {
      DeviceMotionEvent.requestPermission().then((answer) => {
        if (answer === 'granted') {
          motionButton.hidden = true;
        } else {
          motionButton.textContent = 'Motion is off: allow it in the browser settings';
        }
      }, () => {
        motionButton.textContent = 'Motion is off: allow it in the browser settings';
      });
    });
  }

  // Keeps the game's files so later visits start without the network (sw.js, stamped by scripts/web).
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('twintilt: no offline play: ' + error));
  }

  window.Module = {
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
})();
