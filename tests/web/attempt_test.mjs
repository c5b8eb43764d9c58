// The attempt on the open puzzle survives the page: reloaded, or its tab closed and the
// page opened again, the puzzle comes back as it was, the moves an undo took back included,
// and the clock as it stood when the page went.
// Run after scripts/web.sh --build-only:  node --test tests/web/
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import {
  base, startBrowser, stopBrowser, browser, open, load, waitFrames, waitScreen, regionKey, shots, holdStorage
} from './support.mjs';

before(startBrowser);
after(stopBrowser);

const ARROW = { r: 'ArrowRight', l: 'ArrowLeft', u: 'ArrowUp', d: 'ArrowDown' };
const BOARD = [223, 56, 384, 288];
const MOVE_COUNT = [32, 176, 128, 16];  // "MOVE n" in the side panel
const kept = (page) => page.evaluate(() => {
  try { return FS.readFile('/save/torvelo.attempt', { encoding: 'utf8' }); } catch { return null; }
});
const field = (text, key) => (text.match(new RegExp(`^${key} (.*)$`, 'm')) || [])[1];

// Puzzle 2 from the intro, by the keyboard: the index's second entry.
async function openPuzzle2(page) {
  await waitScreen(page, 'intro');
  await page.keyboard.press('Enter');
  await waitScreen(page, 'index');
  await page.keyboard.press('ArrowDown');
  await waitFrames(page, 20);
  await page.keyboard.press('Space');
  await waitScreen(page, 'puzzle');
}

async function keys(page, moves) {
  for (const m of moves) {
    await page.keyboard.press(m === '<' ? 'F1' : m === '>' ? 'F9' : ARROW[m]);
    await waitFrames(page, 6);
  }
}

// Four steps, one more taken back: the board, the counter and what redo would walk.
async function playAndLook(page) {
  await openPuzzle2(page);
  await keys(page, 'uurrd');
  const afterAll = await regionKey(page, ...BOARD);
  await keys(page, '<');
  const look = { board: await regionKey(page, ...BOARD), count: await regionKey(page, ...MOVE_COUNT), afterAll };
  assert.equal(field(await kept(page), 'moves'), 'uurrd');
  assert.equal(field(await kept(page), 'at'), '5');
  return look;
}

async function expectBack(page, look, ending) {
  await openPuzzle2(page);
  assert.equal(await regionKey(page, ...BOARD), look.board, `${ending}: the board as it was`);
  assert.equal(await regionKey(page, ...MOVE_COUNT), look.count, `${ending}: the counter as it was`);
  await page.screenshot({ path: path.join(shots, `attempt-after-${ending}.png`) });
  await keys(page, '>');
  assert.equal(await regionKey(page, ...BOARD), look.afterAll, `${ending}: redo walks what undo took back`);
}

test('a reload keeps the open attempt, the moves taken back included', async () => {
  const context = await browser.newContext({ viewport: { width: 800, height: 500 } });
  const page = await open(context);
  await load(page);
  const look = await playAndLook(page);
  await page.reload();
  await page.waitForFunction(() => window.Module?.torvelo?.stats.firstFrameMs !== null);
  await expectBack(page, look, 'reload');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a closed tab keeps the open attempt, and the clock as it stood when the tab went', async () => {
  const context = await browser.newContext({ viewport: { width: 800, height: 500 } });
  const a = await open(context);
  await load(a);
  const look = await playAndLook(a);
  const atLastMove = Number(field(await kept(a), 'time'));
  // Three seconds on the clock after the last move.
  await waitFrames(a, 190);
  await a.close({ runBeforeUnload: true });

  const b = await open(context);
  await load(b);
  const text = await kept(b);
  assert.ok(text, 'the next page has the attempt');
  assert.ok(Number(field(text, 'time')) >= atLastMove + 3, `the clock kept as the tab went: ${field(text, 'time')}`);
  await expectBack(b, look, 'closed-tab');
  // Leaving for the index ends it: the next page has nothing to bring back.
  await b.keyboard.press('F3');
  await waitScreen(b, 'index');
  assert.equal(await kept(b), null);
  await b.waitForFunction(() => !Module.torvelo.storage.busy());
  await b.close();
  const c = await open(context);
  await load(c);
  assert.equal(await kept(c), null);
  for (const page of [b, c]) assert.deepEqual(page.errors, []);
  await context.close();
});

// Stored while the database is busy, a file rewritten at every move waits in the journal
// once (and once more for the write under way), not once a move; the newest is stored.
test('an attempt written at every move keeps the journal short', async () => {
  const context = await browser.newContext({ viewport: { width: 800, height: 500 } });
  const page = await open(context);
  await load(page);
  await openPuzzle2(page);
  const holder = await context.newPage();
  await holder.goto(base + 'blank');
  await holdStorage(holder);
  await page.bringToFront();
  await keys(page, 'uurrd<<>');
  const waiting = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('torvelo-journal:'))
    .flatMap((k) => JSON.parse(localStorage.getItem(k))).filter((c) => c.name === 'torvelo.attempt').length);
  assert.ok(waiting >= 1 && waiting <= 2, `${waiting} changes of the attempt wait`);
  await holder.evaluate(() => { window.release = true; });
  await page.waitForFunction(() => !Module.torvelo.storage.busy());
  const stored = await holder.evaluate(() => new Promise((ok) => {
    const req = indexedDB.open('/save');
    req.onsuccess = () => {
      const get = req.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/torvelo.attempt');
      get.onsuccess = () => { req.result.close(); ok(get.result ? String.fromCharCode(...get.result.contents) : null); };
    };
  }));
  assert.equal(stored, await kept(page), 'the newest is stored');
  assert.equal(field(stored, 'at'), '5');
  assert.deepEqual(page.errors, []);
  await context.close();
});

