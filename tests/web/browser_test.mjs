// The game as a web page, played in a real headless Chromium: by touch on a phone-sized
// page, then by keyboard on a desktop-sized one, and with the browser's storage refused.
// Run after scripts/web.sh --build-only:  node --test tests/web/
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.join(root, 'build-web/site');
const shots = path.join(root, 'build-web/screenshots');
const VIEW_W = 640, VIEW_H = 400;

// The board: cells of 48 pixels, row 1 column 1 at (223, 56).
const cell = (row, col) => [223 + (col - 1) * 48 + 24, 56 + (row - 1) * 48 + 24];
// Puzzle 1 in ten moves: right, right, up, left x3, up, left x2, down.
const SOLUTION = 'RRULLLULLD';
const START = [4, 5];
const STEP = { R: [0, 1], L: [0, -1], U: [-1, 0], D: [1, 0] };

const MIME = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png' };
let server, base, browser;

function findChromium() {
  if (process.env.TORVELO_CHROMIUM) return process.env.TORVELO_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no Chromium on PATH (set TORVELO_CHROMIUM)');
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'torvelo.wasm')), 'build the site first: scripts/web.sh --build-only');
  fs.mkdirSync(shots, { recursive: true });
  server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': MIME[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-gpu', '--autoplay-policy=user-gesture-required'],
  });
});

after(async () => {
  await browser?.close();
  await new Promise((ok) => (server ? server.close(ok) : ok()));
});

// A page that fails the test on any console error or uncaught exception.
async function open(context) {
  const page = await context.newPage();
  page.errors = [];
  page.lines = [];
  page.on('console', (m) => {
    page.lines.push(m.text());
    if (m.type() === 'error') page.errors.push(m.text());
  });
  page.on('pageerror', (e) => page.errors.push(String(e)));
  return page;
}

async function load(page) {
  await page.goto(base);
  await page.waitForFunction(() => window.Module?.torvelo?.stats.firstFrameMs !== null &&
    document.body.dataset.screen === 'intro');
}

const frames = (page) => page.evaluate(() => Module.torvelo.stats.gameFrames);
// Waits for game frames, not for time: a slow machine runs the same frames.
async function waitFrames(page, n) {
  const start = await frames(page);
  await page.waitForFunction((t) => Module.torvelo.stats.gameFrames >= t, start + n);
}
// A new screen ignores input for half a second; wait that out after it comes up.
async function waitScreen(page, name) {
  await page.waitForFunction((s) => document.body.dataset.screen === s, name);
  await waitFrames(page, 40);
}

// A key of the view's pixels in a box, computed in the page from the canvas itself.
async function regionKey(page, x, y, w, h) {
  return page.evaluate(([x, y, w, h]) => {
    const data = document.getElementById('canvas').getContext('2d').getImageData(x, y, w, h).data;
    let hash = 0;
    for (let i = 0; i < data.length; i++) hash = (Math.imul(hash, 31) + data[i]) >>> 0;
    return hash;
  }, [x, y, w, h]);
}

// The solved banner runs the whole width of the view near its bottom: a row of light
// pixels from edge to edge that the puzzle screen never has.
async function bannerShown(page) {
  return page.evaluate(([w, h]) => {
    const data = document.getElementById('canvas').getContext('2d').getImageData(0, 330, w, h - 330).data;
    for (let y = 0; y < h - 330; y++) {
      let light = 0;
      for (let x = 0; x < w; x += 8) {
        const i = (y * w + x) * 4;
        if (data[i] + data[i + 1] + data[i + 2] > 360) light++;
      }
      if (light === w / 8) return true;
    }
    return false;
  }, [VIEW_W, VIEW_H]);
}

async function viewToPage(page, vx, vy) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return [r.left + (vx + 0.5) * r.width / VIEW_W, r.top + (vy + 0.5) * r.height / VIEW_H];
}

async function tap(page, vx, vy) {
  const [x, y] = await viewToPage(page, vx, vy);
  await page.touchscreen.tap(x, y);
  await waitFrames(page, 3);
}

// A finger drag through the browser's own touch events.
async function drag(page, from, to, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  const [x0, y0] = await viewToPage(page, ...from);
  const [x1, y1] = await viewToPage(page, ...to);
  const point = (t) => [{ x: x0 + (x1 - x0) * t, y: y0 + (y1 - y0) * t, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
  for (let i = 1; i <= steps; i++) {
    await waitFrames(page, 1);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(i / steps) });
  }
  await waitFrames(page, 1);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// Waits until the view stops changing (a page swipe has come to rest).
async function settle(page) {
  let last = -1;
  for (let same = 0; same < 3;) {
    await waitFrames(page, 10);
    const key = await regionKey(page, 0, 60, 560, 330);
    same = key === last ? same + 1 : 0;
    last = key;
  }
  return last;
}

const ENTRY_1 = [0, 196, 400, 36];  // the first entry of the index's first page

test('played by touch on a phone, the record survives a reload', async () => {
  const context = await browser.newContext({ viewport: { width: 412, height: 860 }, hasTouch: true,
    isMobile: true, deviceScaleFactor: 2 });
  const page = await open(context);
  const t0 = Date.now();
  await load(page);
  const firstFrame = await page.evaluate(() => Module.torvelo.stats.firstFrameMs);
  console.log(`# phone: first frame ${firstFrame.toFixed(0)} ms after navigation start (wall ${Date.now() - t0} ms)`);
  assert.equal(await page.evaluate(() => Module.torvelo.touchFirst()), true, 'a phone is touch-first');
  await page.screenshot({ path: path.join(shots, 'phone-intro.png') });

  // Nothing sounds before the first touch; the touch starts the player, and libopenmpt
  // in the page's worklet reads the module of the screen the touch opened.
  await waitScreen(page, 'intro');
  assert.equal(await page.evaluate(() => Module.torvelo.music.context()), null);
  await tap(page, 320, 200);
  await waitScreen(page, 'index');
  await page.waitForFunction(() => {
    const m = Module.torvelo.music;
    return m.state.loaded !== null && m.state.loaded === m.state.track && m.context().state === 'running';
  });
  const playing = await page.evaluate(() => Module.torvelo.music.state);
  console.log(`# phone: music ${JSON.stringify(playing)}`);
  assert.equal(playing.error, null);

  const page1 = await settle(page);
  const entryBefore = await regionKey(page, ...ENTRY_1);
  await page.screenshot({ path: path.join(shots, 'phone-index.png') });
  // Up to the second page and back.
  await drag(page, [300, 300], [300, 170]);
  const page2 = await settle(page);
  assert.notEqual(page2, page1, 'the drag turned the page');
  await page.screenshot({ path: path.join(shots, 'phone-index-page2.png') });
  await drag(page, [300, 170], [300, 300]);
  assert.equal(await settle(page), page1, 'the drag back showed the first page again');
  assert.equal(await page.evaluate(() => document.body.dataset.screen), 'index');

  await tap(page, 100, 214);
  await waitScreen(page, 'puzzle');
  assert.equal(await bannerShown(page), false);
  let [row, col] = START;
  for (const m of SOLUTION) {
    row += STEP[m][0];
    col += STEP[m][1];
    await tap(page, ...cell(row, col));
    await waitFrames(page, 6);
  }
  await page.waitForFunction(() => true);
  for (let i = 0; i < 60 && !(await bannerShown(page)); i++) await waitFrames(page, 2);
  assert.ok(await bannerShown(page), 'the solved banner is up');
  await page.screenshot({ path: path.join(shots, 'phone-solved.png') });

  await waitFrames(page, 35);
  await tap(page, 320, 200);
  await waitScreen(page, 'index');
  await settle(page);
  const entryAfter = await regionKey(page, ...ENTRY_1);
  assert.notEqual(entryAfter, entryBefore, 'the index shows the new record');
  await page.screenshot({ path: path.join(shots, 'phone-index-record.png') });

  // The records are on IndexedDB: a reload finds them.
  await page.reload();
  await page.waitForFunction(() => window.Module?.torvelo?.stats.firstFrameMs !== null);
  await waitScreen(page, 'intro');
  await tap(page, 320, 200);
  await waitScreen(page, 'index');
  await settle(page);
  assert.equal(await regionKey(page, ...ENTRY_1), entryAfter, 'the record is still there after a reload');
  const saved = await page.evaluate(() => FS.readFile('/save/torvelo.sav', { encoding: 'utf8' }).split('\n')[0]);
  assert.match(saved, /^010\|\d{3}\|1$/, 'ten moves, the minimum');

  assert.deepEqual(page.errors, []);
  await context.close();
});

test('played by keyboard on a desktop-sized page', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await open(context);
  await load(page);
  assert.equal(await page.evaluate(() => Module.torvelo.touchFirst()), false);
  // The canvas fills the page as far as the aspect allows, centred.
  const rect = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
  assert.deepEqual([rect.x, rect.y, rect.width, rect.height], [0, 0, 1280, 800]);

  // The intro's track was kept until the first key, one the game ignores, started it.
  await waitScreen(page, 'intro');
  assert.equal(await page.evaluate(() => Module.torvelo.music.state.started), false);
  await page.keyboard.press('KeyA');
  await page.waitForFunction(() => Module.torvelo.music.state.loaded === '/assets/music/welcome.mod');
  assert.equal(await page.evaluate(() => document.body.dataset.screen), 'intro');

  await page.keyboard.press('Enter');
  await waitScreen(page, 'index');
  await page.keyboard.press('Space');
  await waitScreen(page, 'puzzle');
  for (const m of SOLUTION) {
    await page.keyboard.press({ R: 'ArrowRight', L: 'ArrowLeft', U: 'ArrowUp', D: 'ArrowDown' }[m]);
    await waitFrames(page, 6);
  }
  for (let i = 0; i < 60 && !(await bannerShown(page)); i++) await waitFrames(page, 2);
  assert.ok(await bannerShown(page), 'the solved banner is up');
  await page.screenshot({ path: path.join(shots, 'desktop-solved.png') });

  // Space closes the banner. F5 is the game's (clear record), not the browser's reload,
  // and Backspace the game's (back to the intro), not the browser's history.
  const navigations = [];
  page.on('framenavigated', (f) => navigations.push(f.url()));
  await page.keyboard.press('Space');
  await waitScreen(page, 'index');
  await page.keyboard.press('Backspace');
  await waitScreen(page, 'intro');
  await page.keyboard.press('F5');
  await waitFrames(page, 10);
  assert.deepEqual(navigations, []);

  // F7 asks for full screen from inside the key's own event, which the browser grants.
  await page.keyboard.press('F7');
  await page.waitForFunction(() => !!document.fullscreenElement);
  await page.keyboard.press('F7');
  await page.waitForFunction(() => !document.fullscreenElement);

  assert.deepEqual(page.errors, []);
  await context.close();
});

test('with storage refused the game plays on and says so once', async () => {
  const context = await browser.newContext({ viewport: { width: 800, height: 500 } });
  await context.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });
  });
  const page = await open(context);
  await load(page);
  assert.equal(await page.evaluate(() => Module.torvelo.storageKept()), false);
  assert.equal(page.lines.filter((l) => l.includes('keeps no records')).length, 1);
  await waitScreen(page, 'intro');
  await page.keyboard.press('Enter');
  await waitScreen(page, 'index');
  await page.keyboard.press('Space');
  await waitScreen(page, 'puzzle');
  assert.deepEqual(page.errors, []);
  await context.close();
});
