// The page's storage: a change carried over to a stored copy that another tab may have
// written, cases run in Node on the page's own script; then the page itself in Chromium
// with two tabs, a page closed before its change was stored, and browsers whose
// IndexedDB fails in each way one can.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import {
  root, SOLUTION, viewToPage, startBrowser, stopBrowser, browser, base, open, load, waitFrames, waitScreen, bannerShown, holdStorage
} from './support.mjs';

const script = fs.readFileSync(path.join(root, 'web/page_storage.js'), 'utf8');
const { mergeFile } = vm.runInNewContext(script + ';TorveloStorage', {});

test('a change sets its own lines of the stored copy and keeps the others as stored', () => {
  const lines = (set, lineCount = 4, fill = '-', maxLineBytes = 5) =>
    ({ kind: 'lines', lines: set, lineCount, fill, maxLineBytes });
  const cases = [
    // stored copy, change, stored after
    [null, lines([[1, 'b']]), '-\nb\n-\n-\n'],
    ['A\r\nother\rC\n', lines([[0, 'a']]), 'a\nother\nC\n-\n'],
    ['\xEF\xBB\xBFA\nB\nC\nD\nE\nF\n', lines([[3, 'd']]), 'A\nB\nC\nd\n'],
    ['A\nlong line\n', lines([]), 'A\nlong \n-\n-\n'],
    ['A\nB', lines([[9, 'x'], [0, '\xFF\xFE']]), '\xFF\xFE\nB\n-\n-\n'],
    ['A\n\n', lines([[2, 'c']]), 'A\n\nc\n-\n'],
    ['old\nlines\n', { kind: 'whole', lines: [[0, '1111']] }, '1111\n'],
    ['old\n', { kind: 'removed' }, null],
  ];
  for (const [stored, change, want] of cases) {
    assert.equal(mergeFile(stored, change), want, JSON.stringify([stored, change]));
  }
});

before(startBrowser);
after(stopBrowser);

const STORED = '/save/torvelo.sav';
const blank = () => base + 'blank';  // a page of the same origin, without the game

// The stored copy of a file, read from IndexedDB as it is kept there.
async function stored(page, key = STORED) {
  return page.evaluate((key) => new Promise((ok, fail) => {
    const req = indexedDB.open('/save');
    req.onerror = () => fail(req.error);
    req.onsuccess = () => {
      const get = req.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(key);
      get.onsuccess = () => {
        req.result.close();
        ok(get.result ? String.fromCharCode(...get.result.contents) : null);
      };
    };
  }), key);
}
const record = async (page, n) => (await stored(page))?.split('\n')[n - 1];

async function solve(page, moves) {
  await waitScreen(page, 'puzzle');
  for (const m of moves.toUpperCase()) {
    await page.keyboard.press({ R: 'ArrowRight', L: 'ArrowLeft', U: 'ArrowUp', D: 'ArrowDown' }[m]);
    await waitFrames(page, 6);
  }
  for (let i = 0; i < 60 && !(await bannerShown(page)); i++) await waitFrames(page, 2);
  assert.ok(await bannerShown(page), 'solved');
}

async function toIndex(page) {
  await waitScreen(page, 'intro');
  await page.keyboard.press('Enter');
  await waitScreen(page, 'index');
}

test('two tabs keep each other\'s records, and the records of earlier builds', async () => {
  const context = await browser.newContext({ viewport: { width: 800, height: 500 } });
  // A record for puzzle 3 as the page's earlier builds stored it.
  const seed = await context.newPage();
  await seed.goto(blank());
  await seed.evaluate(() => new Promise((ok) => {
    const req = indexedDB.open('/save', 21);
    req.onupgradeneeded = () => req.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    req.onsuccess = () => {
      const lines = Array.from({ length: 170 }, (_, i) => (i === 2 ? '020|030|0' : '999|999|0'));
      const contents = new TextEncoder().encode(lines.join('\n') + '\n');
      const tx = req.result.transaction('FILE_DATA', 'readwrite');
      tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33206, contents }, '/save/torvelo.sav');
      tx.oncomplete = () => { req.result.close(); ok(); };
    };
  }));
  await context.addInitScript(() => {
    window.persistAsked = 0;
    navigator.storage.persist = () => { window.persistAsked++; return Promise.resolve(false); };
  });
  const a = await open(context);
  await load(a);
  const b = await open(context);
  await load(b);
  // The tab in front runs its frames; the other waits behind it, as tabs do.
  await a.bringToFront();
  await toIndex(a);
  await b.bringToFront();
  await toIndex(b);
  await a.bringToFront();
  assert.equal(await a.evaluate(() => persistAsked), 0, 'nothing asked before a record');

  await a.keyboard.press('Space');
  await solve(a, SOLUTION);
  await a.waitForFunction(() => !Module.torvelo.storage.busy());
  assert.match(await record(a, 1), /^010\|\d{3}\|1$/);
  // B's memory learns of A's record, which B's next index start shows.
  await b.waitForFunction(() => FS.readFile('/save/torvelo.sav', { encoding: 'utf8' }).startsWith('010|'));

  await b.bringToFront();
  await b.keyboard.press('ArrowDown');
  await waitFrames(b, 20);
  await b.keyboard.press('Space');
  await solve(b, 'uurrdLulD');
  await b.waitForFunction(() => !Module.torvelo.storage.busy());
  assert.match(await record(b, 1), /^010\|/, 'B kept A\'s record');
  assert.match(await record(b, 2), /^009\|\d{3}\|1$/);
  assert.equal(await record(b, 3), '020|030|0');

  // The older tab switches the index's music (a settings save): the records stay.
  await a.bringToFront();
  await a.keyboard.press('Space');
  await waitScreen(a, 'index');
  const ini = await stored(a, '/save/torvelo.ini');
  await a.keyboard.press('F6');
  await a.waitForFunction((ini) => !Module.torvelo.storage.busy() &&
    FS.readFile('/save/torvelo.ini', { encoding: 'utf8' }) !== ini, ini);
  assert.notEqual(await stored(a, '/save/torvelo.ini'), ini);
  assert.match(await record(a, 2), /^009\|/, 'A\'s settings save kept B\'s record');
  assert.equal((await stored(a)).split('\n').length, 171);

  // Each page asked once that the browser keep its records, and said nothing of the answer.
  assert.deepEqual([await a.evaluate(() => persistAsked), await b.evaluate(() => persistAsked)], [1, 1]);
  for (const page of [a, b]) {
    assert.deepEqual(page.errors, []);
    assert.deepEqual(page.lines.filter((l) => /records|storage|persist/i.test(l)), []);
  }
  await context.close();
});

test('a page closed before its record was stored leaves it to the next page', async () => {
  const context = await browser.newContext({ viewport: { width: 800, height: 500 } });
  const a = await open(context);
  await load(a);
  await toIndex(a);
  await a.keyboard.press('Space');
  await waitScreen(a, 'puzzle');
  // Another page holds the store, so that A's record cannot be stored before A is closed.
  const holder = await context.newPage();
  await holder.goto(blank());
  await holdStorage(holder);
  await a.bringToFront();
  await solve(a, SOLUTION);
  await waitFrames(a, 10);
  assert.equal(await a.evaluate(() => Module.torvelo.storage.busy()), true, 'the record waits');
  await a.close();
  await holder.evaluate(() => { window.release = true; });
  assert.equal(await record(holder, 1), '999|999|0', 'not stored by the closed page');

  const c = await open(context);
  await load(c);
  assert.match(await record(c, 1), /^010\|\d{3}\|1$/, 'the next page stored it');
  assert.equal(await c.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('torvelo')).length), 0);
  assert.deepEqual(c.errors, []);
  await context.close();
});

test('a save refused during play leaves the record to the next page, and quitting still starts afresh', async () => {
  const context = await browser.newContext({ viewport: { width: 800, height: 500 } });
  const page = await open(context);
  await load(page);
  // The browser stops taking writes (its storage cleared, a disk full) after the page opened.
  await page.evaluate(() => {
    IDBDatabase.prototype.transaction = () => { throw new DOMException('gone', 'InvalidStateError'); };
  });
  await toIndex(page);
  await page.keyboard.press('Space');
  await solve(page, SOLUTION);
  await page.waitForFunction(() => !Module.torvelo.storageKept());
  assert.equal(page.lines.filter((l) => l.includes('keeps no records')).length, 1);
  assert.match(page.lines.find((l) => l.includes('keeps no records')), /saving refused/);
  await page.keyboard.press('Space');
  await waitScreen(page, 'index');
  // The quit button: the page reloads, though the record could not be stored.
  const reloaded = page.waitForEvent('load');
  const [x, y] = await viewToPage(page, 607, 31);
  await page.mouse.click(x, y);
  await reloaded;
  await page.waitForFunction(() => window.Module?.torvelo?.stats.firstFrameMs !== null);
  assert.equal(await page.evaluate(() => Module.torvelo.storageKept()), true);
  assert.match(await record(page, 1), /^010\|\d{3}\|1$/, 'the reloaded page stored it');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('without a working IndexedDB the game plays on, keeps no records and says so once', async () => {
  const failures = {
    'no IndexedDB': () => Object.defineProperty(window, 'indexedDB', { value: undefined }),
    'an open that throws': () => { IDBFactory.prototype.open = () => { throw new DOMException('no', 'UnknownError'); }; },
    // A database of a later version: the open fails with a VersionError.
    'an open that fails': null,
    'an open that never answers': () => { IDBFactory.prototype.open = () => ({}); },
  };
  for (const [name, init] of Object.entries(failures)) {
    const context = await browser.newContext({ viewport: { width: 640, height: 400 } });
    if (init) {
      await context.addInitScript(init);
    } else {
      const seed = await context.newPage();
      await seed.goto(blank());
      await seed.evaluate(() => new Promise((ok) => { indexedDB.open('/save', 99).onsuccess = (e) => { e.target.result.close(); ok(); }; }));
      await seed.close();
    }
    const page = await open(context);
    await load(page);
    const first = await page.evaluate(() => Module.torvelo.stats.firstFrameMs);
    console.log(`# ${name}: first frame ${first.toFixed(0)} ms`);
    assert.equal(await page.evaluate(() => Module.torvelo.storageKept()), false, name);
    await toIndex(page);
    await page.keyboard.press('Space');
    await waitScreen(page, 'puzzle');
    assert.equal(page.lines.filter((l) => l.includes('keeps no records')).length, 1, name);
    assert.deepEqual(page.errors, [], name);
    await context.close();
  }
});

test('a write refused for its quota costs the records, never the page', async () => {
  const cases = {
    // Some browsers refuse the write itself, in the middle of the page's own handler.
    'a write that throws': { init: () => page => page.evaluate(() => {
      IDBObjectStore.prototype.put = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    }) },
    // Chromium takes the write and aborts its transaction later: a small quota, set before
    // the page opens its database, then filled by another database of the same site.
    'a full quota': { quota: 100000, init: () => (page) => page.evaluate(() => new Promise((ok) => {
      const req = indexedDB.open('filler', 1);
      req.onupgradeneeded = () => req.result.createObjectStore('s');
      req.onsuccess = () => {
        const tx = req.result.transaction('s', 'readwrite');
        tx.objectStore('s').put(new Uint8Array(200000), 'k');
        tx.oncomplete = tx.onabort = ok;
      };
    })) },
  };
  for (const [name, c] of Object.entries(cases)) {
    const context = await browser.newContext({ viewport: { width: 800, height: 500 }, serviceWorkers: 'block' });
    const page = await open(context);
    if (c.quota) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(base).origin, quotaSize: c.quota });
    }
    await load(page);
    if (c.init) await c.init()(page);
    await toIndex(page);
    await page.keyboard.press('Space');
    await solve(page, SOLUTION);
    await page.keyboard.press('Space');
    await waitScreen(page, 'index');
    const said = page.lines.filter((l) => l.includes('keeps no records'));
    console.log(`# ${name}: ${said.join(' / ') || 'stored'}`);
    assert.equal(said.length, 1, `${name}: said once`);
    // The game plays on with what it has: the record in memory, on the index.
    const memory = await page.evaluate(() => FS.readFile('/save/torvelo.sav', { encoding: 'utf8' }).split('\n')[0]);
    assert.match(memory, /^010\|\d{3}\|1$/, name);
    await page.keyboard.press('Space');
    await waitScreen(page, 'puzzle');
    assert.deepEqual(page.errors, [], name);
    await context.close();
  }
});
