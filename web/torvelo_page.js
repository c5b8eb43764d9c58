// The page's half of the browser backend: drawing into the canvas, the storage folder
// (page_storage.js), full screen, and the module player. The game calls in through Module.torvelo.
Module.torvelo = (() => {
  const canvas = document.getElementById('canvas');
  const context = canvas.getContext('2d', {alpha: false});
  let image = null;

  const STORAGE = '/save';

  // Figures the browser test reads.
  const stats = {firstFrameMs: null, steps: [], frames: 0, gameFrames: 0, presses: 0};

  const storage = TorveloStorage.bridge({
    folder: STORAGE,
    fs: () => FS,
    lost(what, err) {
      console.log('Torvelo: this browser keeps no records (' + what + ': ' + (err && err.message || err) + ')');
    },
  });

  // The folder is filled from IndexedDB before main runs, so that the game's first frame
  // already sees the records; a browser that does not answer holds the game up 2 s at most.
  function mountStorage() {
    FS.mkdir(STORAGE);
    addRunDependency('torvelo-storage');
    storage.open(() => removeRunDependency('torvelo-storage'));
  }

  // Music: chiptune3 plays the modules with libopenmpt in an AudioWorklet. Its script is
  // fetched at once; the player (and its AudioContext) is made only at the first gesture.
  const music = (() => {
    let playerClass = null;
    let player = null;
    let ready = false;
    let unlocked = false;
    let want = null;  // {path, volume} or null for silence
    let playing = null;
    let volume = 1;
    const missing = new Set();
    const state = {track: null, volume: 0, started: false, loaded: null, position: 0, error: null};

    const loading = import('./chiptune3/chiptune3.js')
      .then((m) => { playerClass = m.ChiptuneJsPlayer; if (unlocked) make(); })
      .catch((err) => { state.error = 'player: ' + err; console.warn('Torvelo: no music player', err); });

    function make() {
      if (player || !playerClass) return;
      try {
        player = new playerClass({repeatCount: -1});
      } catch (err) {
        state.error = 'audio: ' + err;
        console.warn('Torvelo: no sound', err);
        return;
      }
      player.onInitialized(() => { ready = true; apply(); });
      player.onMetadata(() => { state.loaded = playing; });
      player.onProgress((p) => { state.position = p.pos; });
      player.onError((e) => { state.error = e && e.type; });
      player.context.resume().catch(() => {});
    }

    function apply() {
      if (!player || !ready) return;
      if (!want) {
        if (playing) player.stop();
        playing = null;
        return;
      }
      player.setVol(want.volume);
      if (playing === want.path) return;
      let bytes;
      try {
        bytes = FS.readFile(want.path);
      } catch (err) {
        if (!missing.has(want.path)) console.warn('Torvelo: no music file ' + want.path);
        missing.add(want.path);
        if (playing) player.stop();
        playing = null;
        return;
      }
      playing = want.path;
      state.started = true;
      player.play(bytes.slice().buffer);
    }

    return {
      state,
      loading,
      unlock() {
        unlocked = true;
        if (playerClass) make();
        if (player) player.context.resume().catch(() => {});
      },
      play(path, v) {
        want = {path, volume: v};
        state.track = path;
        state.volume = v;
        apply();
      },
      volume(v) {
        if (want) want.volume = v;
        state.volume = v;
        if (player && ready) player.setVol(v);
      },
      stop() {
        want = null;
        state.track = null;
        state.volume = 0;
        apply();
      },
      context() { return player && player.context; },
    };
  })();

  function requestFullscreen(on) {
    const page = document.documentElement;
    const request = on
      ? (page.requestFullscreen || page.webkitRequestFullscreen)
      : (document.exitFullscreen || document.webkitExitFullscreen);
    if (!request) return;
    try {
      const p = request.call(on ? page : document);
      // A refusal is no error of the game's: the frame loop notices the page as it stays.
      if (p && p.catch) p.catch(() => {});
    } catch (err) { /* refused */ }
  }

  return {
    stats,
    music,
    mountStorage,
    storage,
    storageKept: () => storage.kept(),
    // A byte string of the game's memory: file texts are bytes, whatever their encoding.
    bytes(pointer, count) {
      let text = '';
      for (let i = 0; i < count; i++) text += String.fromCharCode(HEAPU8[pointer + i]);
      return text;
    },
    present(pixels, width, height) {
      if (!image || image.width !== width || image.height !== height) {
        image = context.createImageData(width, height);
      }
      image.data.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
      context.putImageData(image, 0, 0);
      stats.frames++;
      if (stats.firstFrameMs === null) stats.firstFrameMs = performance.now();
    },
    canvasRect() { return canvas.getBoundingClientRect(); },
    touchFirst() {
      return !!(window.matchMedia && window.matchMedia('(hover: none) and (pointer: coarse)').matches);
    },
    ended() {
      const reopen = () => (storage.busy() ? setTimeout(reopen, 20) : location.reload());
      reopen();
    },
    isFullscreen() { return !!(document.fullscreenElement || document.webkitFullscreenElement); },
    setFullscreen: requestFullscreen,
    pointerHidden(hidden) { canvas.style.cursor = hidden ? 'none' : ''; },
    screen(name) {
      document.body.dataset.screen = name;
    },
    stepTime(ms) {
      stats.gameFrames++;
      stats.steps.push(ms);
      if (stats.steps.length > 600) stats.steps.shift();
    },
    wasmBytes() { return HEAPU8.length; },
  };
})();

Module.canvas = document.getElementById('canvas');
Module.preRun = (Module.preRun || []).concat([() => Module.torvelo.mountStorage()]);
Module.print = (text) => console.log(text);
