// The page's own buttons around the view, sized for thumbs: a four-way pad and the
// puzzle's commands. They know no rule of the game: the game names the keys that act on
// its screen as it is (the body's data-keys), and each button sends its key as the
// keyboard does, so the game, the tutorial and the records cannot tell them apart.
(() => {
  const MIN = 48;        // CSS px: a thumb's target
  const PAD_MAX = 88;
  const SIDE_MAX = 64;
  const GAP = 12;        // between buttons, so that a thumb never presses two
  const MARGIN = 12;     // around a group of buttons
  const VIEW_W = 640, VIEW_H = 400;
  // Below this the view's letters are too small to read, and the view alone serves better.
  const SMALLEST_VIEW_W = 256;

  // Pad slots are (column, row) on a 3 x 3 grid with an empty middle. The rest go in a row
  // or column of their own: the puzzle's commands, or the index's page keys.
  const BUTTONS = [
    {key: 'ArrowUp', label: 'Up', image: 'up', pad: [1, 0]},
    {key: 'ArrowLeft', label: 'Left', image: 'left', pad: [0, 1]},
    {key: 'ArrowRight', label: 'Right', image: 'right', pad: [2, 1]},
    {key: 'ArrowDown', label: 'Down', image: 'down', pad: [1, 2]},
    {key: 'PageUp', label: 'Page up', image: 'up'},
    {key: 'PageDown', label: 'Page down', image: 'down'},
    {key: 'F1', label: 'Undo', image: 'undo'},
    {key: 'F2', label: 'Restart', image: 'restart'},
    {key: 'F3', label: 'Puzzle index', image: 'index'},
    {key: 'F6', label: 'Music', image: 'music', frames: 2},
    {key: 'F8', label: 'Hint', image: 'hint'},
    {key: 'F4', label: 'Share', image: 'share'},
  ];

  const screen = document.getElementById('screen');
  const canvas = document.getElementById('canvas');
  const groups = {pad: document.createElement('div'), side: document.createElement('div')};
  for (const [name, el] of Object.entries(groups)) {
    el.className = 'tv-group';
    el.id = 'tv-' + name;
    el.hidden = true;
    // A thumb that misses a button lands on its group, never on the view's edge.
    el.addEventListener('pointerdown', (e) => e.preventDefault());
    document.body.appendChild(el);
  }

  function send(type, key) {
    window.dispatchEvent(new KeyboardEvent(type, {key, code: key, bubbles: true, cancelable: true}));
  }

  const buttons = BUTTONS.map((b) => {
    const el = document.createElement('div');
    el.className = 'tv-button';
    el.setAttribute('role', 'button');
    el.setAttribute('aria-label', b.label);
    el.dataset.key = b.key;
    el.style.backgroundImage = `url(images/${b.image}.png)`;
    if (b.frames) el.style.backgroundSize = `${b.frames * 100}% 100%`;
    el.hidden = true;
    (b.pad ? groups.pad : groups.side).appendChild(el);
    const fingers = new Set();
    const release = () => {
      if (fingers.size === 0) return;
      fingers.clear();
      el.classList.remove('down');
      send('keyup', b.key);
    };
    el.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      if (e.button !== 0) return;  // a mouse's other buttons press nothing, as on the view
      try { el.setPointerCapture(e.pointerId); } catch { /* a finger already gone */ }
      fingers.add(e.pointerId);
      if (fingers.size > 1) return;  // a second finger on a held button is no second press
      el.classList.add('down');
      send('keydown', b.key);
    });
    const lift = (e) => {
      if (!fingers.delete(e.pointerId) || fingers.size > 0) return;
      el.classList.remove('down');
      send('keyup', b.key);
    };
    el.addEventListener('pointerup', lift);
    el.addEventListener('pointercancel', lift);
    el.addEventListener('lostpointercapture', lift);
    return {...b, el, release};
  });

  // The page script's own test: loaded by it, after the first frame, these come with it.
  const touchFirst = () => Module.torvelo.touchFirst();

  // The notch and rounded corners of a phone, as the browser reports them.
  const inset = document.createElement('div');
  inset.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(inset);

  const padSize = (unit) => 3 * unit + 2 * GAP;
  // A row or column of n buttons of a unit.
  const line = (n, unit) => n * unit + (n - 1) * GAP;

  // Where the view and the buttons go on a page of w x h CSS px, making room for the pad
  // (if wanted) and for `side` other buttons: of the ways that fit, the one that leaves
  // the view largest; null for the view alone, centred as it was. A phone gives up some of
  // the view for its buttons; a page used with a mouse shows them only where the view
  // keeps its whole size without them.
  function layout(w, h, roomy, pad, side) {
    const fits = (l) => l && l.view.h <= h + 0.5 && l.view.w >= SMALLEST_VIEW_W &&
      (!pad || l.pad.unit >= MIN) && (!side || l.side.unit >= MIN);
    const ways = [stacked(w, h, pad, side), beside(w, h, pad, side), sideways(w, h, pad, side)].filter(fits);
    const l = ways.reduce((best, l) => (!best || l.view.w > best.view.w + 0.5 ? l : best), null);
    if (!l || (!roomy && (l.view.w < Math.min(w, h * VIEW_W / VIEW_H) - 0.5 || !(pad || side)))) return null;
    return l;
  }

  // The view at the top at full width; under it the other buttons in a row, the pad below.
  function stacked(w, h, pad, side) {
    const view = {x: 0, y: 0, w, h: w * VIEW_H / VIEW_W};
    const cu = side ? Math.floor(Math.min(SIDE_MAX, (w - 2 * MARGIN - (side - 1) * GAP) / side)) : 0;
    const rowTop = view.h + MARGIN;
    const padTop = side ? rowTop + cu + MARGIN : rowTop;
    const room = h - padTop - MARGIN;
    const pu = Math.floor(Math.min(PAD_MAX, (w - 2 * MARGIN - 2 * GAP) / 3, (room - 2 * GAP) / 3));
    return {
      view,
      pad: pad && {unit: pu, x: (w - padSize(pu)) / 2, y: padTop + (room - padSize(pu)) / 2},
      side: side && {unit: cu, x: MARGIN, y: rowTop, w: w - 2 * MARGIN, h: cu, columns: side},
    };
  }

  // The view at the top, as large as a band under it allows that holds the pad at its
  // left and the other buttons in a row at its right: a tablet held sideways.
  function beside(w, h, pad, side) {
    if (!pad && !side) return null;
    const band = Math.max(pad ? padSize(MIN) : 0, side ? MIN : 0) + 2 * MARGIN;
    const vw = Math.min(w, (h - band) * VIEW_W / VIEW_H), vh = vw * VIEW_H / VIEW_W;
    const room = h - vh - 2 * MARGIN;
    const pu = Math.floor(Math.min(PAD_MAX, (room - 2 * GAP) / 3));
    const cu = Math.floor(Math.min(SIDE_MAX, room));
    const padW = pad ? padSize(pu) + 2 * MARGIN : 0, sideW = side ? line(side, cu) + 2 * MARGIN : 0;
    if (padW + sideW > w) return null;
    return {
      view: {x: (w - vw) / 2, y: 0, w: vw, h: vh},
      pad: pad && {unit: pu, x: MARGIN, y: vh + MARGIN + (room - padSize(pu)) / 2},
      side: side && {unit: cu, x: w - sideW + MARGIN, y: vh + MARGIN + (room - cu) / 2, w: line(side, cu), h: cu,
        columns: side},
    };
  }

  // The pad left of the view, the other buttons in a column (or two) right of it.
  function sideways(w, h, pad, side) {
    if (!pad && !side) return null;
    const fitRows = Math.max(1, Math.floor((h - 2 * MARGIN + GAP) / (MIN + GAP)));
    const columns = side ? Math.ceil(side / Math.min(side, fitRows)) : 0;
    const rows = side ? Math.ceil(side / columns) : 0;
    const widths = (pu, cu) => [pad ? padSize(pu) + 2 * MARGIN : 0, side ? line(columns, cu) + 2 * MARGIN : 0];
    // Buttons grow only into width that the view, at its full height, leaves over.
    const least = widths(MIN, MIN);
    const spare = Math.max(0, w - least[0] - least[1] - h * VIEW_W / VIEW_H);
    const grow = spare / ((pad ? 3 : 0) + columns);
    const pu = Math.floor(Math.min(PAD_MAX, MIN + grow, (h - 2 * MARGIN - 2 * GAP) / 3));
    const cu = Math.floor(Math.min(SIDE_MAX, MIN + grow, (h - 2 * MARGIN - (rows - 1) * GAP) / rows));
    const [padW, sideW] = widths(pu, cu);
    const vw = Math.min(w - padW - sideW, h * VIEW_W / VIEW_H);
    const vh = vw * VIEW_H / VIEW_W;
    return {
      view: {x: padW + (w - padW - sideW - vw) / 2, y: (h - vh) / 2, w: vw, h: vh},
      pad: pad && {unit: pu, x: MARGIN, y: (h - padSize(pu)) / 2},
      side: side && {unit: cu, x: w - sideW + MARGIN, y: (h - line(rows, cu)) / 2, w: line(columns, cu),
        h: line(rows, cu), columns},
    };
  }

  function place(el, x, y, w, h) {
    el.style.left = x + 'px';
    el.style.top = y + 'px';
    el.style.width = w + 'px';
    el.style.height = h + 'px';
  }

  // The buttons offered since the screen began keep their room until it ends, so that the
  // view does not jump when the game takes some away (the solved banner takes them all).
  // The row or column of the other buttons is as long as the most offered at once, so
  // that one coming in place of others (the share under a made puzzle's banner) moves
  // nothing either.
  const kept = new Set();
  let mostSide = 0;
  let current = null;

  function keep(keys) {
    keys.forEach((k) => kept.add(k));
    mostSide = Math.max(mostSide, buttons.filter((b) => !b.pad && keys.has(b.key)).length);
  }

  function arrange() {
    const s = getComputedStyle(inset);
    const top = parseFloat(s.paddingTop) || 0, left = parseFloat(s.paddingLeft) || 0;
    const w = window.innerWidth - left - (parseFloat(s.paddingRight) || 0);
    const h = window.innerHeight - top - (parseFloat(s.paddingBottom) || 0);
    const pad = buttons.some((b) => b.pad && kept.has(b.key));
    const side = mostSide;
    current = layout(w, h, touchFirst(), pad, side);
    if (!current) {
      screen.classList.remove('tv-placed');
      for (const p of ['left', 'top', 'width', 'height']) canvas.style.removeProperty(p);
      show();
      return;
    }
    screen.classList.add('tv-placed');
    const {view} = current;
    place(canvas, left + view.x, top + view.y, view.w, view.h);
    if (current.pad) {
      const {x, y, unit} = current.pad, step = unit + GAP;
      place(groups.pad, left + x - MARGIN, top + y - MARGIN, padSize(unit) + 2 * MARGIN, padSize(unit) + 2 * MARGIN);
      for (const b of buttons) {
        if (b.pad) place(b.el, MARGIN + b.pad[0] * step, MARGIN + b.pad[1] * step, unit, unit);
      }
    }
    if (current.side) {
      const {x, y, w: sw, h: sh} = current.side;
      place(groups.side, left + x - MARGIN, top + y - MARGIN, sw + 2 * MARGIN, sh + 2 * MARGIN);
    }
    show();
  }

  // The other buttons on offer, packed in their row or column and centred in it.
  function placeSide(shown) {
    const c = current && current.side;
    if (!c) return;
    const u = c.unit, step = u + GAP, columns = Math.min(c.columns, shown.length);
    const rows = Math.ceil(shown.length / Math.max(1, columns));
    const x0 = MARGIN + (c.w - line(columns, u)) / 2, y0 = MARGIN + (c.h - line(rows, u)) / 2;
    shown.forEach((b, i) => place(b.el, x0 + (i % columns) * step, y0 + Math.floor(i / columns) * step, u, u));
  }

  function offered() {
    return new Set((document.body.dataset.keys || '').split(' ').filter(Boolean));
  }

  function show() {
    const keys = offered();
    for (const b of buttons) {
      const on = !!current && keys.has(b.key) && kept.has(b.key) && !!(b.pad ? current.pad : current.side);
      if (!on) b.release();
      b.el.hidden = !on;
    }
    placeSide(buttons.filter((b) => !b.pad && !b.el.hidden));
    for (const el of Object.values(groups)) el.hidden = !el.querySelector('.tv-button:not([hidden])');
  }

  // The keys of a new screen come a frame after its name, so the old screen's keys never
  // count for it, and the page is laid out once for it, when they come (or, where they
  // stay as they were, a moment later).
  let screenName = document.body.dataset.screen;
  let waiting = 0;
  const KEYS_WAIT_MS = 250;
  new MutationObserver((records) => {
    const keysCame = records.some((r) => r.attributeName === 'data-keys');
    if (document.body.dataset.screen !== screenName) {
      screenName = document.body.dataset.screen;
      kept.clear();
      mostSide = 0;
      clearTimeout(waiting);
      if (!keysCame) {
        show();
        waiting = setTimeout(() => {
          waiting = 0;
          keep(offered());
          arrange();
        }, KEYS_WAIT_MS);
        return;
      }
    }
    if (!keysCame) return;
    clearTimeout(waiting);
    waiting = 0;
    const before = kept.size;
    keep(offered());
    if (kept.size !== before || before === 0) arrange();
    else show();
  }).observe(document.body, {attributes: true, attributeFilter: ['data-keys', 'data-screen']});

  // The music button shows the switch as the game left it: the track it plays, or none.
  const music = buttons.find((b) => b.key === 'F6');
  let musicOn = null;
  function followMusic() {
    const state = window.Module && Module.torvelo && Module.torvelo.music && Module.torvelo.music.state;
    const on = !state || !!state.track;
    if (on !== musicOn) {
      musicOn = on;
      music.el.style.backgroundPosition = on ? '100% 0' : '0 0';
    }
    requestAnimationFrame(followMusic);
  }

  window.addEventListener('resize', arrange);
  window.addEventListener('orientationchange', arrange);
  // A page hidden mid-press never hears the finger lift.
  window.addEventListener('blur', () => buttons.forEach((b) => b.release()));
  arrange();
  followMusic();
})();
