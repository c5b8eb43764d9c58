// The page's half of the browser backend: drawing into the canvas, the storage folder
// (page_storage.js), full screen, and the module player. The game calls in through Module.torvelo.
Module.torvelo = (() => {
  const canvas = document.getElementById('canvas');
  const context = canvas.getContext('2d', {alpha: false});
  let image = null;

  const STORAGE = '/save';

  // Figures the browser test reads.
  const stats = {firstFrameMs: null, playerMs: null, steps: [], frames: 0, gameFrames: 0, presses: 0, shared: null};

  const storage = TorveloStorage.bridge({
    folder: STORAGE,
    fs: () => FS,
    lost(what, err) {
      console.log('Torvelo: this browser keeps no records (' + what + ': ' + (err && err.message || err) + ')');
    },
  });

  // The stored files are read while the game's own files load, and put in the folder
  // before main runs, so that the game's first frame already sees the records; a browser
  // that does not answer holds the game up 2 s at most.
  storage.open();
  function mountStorage() {
    FS.mkdir(STORAGE);
    addRunDependency('torvelo-storage');
    storage.fill(() => removeRunDependency('torvelo-storage'));
  }

  // Music: chiptune3 plays the modules with libopenmpt in an AudioWorklet. Its scripts
  // and the module asked for load in the background once the first frame is up; the
  // player (and its AudioContext) is made at the first gesture. What failed to load is
  // tried again at the next gesture. The music fades for a few milliseconds where it
  // starts and stops (no click), and rests while the page is hidden.
  const music = (() => {
    const WORKLET = 'chiptune3/chiptune3.worklet.js';
    const FADE_S = 0.008;
    let playerClass = null;
    let loading = null;
    let attempts = 0;
    let context = null;
    let fade = null;
    let workletReady = null;
    let player = null;
    let ready = false;
    let unlocked = false;
    let want = null;  // {path, volume} or null for silence
    let playing = null;
    let switching = 0;
    const modules = new Map();  // path -> ArrayBuffer
    const fetching = new Set();
    const warned = new Set();
    const state = {track: null, volume: 0, started: false, loaded: null, position: 0, error: null, hidden: false};

    function warnOnce(what, err) {
      state.error = what + ': ' + (err && err.message || err);
      if (warned.has(what)) return;
      warned.add(what);
      console.warn('Torvelo: ' + what + ' (' + (err && err.message || err) + ')');
    }

    const fetched = (url) => fetch(url).then((r) => {
      if (!r.ok) throw new Error(url + ': ' + r.status);
      return r.arrayBuffer();
    });

    // The player's scripts. A failed import is remembered by the browser under its URL,
    // so a second try asks under another.
    function load() {
      if (playerClass || loading) return;
      attempts++;
      const again = attempts > 1 ? '?try=' + attempts : '';
      loading = Promise.all([import('./chiptune3/chiptune3.js' + again), fetched(WORKLET),
        fetched('chiptune3/libopenmpt.worklet.js')])
        .then(([m]) => {
          playerClass = m.ChiptuneJsPlayer;
          loading = null;
          stats.playerMs = performance.now();
          if (unlocked) make();
        })
        .catch((err) => {
          loading = null;
          warnOnce('no music player yet', err);
        });
    }

    function loadModule(path) {
      if (!path || modules.has(path) || fetching.has(path)) return;
      fetching.add(path);
      fetched(path)
        .then((bytes) => {
          modules.set(path, bytes);
          apply();
        })
        .catch((err) => warnOnce('no music file ' + path, err))
        .finally(() => fetching.delete(path));
    }

    function make() {
      if (!playerClass || player) return;
      try {
        if (!context) {
          context = new AudioContext();
          fade = context.createGain();
          fade.gain.value = 0;
          fade.connect(context.destination);
        }
      } catch (err) {
        warnOnce('no sound', err);
        return;
      }
      // The worklet is added here first, where a failure is seen and tried again; the
      // player's own adding of it then finds it there.
      if (!workletReady) {
        workletReady = context.audioWorklet.addModule(WORKLET).catch((err) => {
          workletReady = null;
          warnOnce('no music player yet', err);
          throw err;
        });
      }
      workletReady.then(() => {
        if (player) return;
        player = new playerClass({repeatCount: -1, context});
        player.gain.connect(fade);
        player.onInitialized(() => { ready = true; apply(); });
        player.onMetadata(() => { state.loaded = playing; });
        player.onProgress((p) => { state.position = p.pos; });
        player.onError((e) => { state.error = e && e.type; });
      }, () => {});
      if (!document.hidden) context.resume().catch(() => {});
    }

    function ramp(to) {
      const now = context.currentTime;
      fade.gain.cancelScheduledValues(now);
      fade.gain.setValueAtTime(fade.gain.value, now);
      fade.gain.linearRampToValueAtTime(to, now + FADE_S);
    }

    function apply() {
      if (!player || !ready) return;
      if (!want) {
        if (playing) {
          ramp(0);
          const token = ++switching;
          setTimeout(() => { if (token === switching && !want) player.stop(); }, FADE_S * 1000 + 4);
        }
        playing = null;
        return;
      }
      player.setVol(want.volume);
      if (playing === want.path) return;
      const bytes = modules.get(want.path);
      if (!bytes) {
        loadModule(want.path);
        return;
      }
      const path = want.path;
      const wasPlaying = playing !== null;
      playing = path;
      state.started = true;
      const token = ++switching;
      const start = () => {
        if (token !== switching) return;
        player.play(bytes.slice(0));
        ramp(1);
      };
      if (wasPlaying) {
        ramp(0);
        setTimeout(start, FADE_S * 1000 + 4);
      } else {
        start();
      }
    }

    function visibility() {
      state.hidden = document.hidden;
      if (!context) return;
      if (document.hidden) {
        ramp(0);
        setTimeout(() => { if (document.hidden) context.suspend().catch(() => {}); }, FADE_S * 1000 + 4);
      } else {
        context.resume().catch(() => {});
        if (playing) ramp(1);
      }
    }
    document.addEventListener('visibilitychange', visibility);

    return {
      state,
      // After the first frame: the player's scripts and the track asked for so far.
      preload() {
        load();
        if (want) loadModule(want.path);
        return loading || Promise.resolve();
      },
      unlock() {
        unlocked = true;
        this.gesture();
      },
      // Every key, click or touch once unlocked: what failed to load is tried again, and
      // a context the browser held back may start now.
      gesture() {
        if (!unlocked) return;
        load();
        if (want) loadModule(want.path);
        make();
        if (context && !document.hidden && context.state === 'suspended') context.resume().catch(() => {});
      },
      play(path, v) {
        want = {path, volume: v};
        state.track = path;
        state.volume = v;
        if (playerClass || loading) loadModule(path);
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
      context() { return context; },
      fade() { return fade && fade.gain.value; },
    };
  })();

  // The service worker that keeps the site for offline play, once the first frame and the
  // music player no longer need the line.
  function keepSiteOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch((err) => console.warn('Torvelo: no offline copy (' + err + ')'));
  }

  // The page's own buttons act on the index and the puzzle only: their script comes once
  // the first frame is up, so that it does not share the line with what that frame needs.
  function loadControls() {
    const script = document.createElement('script');
    script.src = 'controls.js';
    document.body.appendChild(script);
  }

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

  // The clipboard. Text pasted into the page (Ctrl+V, the browser's own paste) or read when
  // the game asks for it waits here for the game's next frame.
  let pasted = null;
  window.addEventListener('paste', (e) => {
    const text = e.clipboardData && e.clipboardData.getData('text/plain');
    if (!text) return;
    pasted = text;
    e.preventDefault();
  });
  function askPaste() {
    if (!navigator.clipboard || !navigator.clipboard.readText) return;
    navigator.clipboard.readText().then((text) => { pasted = text; }, () => {});
  }
  function copy(line) {
    const fallback = () => {
      const area = document.createElement('textarea');
      area.value = line;
      area.style.cssText = 'position:fixed;opacity:0';
      document.body.appendChild(area);
      area.select();
      try { document.execCommand('copy'); } catch { /* nothing more to try */ }
      area.remove();
    };
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(line).catch(fallback);
    else fallback();
  }
  // A line the game hands on, with the page's address leading back to the same place: the
  // system's share sheet on a phone that has one, the clipboard elsewhere (or when the
  // sheet is refused; not when the player closed it).
  function share(text, fragment) {
    const address = location.href.split('#')[0] + (fragment ? '#' + fragment : '');
    const line = text + ' ' + address;
    stats.shared = line;
    if (navigator.share && Module.torvelo.touchFirst()) {
      navigator.share({text: line}).catch((err) => { if (!err || err.name !== 'AbortError') copy(line); });
    } else {
      copy(line);
    }
  }

  return {
    stats,
    music,
    share,
    askPaste,
    takePaste() {
      const text = pasted;
      pasted = null;
      return text;
    },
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
      if (stats.firstFrameMs === null) {
        stats.firstFrameMs = performance.now();
        loadControls();
        setTimeout(() => music.preload().then(keepSiteOffline), 0);
      }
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
