// The page around the game: arguments, the save folder on IndexedDB, audio and full screen
// on the first touch, the back gesture, and figures the browser tests read (window.skybus).
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const SAVE_DIR = '/save';
  const page = {
    loadStart: performance.now(),
    startedAt: null,      // ms from page load to the game's first frame
    saveSyncs: 0,         // finished copies of the save folder to IndexedDB
    saveError: null,
    audio: 'none',        // the audio context's state
    stopped: false,
    log: [],
    frames: 0,            // the game's frames so far, and the ms they took in all
    frameMs: 0,           // (the module's own work, without the browser's drawing)
  };
  window.skybus = page;
  // Opened with ?driver the page answers the tests' questions (what is on screen, where).
  if (new URLSearchParams(location.search).has('driver')) {
    page.ask = function (line) {
      return JSON.parse(Module.ccall('skybus_web_ask', 'string', ['string'], [line]));
    };
  }

  const touch = navigator.maxTouchPoints > 0 || 'ontouchstart' in window;
  const args = ['--save-dir', SAVE_DIR, '--assets', '/assets'];
  // Phones steer with the on-screen controls, as the app does.
  if (touch) args.push('--platform', 'android');

  // The save folder lives in memory and is copied to IndexedDB after every frame that
  // wrote. Copies never overlap: one asked for during a copy runs when it ends.
  let syncing = false, again = false;
  function syncSave() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) page.saveError = String(err); else page.saveSyncs++;
      if (again) { again = false; syncSave(); }
    });
  }

  function loadSave() {
    FS.mkdir(SAVE_DIR);
    FS.mount(IDBFS, {}, SAVE_DIR);
    Module.addRunDependency('skybus-save');
    FS.syncfs(true, function (err) {
      if (err) page.saveError = String(err);
      Module.removeRunDependency('skybus-save');
    });
  }

  // Browsers start audio only after a gesture: resume it on the first touch, click or key,
  // and ask for full screen in landscape at the same moment (phones allow it only then).
  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  function onGesture() {
    const ctx = audioContext();
    if (ctx && ctx.state !== 'running') ctx.resume().catch(function () {});
    if (touch && !document.fullscreenElement && document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen({navigationUI: 'hide'}).then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function () {});
    }
    if (ctx && ctx.state === 'running') {
      for (const t of ['touchend', 'pointerup', 'keydown']) window.removeEventListener(t, onGesture, true);
    }
  }
  for (const t of ['touchend', 'pointerup', 'keydown']) window.addEventListener(t, onGesture, true);
  setInterval(function () { const c = audioContext(); page.audio = c ? c.state : 'none'; }, 250);

  // A hidden page (another app, a call, the screen going off) pauses the level and writes
  // the save out at once; the audio stops until the page is seen again. Coming back leaves
  // the level paused.
  function watchVisibility() {
    let resumeAudio = false;
    document.addEventListener('visibilitychange', function () {
      const hidden = document.visibilityState === 'hidden';
      const ctx = audioContext();
      if (hidden && ctx && ctx.state === 'running') {
        resumeAudio = true;
        ctx.suspend().catch(function () {});
      } else if (!hidden && resumeAudio && ctx) {
        resumeAudio = false;
        ctx.resume().catch(function () {});
      }
      if (page.startedAt !== null && !page.stopped) Module._skybus_web_focus(hidden ? 0 : 1);
    });
  }
  watchVisibility();

  // The back gesture is the game's back key. One history entry stays ahead of the page so
  // the gesture lands here; when the game quits, the page goes back for real.
  history.pushState({skybus: true}, '');
  window.addEventListener('popstate', function () {
    if (page.stopped) return;
    Module._skybus_web_back();
    history.pushState({skybus: true}, '');
  });

  // After the first visit the page starts with no network: the service worker keeps this
  // build's files. offline is 'installing' until the game has started, then 'ready' once
  // they are all cached.
  page.offline = 'none';
  let workerAsked = false;
  function keepOffline() {
    if (workerAsked || !('serviceWorker' in navigator)) return;
    workerAsked = true;
    page.offline = 'installing';
    navigator.serviceWorker.ready.then(function () { page.offline = 'ready'; });
    // Asked for once the game runs, so that the worker's copies come from the files the page
    // has just downloaded (the browser only asks whether they changed) instead of a second
    // download beside the first. A start asks for a newer worker at once (the browser alone
    // may wait a day): a new build installs beside the old and takes over. With no network
    // the check fails and the cached build still serves.
    navigator.serviceWorker.register('sw.js')
      .then(function (registration) { return registration.update(); })
      .catch(function (e) {
        if (!navigator.serviceWorker.controller) page.offline = 'failed: ' + e;
      });
  }
  if ('serviceWorker' in navigator) page.offline = 'installing';

  // The menu has no right-click and the page does not scroll or zoom under the fingers.
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });

  let frameStart = 0;
  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [loadSave],
    print: function (t) { page.log.push(t); console.log(t); },
    printErr: function (t) { page.log.push(t); console.warn(t); },
    setStatus: function (t) { if (t) status.textContent = t; },
    skybusStarted: function () {
      page.startedAt = performance.now() - page.loadStart;
      status.classList.add('hidden');
      keepOffline();
    },
    skybusSyncSave: syncSave,
    preMainLoop: function () { frameStart = performance.now(); },
    postMainLoop: function () { page.frames++; page.frameMs += performance.now() - frameStart; },
    skybusStopped: function () { page.stopped = true; history.back(); },
    onAbort: function (what) {
      status.classList.remove('hidden');
      status.textContent = 'SkyBus stopped: ' + what;
      // A cached build that cannot start still looks for the next one.
      keepOffline();
    },
  };
})();
