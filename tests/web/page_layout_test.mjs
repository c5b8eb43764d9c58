// The page layout's tables on phones of many sizes, run in Node on the page's own script:
// every piece and every room of buttons on the screen and clear of the others, the board
// as large on the puzzle screen as the intro's view sideways, and a tap mapped back to the
// point of the frame it falls on.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { root } from './support.mjs';

const script = fs.readFileSync(path.join(root, 'web/page_layout.js'), 'utf8');
const L = vm.runInNewContext(script + ';TorveloLayout', {});

const box = (r) => ({ left: r.left ?? r.x, top: r.top ?? r.y, right: (r.left ?? r.x) + (r.width ?? r.w),
  bottom: (r.top ?? r.y) + (r.height ?? r.h) });
const apart = (a, b) => Math.max(b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom);
const SCREENS = [['intro', ''], ['index', 'PageUp PageDown'], ['puzzle', 'ArrowLeft F1'], ['puzzle', 'Space']];

test('every table fits phones from small to large, held either way', () => {
  const phones = [];
  for (const w of [320, 360, 375, 390, 412, 430, 480]) {
    for (const ratio of [1.78, 2, 2.17, 2.22]) phones.push([w, Math.round(w * ratio)], [Math.round(w * ratio), w]);
  }
  for (const [w, h] of phones) {
    for (const [screen, keys] of SCREENS) {
      for (const viewTop of [0, 400]) {
        const name = L.tableFor(screen, new Set(keys.split(' ')), viewTop, h >= w);
        const where = `${name} on ${w} x ${h}`;
        const l = L.place(name, w, h);
        const parts = [...l.pieces.map((p) => [p.frame.join(' '), box(p)]),
          ...Object.entries(l.groups).map(([g, r]) => [g, box(r)])];
        for (const [i, [a, ra]] of parts.entries()) {
          assert.ok(ra.left >= -0.01 && ra.top >= -0.01 && ra.right <= w + 0.01 && ra.bottom <= h + 0.01,
            `${where}: ${a} on the screen`);
          for (const [b, rb] of parts.slice(i + 1)) assert.ok(apart(ra, rb) >= -0.01, `${where}: ${a} clear of ${b}`);
        }
        if (screen === 'puzzle' && h < w) {
          const board = l.pieces.find((p) => p.frame[0] === 216);
          const intro = L.place(L.tableFor('intro', new Set(), 0, false), w, h).pieces[0];
          assert.ok(board.scale >= intro.scale - 1e-9, `${where}: the board no smaller than the intro`);
        }
      }
    }
  }
});

test('a tap maps back to the frame through the piece it falls on, and beside them only where a table says', () => {
  const l = L.place('puzzle upright', 360, 640);
  const board = l.pieces.find((p) => p.frame[0] === 216);
  // The middle of cell (1, 1), whose corner is (223, 56).
  const x = board.left + (223 + 24 - 216) * board.scale, y = board.top + (56 + 24 - 48) * board.scale;
  const hit = L.pieceAt(l, x, y);
  assert.equal(hit, board);
  const r = L.frameRect(hit);
  assert.deepEqual([(x - r.left) * L.VIEW_W / r.width, (y - r.top) * L.VIEW_H / r.height].map(Math.round), [247, 80]);
  // Between the pieces a tap acts on nothing; on the intro it counts at the view's edge.
  assert.equal(L.pieceAt(l, 358, 470), null);
  const intro = L.place('whole upright', 360, 640);
  assert.equal(L.pieceAt(intro, 10, 630), intro.pieces[0]);
});
