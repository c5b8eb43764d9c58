// The phone page's pieces of the view, measured from what the page draws on a small and a
// large phone upright and on a phone held sideways: board cells, letters, index rows and
// every target sized for a hand; puzzle 1 chosen by its row and solved by taps on the
// board's cells; nothing that moves once shown; no pointer image under a finger; and the
// frame under the pieces the desktop page's frame after the same inputs.
// Run after scripts/web.sh --build-only:  node --test tests/web/
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  VIEW_W, VIEW_H, cell, startBrowser, stopBrowser, browser, open, load, waitFrames, waitScreen, settle,
  bannerShown, tap, tapAt, solveByTaps, phone, shownControls, pressControl, pieces, pieceOf, frameBox, viewToPage,
} from './support.mjs';

before(startBrowser);
after(stopBrowser);

// Targets of the frame on the puzzle screen (view pixels), and where its texts stand.
const IN_VIEW = {
  undo: [16, 352, 32, 32], restart: [64, 352, 32, 32], index: [112, 352, 32, 32], 'pad switch': [160, 352, 32, 32],
  hint: [16, 312, 32, 32], music: [544, 16, 32, 32], quit: [592, 16, 32, 32],
};
const CROSS = [128, 255, 16, 16];
const CELLS = [223, 56, 384, 288];
const TEXTS = { minimal: [16, 96], move: [32, 176], record: [16, 256] };
const CAPITAL = 14;  // a capital letter of the text font, in view pixels
const ENTRY_ROW = 32;

const apart = (a, b) => Math.max(b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom);
const asBox = (r) => ({ left: r.x ?? r.left, top: r.y ?? r.top, right: (r.x ?? r.left) + r.width,
  bottom: (r.y ?? r.top) + r.height, width: r.width, height: r.height });

// Each piece on the page, none over another, and each showing what the frame holds there.
async function assertPiecesShowTheFrame(page, where) {
  const shown = await pieces(page);
  const { w, h } = await page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
  const boxes = shown.map(asBox);
  for (const [i, b] of boxes.entries()) {
    assert.ok(b.left >= -0.01 && b.top >= -0.01 && b.right <= w + 0.01 && b.bottom <= h + 0.01,
      `${where}: piece ${shown[i].frame} is on the page`);
    for (const c of boxes.slice(i + 1)) assert.ok(apart(b, c) >= -0.01, `${where}: pieces ${shown[i].frame} overlap`);
  }
  const same = await page.evaluate(() => [...document.querySelectorAll('.tv-piece')].every((c) => {
    const [x, y, w, h] = c.dataset.frame.split(' ').map(Number);
    const a = document.getElementById('canvas').getContext('2d').getImageData(x, y, w, h).data;
    const b = c.getContext('2d').getImageData(0, 0, w, h).data;
    return a.every((v, i) => v === b[i]);
  }));
  assert.ok(same, `${where}: every piece shows the frame's pixels`);
  const share = shown.reduce((n, p) => n + p.width * p.height, 0) / (w * h);
  return { shown, share };
}

const SIZES = [
  { w: 360, h: 640, upright: true },
  { w: 430, h: 932, upright: true },
  { w: 640, h: 360, upright: false },
];

for (const { w, h, upright } of SIZES) {
  test(`${w} x ${h}: a view sized for the hand, puzzle 1 chosen by its row and solved by taps on its cells`, async () => {
    const context = await browser.newContext(phone(w, h));
    // Every layout shift the page makes, from its first paint on.
    await context.addInitScript(() => {
      window.shifts = [];
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.shifts.push({ value: e.value, input: e.hadRecentInput });
      }).observe({ type: 'layout-shift', buffered: true });
    });
    const page = await open(context);
    await load(page);
    await waitScreen(page, 'intro');
    const figures = [];
    // The intro fills the screen's width (upright) or height (sideways).
    const [intro] = (await assertPiecesShowTheFrame(page, 'intro')).shown;
    assert.equal(upright ? intro.width : intro.height, upright ? w : h, 'the intro fills the screen');

    await tap(page, 320, 200);
    await waitScreen(page, 'index');
    // The press changed the screen, and so the pieces, under the finger: its lift was
    // heard all the same (it is the gesture that lets the music start).
    await page.waitForFunction(() => Module.torvelo.music.state.started);
    await settle(page);
    await assertPiecesShowTheFrame(page, 'index');
    const first = await pieceOf(page, 16, 208);
    figures.push(`index rows ${(ENTRY_ROW * first.scale).toFixed(1)} apart`);
    if (upright) {
      // Each entry a row the width of the screen, the whole row a target: puzzle 1 is
      // chosen near its row's far end.
      assert.ok(ENTRY_ROW * first.scale >= 40, `index rows ${ENTRY_ROW * first.scale} CSS px apart`);
      assert.equal(first.width, w, 'a row as wide as the screen');
      const controls = await shownControls(page);
      for (const [key, r] of Object.entries(controls)) assert.ok(r.width >= 44 && r.height >= 44, `${key} is ${r.width}`);
      // The other pages show their twenty rows at once, as large as the height allows.
      await pressControl(page, 'PageDown');
      await settle(page);
      const rows = await pieceOf(page, 16, 48);
      const last = await frameBox(page, [336, 48 + 9 * ENTRY_ROW, 256, ENTRY_ROW]);
      assert.ok(last.bottom <= h, 'the last row of the page shows');
      figures.push(`page 2: ${(ENTRY_ROW * rows.scale).toFixed(1)} apart`);
      if (h >= 2 * w) assert.ok(ENTRY_ROW * rows.scale >= 40, 'a tall phone has room for rows 40 CSS px apart');
      await pressControl(page, 'PageUp');
      const still = await settle(page);
      // A finger put down beside every piece acts on nothing, wherever it slides and lifts:
      // here from beside the page keys onto puzzle 1's row.
      const [, y] = await viewToPage(page, 16, 208 + ENTRY_ROW / 2);
      await fingerAt(page, [170, 30], [170, y]);
      assert.equal(await settle(page), still, 'no page turned');
      assert.equal(await page.evaluate(() => document.body.dataset.screen), 'index', 'no puzzle opened');
      await tapAt(page, first.left + first.width - 6, y);
    } else {
      await tap(page, 100, 214);
    }
    // (Puzzle 1 it is: its solution solves it below.)
    await waitScreen(page, 'puzzle');

    const { share } = await assertPiecesShowTheFrame(page, 'puzzle');
    const board = await pieceOf(page, ...cell(1, 1));
    const cellSize = 48 * board.scale;
    assert.ok(cellSize >= 40, `a board cell is ${cellSize} CSS px`);
    // (Boxes on the page are kept to 1/64 px.)
    if (!upright) assert.ok(board.scale >= intro.scale * 0.999, `sideways, the board (${board.scale}) no smaller than the intro's view (${intro.scale})`);
    figures.push(`puzzle: ${(100 * share).toFixed(0)} % of the screen`, `cell ${cellSize.toFixed(1)}`);
    const letters = [];
    for (const [name, at] of Object.entries(TEXTS)) letters.push(CAPITAL * (await pieceOf(page, ...at)).scale);
    figures.push(`capital ${Math.min(...letters).toFixed(1)}`);
    // Every target: the page's buttons and the view's own, apart from one another.
    const targets = Object.entries(await shownControls(page)).map(([k, r]) => [k, asBox(r)]);
    for (const [name, rect] of Object.entries(IN_VIEW)) targets.push([name, await frameBox(page, rect)]);
    figures.push(`targets from ${Math.min(...targets.map(([, r]) => r.width)).toFixed(1)}`);
    if (upright) {
      assert.ok(Math.min(...letters) >= 12, `the side panel's capitals are ${letters} CSS px`);
      for (const [name, r] of targets) assert.ok(r.width >= 44 && r.height >= 44, `${name} is ${r.width} x ${r.height}`);
    }
    for (const [i, [a, ra]] of targets.entries()) {
      for (const [b, rb] of targets.slice(i + 1)) assert.ok(apart(ra, rb) >= 8, `room between ${a} and ${b}`);
    }

    await solveByTaps(page);
    for (let i = 0; i < 60 && !(await bannerShown(page)); i++) await waitFrames(page, 2);
    assert.ok(await bannerShown(page), 'solved by taps on the cells');
    await waitFrames(page, 35);
    // Under the banner the page's one large button, which goes on to the index.
    const banner = await shownControls(page);
    assert.deepEqual(Object.keys(banner), ['Space']);
    assert.ok(banner.Space.width >= 96 && banner.Space.height >= 96, `the button that goes on is ${banner.Space.width}`);
    await assertPiecesShowTheFrame(page, 'banner');
    await pressControl(page, 'Space');
    await waitScreen(page, 'index');
    const saved = await page.evaluate(() => FS.readFile('/save/torvelo.sav', { encoding: 'utf8' }).split('\n')[0]);
    assert.match(saved, /^010\|\d{3}\|1$/, 'ten moves, the minimum');

    // Puzzle 1 again, now with its record and the cross that clears it: the cross keeps
    // away from every other target, the board's cells included.
    await settle(page);
    await tap(page, 100, 214);
    await waitScreen(page, 'puzzle');
    const cross = await frameBox(page, CROSS);
    const cells = await frameBox(page, CELLS);
    const near = Math.min(apart(cross, cells), ...targets.map(([, r]) => apart(cross, r)));
    figures.push(`cross ${cross.width.toFixed(1)}, ${near.toFixed(0)} from other targets`);
    assert.ok(near >= 16, `the clear cross is ${near} CSS px from another target`);

    // Nothing moved, from the first paint on: a new screen's pieces are new, not old ones
    // moved. (Chromium marks the old page's late shift as one after an input, with none
    // given: every shift counts here.)
    const shifts = await page.evaluate(() => window.shifts);
    assert.deepEqual(shifts, [], 'no layout shift');
    console.log(`# ${w} x ${h}: ${figures.join('; ')}`);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
}

// A finger put down at a point of the page, slid to another and lifted there.
async function fingerAt(page, [x0, y0], [x1, y1]) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: x0, y: y0, id: 1 }] });
  for (let i = 1; i <= 8; i++) {
    await waitFrames(page, 1);
    const t = i / 8;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove',
      touchPoints: [{ x: x0 + (x1 - x0) * t, y: y0 + (y1 - y0) * t, id: 1 }] });
  }
  await waitFrames(page, 4);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  await waitFrames(page, 30);
}

// The view's pixels as the game drew them, but for the clock (its seconds follow the
// machine's pace) and for a box around a point, given back apart.
async function frameOf(page, [px, py]) {
  return page.evaluate(([px, py, w, h]) => {
    const data = document.getElementById('canvas').getContext('2d').getImageData(0, 0, w, h).data;
    const clock = (x, y) => x >= 32 && x < 192 && y >= 192 && y < 208;
    const rest = [], box = [];
    for (let y = 0; y < h; y++) {
      for (let x = 0; x < w; x++) {
        if (clock(x, y)) continue;
        const v = data[(y * w + x) * 4] * 65536 + data[(y * w + x) * 4 + 1] * 256 + data[(y * w + x) * 4 + 2];
        (x >= px - 4 && x < px + 20 && y >= py - 4 && y < py + 20 ? box : rest).push(v);
      }
    }
    return { rest, box };
  }, [px, py, VIEW_W, VIEW_H]);
}

test('the frame under the pieces is the desktop\'s after the same inputs, but for the pointer image', async () => {
  const phonePage = await open(await browser.newContext(phone(360, 640)));
  const desktop = await open(await browser.newContext({ viewport: { width: 800, height: 500 } }));
  const both = [phonePage, desktop];
  const press = async (vx, vy) => {
    await tap(phonePage, vx, vy);
    const [x, y] = await viewToPage(desktop, vx, vy);
    await desktop.mouse.click(x, y);
    await waitFrames(desktop, 7);
  };
  for (const p of both) {
    await load(p);
    await waitScreen(p, 'intro');
  }
  await press(320, 200);
  for (const p of both) {
    await waitScreen(p, 'index');
    await settle(p);
  }
  // Puzzle 2 (no tutorial over its board), then three steps by taps on its cells.
  const steps = [[3, 2], [2, 2], [2, 3]].map(([r, c]) => cell(r, c));
  await press(100, 246);
  for (const p of both) await waitScreen(p, 'puzzle');
  for (const at of steps) {
    await press(...at);
    for (const p of both) await waitFrames(p, 6);
  }
  const last = steps[steps.length - 1];
  const [onPhone, onDesktop] = [await frameOf(phonePage, last), await frameOf(desktop, last)];
  assert.ok(onPhone.rest.length > VIEW_W * VIEW_H * 0.9);
  assert.ok(onPhone.rest.every((v, i) => v === onDesktop.rest[i]), 'the same frame');
  assert.ok(onPhone.box.some((v, i) => v !== onDesktop.box[i]), 'the desktop draws the pointer image where the phone does not');
  for (const p of both) {
    assert.deepEqual(p.errors, []);
    await p.context().close();
  }
});
