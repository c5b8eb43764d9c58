// The page's own buttons on a touch-first page, sized for thumbs: a four-way pad, the
// puzzle's commands, the index's page keys and, under the solved banner, the one button
// that goes on. They know no rule of the game: the game names the keys that act on its
// screen as it is (the body's data-keys), and each button sends its key as the keyboard
// does, so the game, the tutorial and the records cannot tell them apart. Where they go is
// the page layout's (page_layout.js): each group of buttons has its room in the table of
// the screen, laid out before the first frame, so that their coming moves nothing.
(() => {
  // A button: the key it sends, its name, its image (the game's own) and its group. The
  // pad's buttons have slots (column, row) of a 3 x 3 grid with an empty middle; the others
  // fill their group's rows in this order. One more is one more line here.
  const BUTTONS = [
    {key: 'ArrowUp', label: 'Up', image: 'up', group: 'pad', slot: [1, 0]},
    {key: 'ArrowLeft', label: 'Left', image: 'left', group: 'pad', slot: [0, 1]},
    {key: 'ArrowRight', label: 'Right', image: 'right', group: 'pad', slot: [2, 1]},
    {key: 'ArrowDown', label: 'Down', image: 'down', group: 'pad', slot: [1, 2]},
    {key: 'PageUp', label: 'Page up', image: 'up', group: 'page'},
    {key: 'PageDown', label: 'Page down', image: 'down', group: 'page'},
    {key: 'F1', label: 'Undo', image: 'undo', group: 'commands'},
    {key: 'F9', label: 'Redo', image: 'redo', group: 'commands'},
    {key: 'F2', label: 'Restart', image: 'restart', group: 'commands'},
    {key: 'F3', label: 'Puzzle index', image: 'index', group: 'commands'},
    {key: 'F8', label: 'Hint', image: 'hint', group: 'commands'},
    {key: 'F6', label: 'Music', image: 'music', frames: 2, group: 'commands'},
    // The banner leads on to the index.
    {key: 'Space', label: 'Go on to the puzzle index', image: 'index', group: 'banner'},
    // A made puzzle's banner shares it too.
    {key: 'F4', label: 'Share', image: 'share', group: 'banner'},
  ];

  const holder = document.createElement('div');
  holder.className = 'tv-group';
  holder.id = 'tv-buttons';
  // A thumb that misses a button lands here, never on the view.
  holder.addEventListener('pointerdown', (e) => e.preventDefault());
  document.body.appendChild(holder);

  // The space bar's key is a blank; its code names it.
  const keyOf = (name) => (name === 'Space' ? ' ' : name);
  function send(type, name) {
    window.dispatchEvent(new KeyboardEvent(type, {key: keyOf(name), code: name, bubbles: true, cancelable: true}));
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
    holder.appendChild(el);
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

  function place(el, x, y, unit) {
    el.style.left = x + 'px';
    el.style.top = y + 'px';
    el.style.width = el.style.height = unit + 'px';
  }

  // The buttons of a group in its room: rows of its columns, as large as its unit allows
  // and the room holds, centred in it.
  function placeGroup(g, shown) {
    if (g.name === 'pad') {
      const unit = Math.floor(Math.min(g.unit, (g.w - 2 * g.gap) / 3, (g.h - 2 * g.gap) / 3));
      const x0 = g.x + (g.w - 3 * unit - 2 * g.gap) / 2, y0 = g.y + (g.h - 3 * unit - 2 * g.gap) / 2;
      for (const b of shown) place(b.el, x0 + b.slot[0] * (unit + g.gap), y0 + b.slot[1] * (unit + g.gap), unit);
      return;
    }
    const columns = Math.min(g.columns, shown.length), rows = Math.ceil(shown.length / columns);
    const unit = Math.floor(Math.min(g.unit, (g.w - (columns - 1) * g.gap) / columns, (g.h - (rows - 1) * g.gap) / rows));
    const x0 = g.x + (g.w - columns * unit - (columns - 1) * g.gap) / 2;
    const y0 = g.y + (g.h - rows * unit - (rows - 1) * g.gap) / 2;
    shown.forEach((b, i) => place(b.el, x0 + (i % columns) * (unit + g.gap), y0 + Math.floor(i / columns) * (unit + g.gap), unit));
  }

  function show() {
    const layout = Module.torvelo.layout.current();
    const keys = new Set((document.body.dataset.keys || '').split(' ').filter(Boolean));
    const byGroup = new Map();
    for (const b of buttons) {
      const room = layout && layout.groups[b.group];
      const on = !!room && keys.has(b.key);
      if (!on) b.release();
      b.el.hidden = !on;
      if (on) byGroup.set(b.group, [...(byGroup.get(b.group) || []), b]);
    }
    for (const [name, shown] of byGroup) placeGroup({name, ...layout.groups[name]}, shown);
  }

  new MutationObserver(show).observe(document.body, {attributes: true, attributeFilter: ['data-keys']});
  addEventListener('torvelo-layout', show);

  // The music button shows the switch as the game left it: the track it plays, or none.
  const music = buttons.find((b) => b.key === 'F6');
  let musicOn = null;
  function followMusic() {
    const state = Module.torvelo.music.state;
    const on = !!state.track;
    if (on !== musicOn) {
      musicOn = on;
      music.el.style.backgroundPosition = on ? '100% 0' : '0 0';
    }
    requestAnimationFrame(followMusic);
  }

  // A page hidden mid-press never hears the finger lift.
  addEventListener('blur', () => buttons.forEach((b) => b.release()));
  show();
  followMusic();
})();
