// The page's half of the browser backend: drawing into the canvas, the storage folder
// (page_storage.js), full screen, and the module player. The game calls in through Module.torvelo.
Module.torvelo = (() => {
  const canvas = document.getElementById('canvas');
  const context = canvas.getContext('2d', {alpha: false});
  let image = null;
  const touchFirst = () => !!(window.matchMedia && window.matchMedia('(hover: none) and (pointer: coarse)').matches);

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

  // A touch-first page shows the frame in pieces laid out for the screen (page_layout.js);
  // a desktop window shows it whole in the canvas. The layout follows what the game tells
  // (its screen, the keys on offer, the view's top) and is settled before a frame of the
  // screen is drawn, so nothing moves once it shows but on a rotation or a resize.
  const layout = (() => {
    const screenEl = document.getElementById('screen');
    // The notch and rounded corners of a phone, as the browser reports them.
    const inset = document.createElement('div');
    inset.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
      'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(inset);
    const state = {screen: null, names: '', keys: new Set(), viewTop: 0};
    let current = null;  // the layout shown: pieces and button groups
    let shown = [];      // its pieces' canvases
    // The press under way: the piece it began on, through which its drag maps to its end
    // (null for a press beside every piece, which acts on nothing to its end).
    let press;
    let due = true;

    function room() {
      const s = getComputedStyle(inset);
      const top = parseFloat(s.paddingTop) || 0, left = parseFloat(s.paddingLeft) || 0;
      return {left, top, w: innerWidth - left - (parseFloat(s.paddingRight) || 0),
        h: innerHeight - top - (parseFloat(s.paddingBottom) || 0)};
    }

    function arrange() {
      due = false;
      if (!touchFirst()) {
        if (current) {
          shown.forEach((c) => c.remove());
          shown = [];
          current = null;
          dispatchEvent(new CustomEvent('torvelo-layout'));
        }
        return;
      }
      const r = room();
      const name = TorveloLayout.tableFor(state.screen, state.keys, state.viewTop, r.h >= r.w);
      const next = TorveloLayout.place(name, r.w, r.h, r.left, r.top);
      if (current && JSON.stringify(next) === JSON.stringify(current)) return;
      // Another table is other pieces: new canvases, not old ones moved.
      shown.forEach((c) => c.remove());
      shown = next.pieces.map((p) => {
        const c = document.createElement('canvas');
        c.className = 'tv-piece';
        c.width = p.frame[2];
        c.height = p.frame[3];
        c.dataset.frame = p.frame.join(' ');
        c.style.cssText = `left:${p.left}px;top:${p.top}px;width:${p.width}px;height:${p.height}px`;
        c.piece = p;
        c.context = c.getContext('2d', {alpha: false});
        screenEl.appendChild(c);
        return c;
      });
      current = next;
      draw();
      dispatchEvent(new CustomEvent('torvelo-layout'));
    }

    function draw() {
      if (!image) return;
      for (const c of shown) {
        const [x, y, w, h] = c.piece.frame;
        c.context.drawImage(canvas, x, y, w, h, 0, 0, w, h);
      }
    }

    // Laid out with the frame that shows the change, or, should no frame come with it,
    // at the next animation frame from the frame that shows.
    const again = () => {
      if (due) return;
      due = true;
      requestAnimationFrame(() => { if (due) arrange(); });
    };
    addEventListener('resize', () => { arrange(); });
    addEventListener('orientationchange', () => { arrange(); });

    return {
      state,
      current: () => current,
      screen(name) { if (name !== state.screen) { state.screen = name; again(); } },
      keys(names) {
        const keys = new Set(names.split(' ').filter(Boolean));
        document.body.dataset.keys = names;
        if (names !== state.names) {
          state.names = names;
          state.keys = keys;
          again();
        }
      },
      viewTop(y) { if (y !== state.viewTop) { state.viewTop = y; again(); } },
      // Before each frame is drawn: the layout it needs.
      beforeFrame() { if (due) arrange(); },
      afterFrame: draw,
      // Where a whole frame would lie for a pointer event at (x, y) (phase 0 a press, 1 a
      // move, 2 a release), or null where it acts on nothing.
      pointerRect(x, y, phase) {
        if (!current) return canvas.getBoundingClientRect();
        let p;
        if (phase === 0) {
          p = press = {piece: TorveloLayout.pieceAt(current, x, y)};
        } else {
          p = press || (phase === 1 ? {piece: TorveloLayout.pieceAt(current, x, y)} : {piece: null});
          if (phase === 2) press = undefined;
        }
        return p.piece && TorveloLayout.frameRect(p.piece);
      },
    };
  })();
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
    layout,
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
      layout.beforeFrame();
      if (!image || image.width !== width || image.height !== height) {
        image = context.createImageData(width, height);
      }
      image.data.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
      context.putImageData(image, 0, 0);
      layout.afterFrame();
      stats.frames++;
      if (stats.firstFrameMs === null) {
        stats.firstFrameMs = performance.now();
        loadControls();
        setTimeout(() => music.preload().then(keepSiteOffline), 0);
      }
    },
    pointerRect: (x, y, phase) => layout.pointerRect(x, y, phase),
    touchFirst,
    ended() {
      const reopen = () => (storage.busy() ? setTimeout(reopen, 20) : location.reload());
      reopen();
    },
    isFullscreen() { return !!(document.fullscreenElement || document.webkitFullscreenElement); },
    setFullscreen: requestFullscreen,
    pointerHidden(hidden) { canvas.style.cursor = hidden ? 'none' : ''; },
    screen(name) {
      document.body.dataset.screen = name;
      layout.screen(name);
    },
    keys: (names) => layout.keys(names),
    viewTop: (y) => layout.viewTop(y),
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
