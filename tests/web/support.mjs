// What the browser tests and the measurements share: the built site served on a free
// port, Chromium started headless, and ways to drive the game and read its canvas.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { siteHandler } from '../../scripts/serve.mjs';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
// Another build's site may be served instead, to measure it beside this one.
export const site = process.env.TORVELO_SITE ? path.resolve(process.env.TORVELO_SITE) : path.join(root, 'build-web/site');
export const shots = path.join(root, 'build-web/screenshots');
export const VIEW_W = 640, VIEW_H = 400;

// The board: cells of 48 pixels, row 1 column 1 at (223, 56).
export const cell = (row, col) => [223 + (col - 1) * 48 + 24, 56 + (row - 1) * 48 + 24];
// Puzzle 1 in ten moves: right, right, up, left x3, up, left x2, down.
export const SOLUTION = 'RRULLLULLD';
export const START = [4, 5];
export const STEP = { R: [0, 1], L: [0, -1], U: [-1, 0], D: [1, 0] };

let server;
export let base, browser;

// The desktop build's puzzle tool: TORVELO_PUZZLES, or the newest of the build folders'
// (CI builds build-ci).
export function desktopPuzzleTool() {
  if (process.env.TORVELO_PUZZLES) return process.env.TORVELO_PUZZLES;
  const found = ['build-ci', 'build'].map((dir) => path.join(root, dir, 'torvelo-puzzles'))
    .filter((file) => fs.existsSync(file))
    .sort((a, b) => fs.statSync(b).mtimeMs - fs.statSync(a).mtimeMs);
  assert.ok(found.length > 0, 'build torvelo-puzzles first (cmake --build build), or set TORVELO_PUZZLES');
  return found[0];
}

export function findChromium() {
  if (process.env.TORVELO_CHROMIUM) return process.env.TORVELO_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no Chromium on PATH (set TORVELO_CHROMIUM)');
}

// Serves the built site on a free port, by the page's own server, and starts the browser.
export async function startBrowser() {
  assert.ok(fs.existsSync(path.join(site, 'torvelo.wasm')), 'build the site first: scripts/web.sh --build-only');
  fs.mkdirSync(shots, { recursive: true });
  server = http.createServer(siteHandler(site));
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-gpu', '--autoplay-policy=user-gesture-required'],
  });
}

export async function stopBrowser() {
  await browser?.close();
  await new Promise((ok) => (server ? server.close(ok) : ok()));
}

// A page that fails the test on any console error or uncaught exception.
export async function open(context) {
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

export async function load(page) {
  await page.goto(base);
  await page.waitForFunction(() => window.Module?.torvelo?.stats.firstFrameMs !== null &&
    document.body.dataset.screen === 'intro');
}

export const frames = (page) => page.evaluate(() => Module.torvelo.stats.gameFrames);
// Waits for game frames, not for time: a slow machine runs the same frames.
export async function waitFrames(page, n) {
  const start = await frames(page);
  await page.waitForFunction((t) => Module.torvelo.stats.gameFrames >= t, start + n);
}
// A new screen ignores input for half a second; wait that out after it comes up.
export async function waitScreen(page, name) {
  await page.waitForFunction((s) => document.body.dataset.screen === s, name);
  await waitFrames(page, 40);
}

// A key of the view's pixels in a box, computed in the page from the canvas itself.
export async function regionKey(page, x, y, w, h) {
  return page.evaluate(([x, y, w, h]) => {
    const data = document.getElementById('canvas').getContext('2d').getImageData(x, y, w, h).data;
    let hash = 0;
    for (let i = 0; i < data.length; i++) hash = (Math.imul(hash, 31) + data[i]) >>> 0;
    return hash;
  }, [x, y, w, h]);
}

// The solved banner runs the whole width of the view near its bottom: a row of light
// pixels from edge to edge that the puzzle screen never has.
export async function bannerShown(page) {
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

// The pieces of the view a touch-first page shows, each with the rectangle of the frame it
// shows and its box on the page, read from what the page draws; on a desktop page, the
// whole canvas.
export async function pieces(page) {
  return page.evaluate(() => {
    const shown = [...document.querySelectorAll('.tv-piece')];
    const all = shown.length ? shown : [document.getElementById('canvas')];
    return all.map((el) => {
      const b = el.getBoundingClientRect();
      const frame = el.dataset.frame ? el.dataset.frame.split(' ').map(Number) : [0, 0, el.width, el.height];
      return { frame, left: b.left, top: b.top, width: b.width, height: b.height, scale: b.width / frame[2] };
    });
  });
}

// The piece that shows a point of the frame (the first, should two show it).
export async function pieceOf(page, vx, vy) {
  const p = (await pieces(page)).find(({ frame: [x, y, w, h] }) => vx >= x && vx < x + w && vy >= y && vy < y + h);
  assert.ok(p, `a piece shows (${vx}, ${vy}) of the view`);
  return p;
}

// Where a rectangle of the frame shows on the page, through the piece that shows its corner.
export async function frameBox(page, [x, y, w, h]) {
  const p = await pieceOf(page, x, y);
  const left = p.left + (x - p.frame[0]) * p.scale, top = p.top + (y - p.frame[1]) * p.scale;
  return { left, top, width: w * p.scale, height: h * p.scale, right: left + w * p.scale, bottom: top + h * p.scale,
    scale: p.scale };
}

// Where a point of the frame shows on the page: the middle of its pixel.
export async function viewToPage(page, vx, vy) {
  const p = await pieceOf(page, vx, vy);
  return [p.left + (vx - p.frame[0] + 0.5) * p.scale, p.top + (vy - p.frame[1] + 0.5) * p.scale];
}

// A finger held for a few frames, as a real tap is; the browser follows the lift with
// mouse events of its own, which must not count as a second press.
export async function tap(page, vx, vy) {
  await tapAt(page, ...await viewToPage(page, vx, vy));
}

// The same at a point of the page.
export async function tapAt(page, x, y) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
  await waitFrames(page, 4);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  await waitFrames(page, 3);
}

// Puzzle 1 solved by a tap on each cell the figure steps to, wherever the page shows them.
export async function solveByTaps(page) {
  let [row, col] = START;
  for (const m of SOLUTION) {
    row += STEP[m][0];
    col += STEP[m][1];
    await tap(page, ...cell(row, col));
    await waitFrames(page, 6);
  }
}

// A finger drag through the browser's own touch events.
export async function drag(page, from, to, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  // The whole drag through the piece it starts on, as the page maps it.
  const p = await pieceOf(page, ...from);
  const [x0, y0] = [from[0], from[1]].map((v, i) => p[i ? 'top' : 'left'] + (v - p.frame[i] + 0.5) * p.scale);
  const [x1, y1] = [to[0], to[1]].map((v, i) => p[i ? 'top' : 'left'] + (v - p.frame[i] + 0.5) * p.scale);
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
export async function settle(page) {
  let last = -1;
  for (let same = 0; same < 3;) {
    await waitFrames(page, 10);
    const key = await regionKey(page, 0, 60, 560, 330);
    same = key === last ? same + 1 : 0;
    last = key;
  }
  return last;
}


// A phone as the page sees one: touch only, the device's pixels three to a CSS pixel.
export const phone = (width, height) => ({ viewport: { width, height }, deviceScaleFactor: 3, hasTouch: true,
  isMobile: true });

// The page's own buttons that show, by key, with their boxes in CSS px.
export async function shownControls(page) {
  return page.evaluate(() => Object.fromEntries([...document.querySelectorAll('.tv-button')]
    .filter((el) => !el.hidden && el.getClientRects().length)
    .map((el) => [el.dataset.key, el.getBoundingClientRect().toJSON()])));
}

// A finger on one of the page's own buttons, held for a few frames.
export async function pressControl(page, key) {
  const r = (await shownControls(page))[key];
  assert.ok(r, `the ${key} button shows`);
  const cdp = await page.context().newCDPSession(page);
  const at = [{ x: r.x + r.width / 2, y: r.y + r.height / 2, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at });
  await waitFrames(page, 3);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  await waitFrames(page, 3);
}

// Holds the page storage's IndexedDB from another page of the same site (a transaction kept
// alive until `window.release` is set there), so that whatever a page stores must wait.
export async function holdStorage(holder) {
  await holder.evaluate(() => new Promise((held) => {
    const req = indexedDB.open('/save');
    req.onsuccess = () => {
      const files = req.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      window.release = false;
      const spin = () => { if (!window.release) files.get('x').onsuccess = spin; };
      spin();
      held();
    };
  }));
}
