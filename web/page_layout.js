// Where a touch-first page shows the view. The game draws its 640 x 400 frame as ever; a
// phone shows pieces of it (fixed rectangles of the frame), each scaled by its own factor,
// where the screen has room, with the page's own buttons around them. A desktop window
// keeps the whole frame as one picture and needs none of this.
//
// The pieces are data: one table per screen and way of holding the phone. A table is drawn
// for a screen of `size` CSS px; a phone of another size takes it scaled by the largest
// factor that fits, and the room left over goes to each part as its `ax` and `ay` say (0
// all before it, 1 all after it; by default centred across and at the top). A part is a
// piece (`frame`: x, y, w, h in view pixels; `s`: its scale), at (`x`, `y`) of the table's
// screen, or the room (`x`, `y`, `w`, `h`) of a group of the page's buttons: buttons of at
// most `unit` CSS px, `gap` apart, in rows of `columns`, as many as the game offers, smaller
// where more than fit, and centred in their room (controls.js places them).
const TorveloLayout = (() => {
  const VIEW_W = 640, VIEW_H = 400;

  // The rectangles of the frame the tables show, in view pixels. Each takes a few pixels
  // of margin where it can, so that a glyph's shadow or a button's edge is not cut.
  const F = {
    whole: [0, 0, VIEW_W, VIEW_H],
    title: [14, 12, 244, 32],       // "PUZZLE n", at 1.5
    top: [540, 14, 88, 36],         // the music switch (544, 16) and the quit button (592, 16)
    music: [540, 14, 40, 36],
    quit: [588, 14, 40, 36],
    // The board's cells (223..607, 56..344), the tutorial's two lines under them and, with
    // the view's own pad switched on, the line of moves and times (224, 368) in place of
    // the side panel's.
    board: [216, 48, 416, 340],
    cells: [216, 48, 416, 296],     // the cells alone, above the solved banner
    minimal: [12, 92, 168, 24],
    current: [12, 156, 184, 56],    // "CURRENT", its moves and time
    deadEnd: [12, 220, 136, 24],
    record: [12, 252, 184, 56],     // "RECORD", its moves and time, and the clear cross (128, 255)
    hint: [12, 310, 40, 36],        // the ? button (16, 312)
    bar: [12, 350, 184, 36],        // undo, restart, index and the pad switch (16..192, 352)
    banner: [88, 352, 464, 32],     // "SOLVED IN n MOVES IN mm:ss" (96, 360)
    // The index: its heading and hints on the first page, and its two columns of entries
    // (x 16 and 336), left of the in-view page buttons (592).
    welcome: [12, 44, 464, 32],
    hints: [12, 92, 392, 72],
    // The same with the line under them that names the made puzzles (176), as long as the
    // pad's wording of it.
    hintsMade: [12, 92, 496, 104],
    // The made puzzles' band below the first page's entries: DAILY with its mark and days
    // in a row, then EASY MEDIUM HARD and CODE; and its two halves.
    band: [8, 368, 624, 32],
    bandDaily: [8, 368, 248, 32],
    bandNew: [248, 368, 384, 32],
    // The code's entry over the index: what is typed and said, and its keypad.
    codeHead: [96, 24, 448, 100],
    keypad: [108, 124, 424, 224],
    codePanel: [96, 24, 448, 336],
    firstLeft: [10, 204, 260, 168],
    firstRight: [330, 204, 260, 168],
    left: [10, 44, 260, 328],
    right: [330, 44, 260, 328],
  };

  // (No spread or destructuring here: the optimiser of this Emscripten cannot read them.)
  const piece = (frame, x, y, s, more) => Object.assign({frame: frame, x: x, y: y, s: s}, more);
  const group = (name, room, unit, gap, columns, more) => Object.assign(
    {group: name, x: room[0], y: room[1], w: room[2], h: room[3], unit: unit, gap: gap, columns: columns}, more);

  // What the puzzle and its banner share: the title, the music switch and the quit button,
  // and the side panel's texts, each where the other has it.
  // On a taller phone the texts and the view's buttons stand halfway between the board and
  // the page's buttons, which keep to the bottom.
  const MID = {ay: 0.5};
  const UPRIGHT = [
    piece(F.title, 6, 12, 0.9), piece(F.top, 233, 2, 1.375),
    piece(F.minimal, 4, 352, 0.9, MID), piece(F.current, 4, 374, 0.9, MID),
    piece(F.record, 188, 352, 0.9, MID), piece(F.deadEnd, 188, 404, 0.9, MID),
  ];
  const SIDEWAYS = [
    piece(F.title, 6, 6, 0.62, {ax: 0}), piece(F.minimal, 6, 34, 0.8, {ax: 0}),
    piece(F.current, 6, 56, 0.8, {ax: 0}), piece(F.deadEnd, 6, 102, 0.8, {ax: 0}),
    piece(F.record, 6, 124, 0.8, {ax: 0}),
    piece(F.music, 576, 4, 1.375, {ax: 1}), piece(F.quit, 576, 62, 1.375, {ax: 1}),
  ];
  // Sideways the board is no smaller than the intro's whole view, at the screen's height.
  const SIDEWAYS_BOARD = 0.9;

  const TABLES = {
    'whole upright': {size: [360, 640], beside: true, parts: [piece(F.whole, 0, 207.5, 360 / VIEW_W, {ay: 0.5})]},
    'whole sideways': {size: [640, 360], beside: true, parts: [piece(F.whole, 32, 0, 360 / VIEW_H, {ay: 0.5})]},

    // The puzzle's commands wait where the thumb rests, beside the pad: six places for five.
    'puzzle upright': {size: [360, 640], parts: UPRIGHT.concat([
      piece(F.board, 0, 54, 360 / 416),
      piece(F.bar, 4, 430, 1.375, MID), piece(F.hint, 272, 430, 1.375, MID),
      group('commands', [4, 486, 186, 152], 48, 12, 3, {ay: 1}),
      group('pad', [196, 486, 160, 152], 48, 8, 3, {ay: 1}),
    ])},
    'puzzle sideways': {size: [640, 360], parts: SIDEWAYS.concat([
      piece(F.board, 162, 2, SIDEWAYS_BOARD),
      piece(F.bar, 162, 310, 1.375), piece(F.hint, 424, 310, 1.375),
      group('pad', [3, 200, 156, 156], 48, 8, 3, {ax: 0, ay: 1}),
      group('commands', [540, 124, 96, 232], 46, 8, 2, {ax: 1, ay: 1}),
    ])},
    // The same places as the puzzle's, but the banner where the in-view buttons were (the
    // banner takes them) and, where the pad and commands were, the one button that goes on.
    'banner upright': {size: [360, 640], parts: UPRIGHT.concat([
      piece(F.cells, 0, 54, 360 / 416),
      piece(F.banner, 0, 430, 360 / 464, MID),
      group('banner', [4, 470, 352, 166], 120, 16, 3, {ay: 1}),
    ])},
    'banner sideways': {size: [640, 360], parts: SIDEWAYS.concat([
      piece(F.cells, 162, 2, SIDEWAYS_BOARD),
      piece(F.banner, 162, 310, 374 / 464),
      group('banner', [3, 200, 156, 156], 152, 16, 2, {ax: 0, ay: 1}),
    ])},

    // Upright, the columns one above the other, each entry a row the width of the screen;
    // the first page with its welcome and hints above them.
    // The made puzzles' band goes under them: at the width of the screen in one row, or
    // on a taller phone in two rows of larger targets, with the line that names them.
    'index first upright': [
      {size: [360, 640], parts: [
        piece(F.top, 233, 2, 1.375), group('page', [4, 4, 112, 52], 48, 12, 2),
        piece(F.welcome, 4, 60, 352 / 464), piece(F.hints, 4, 86, 0.9),
        piece(F.firstLeft, 0, 152, 360 / 260), piece(F.firstRight, 0, 386, 360 / 260),
        piece(F.band, 4, 621, 352 / 624),
      ]},
      {size: [360, 780], parts: [
        piece(F.top, 233, 2, 1.375), group('page', [4, 4, 112, 52], 48, 12, 2),
        piece(F.welcome, 4, 62, 352 / 464), piece(F.hintsMade, 4, 88, 0.7),
        piece(F.firstLeft, 0, 164, 360 / 260), piece(F.firstRight, 0, 398, 360 / 260),
        piece(F.bandDaily, 4, 640, 1.3), piece(F.bandNew, 4, 690, 352 / 384),
      ]},
    ],
    // The code's entry: what is typed at the top, the keypad as large as the width allows.
    'code upright': {size: [360, 640], parts: [
      piece(F.top, 233, 2, 1.375),
      piece(F.codeHead, 0, 60, 360 / 448), piece(F.keypad, 0, 150, 360 / 424),
    ]},
    'code sideways': {size: [640, 360], parts: [piece(F.codePanel, 80, 0, 360 / 336)]},
    // The other pages hold ten rows a column: as large as the height allows.
    'index upright': [
      {size: [360, 640], parts: [
        piece(F.top, 233, 2, 1.375), group('page', [4, 4, 112, 52], 48, 12, 2),
        piece(F.left, 65, 60, 290 / 328), piece(F.right, 65, 350, 290 / 328),
      ]},
      // A phone twice as tall as it is wide.
      {size: [360, 780], parts: [
        piece(F.top, 233, 2, 1.375), group('page', [4, 4, 112, 52], 48, 12, 2),
        piece(F.left, 38, 60, 358 / 328), piece(F.right, 38, 420, 358 / 328),
      ]},
    ],
    'index sideways': {size: [640, 360], beside: true, parts: [
      piece(F.whole, 0, 0, 360 / VIEW_H), group('page', [584, 60, 52, 240], 48, 24, 1, {ax: 1}),
    ]},
  };

  // Which table a screen takes: the game tells its screen, the keys that act on it (the
  // banner takes only the confirm key) and, on the index, the view's top (the first page
  // alone has the welcome above its entries).
  function tableFor(screen, keys, viewTop, upright) {
    const way = upright ? 'upright' : 'sideways';
    if (screen === 'puzzle') return (keys.has('Space') ? 'banner ' : 'puzzle ') + way;
    if (screen === 'index' && keys.has('Enter')) return 'code ' + way;
    if (screen === 'index') return upright && viewTop === 0 ? 'index first upright' : 'index ' + way;
    return 'whole ' + way;
  }

  // The table laid out on a page of w x h CSS px whose usable room starts at (left, top):
  // each piece's rectangle on the page and each group's place and unit.
  function place(name, w, h, left = 0, top = 0) {
    // Of a table's variants, the one that fits the page largest; of two as large, the one
    // that leaves the less room unused.
    const fit = (t) => Math.min(w / t.size[0], h / t.size[1]);
    const t = [].concat(TABLES[name]).reduce((best, t) =>
      (!best || fit(t) > fit(best) * 1.01 || (fit(t) > fit(best) * 0.99 && t.size[0] * t.size[1] > best.size[0] * best.size[1]) ? t : best), null);
    const [dw, dh] = t.size;
    const k = fit(t);
    const spareX = w / k - dw, spareY = h / k - dh;
    const at = (p) => [left + (p.x + spareX * (p.ax === undefined ? 0.5 : p.ax)) * k,
      top + (p.y + spareY * (p.ay || 0)) * k];
    const pieces = [], groups = {};
    for (const p of t.parts) {
      const [x, y] = at(p);
      if (p.group) {
        groups[p.group] = {x, y, w: p.w * k, h: p.h * k, unit: p.unit * k, gap: p.gap * k, columns: p.columns};
      } else {
        const s = p.s * k;
        pieces.push({frame: p.frame, left: x, top: y, width: p.frame[2] * s, height: p.frame[3] * s, scale: s});
      }
    }
    return {name, pieces, groups, beside: !!t.beside};
  }

  const inside = (p, x, y) => x >= p.left && x < p.left + p.width && y >= p.top && y < p.top + p.height;
  const distance = (p, x, y) => Math.hypot(Math.max(p.left - x, 0, x - p.left - p.width),
    Math.max(p.top - y, 0, y - p.top - p.height));

  // The piece a point of the page falls on; beside every piece, the nearest where the
  // table lets a tap beside the view count at its edge (as a desktop window does), else null.
  function pieceAt(layout, x, y) {
    const hit = layout.pieces.find((p) => inside(p, x, y));
    if (hit || !layout.beside) return hit || null;
    return layout.pieces.reduce((best, p) => (!best || distance(p, x, y) < distance(best, x, y) ? p : best), null);
  }

  // The rectangle of a whole frame of which the piece is part, as if the frame were drawn
  // at the piece's place and scale: a point of the page maps through it to view pixels.
  function frameRect(p) {
    const s = p.scale;
    return {left: p.left - p.frame[0] * s, top: p.top - p.frame[1] * s, width: VIEW_W * s, height: VIEW_H * s};
  }

  return {TABLES, VIEW_W, VIEW_H, tableFor, place, pieceAt, frameRect};
})();
if (typeof module === 'object' && module.exports) module.exports = TorveloLayout;
