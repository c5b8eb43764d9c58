// The site as a phone keeps it: the page's own server sending precompressed copies, the
// service worker that lets the game load and play with no network after one visit and
// takes a new version only at a load after every page of the old one has gone, and the
// music player that loads in the background, tries again after a failure and rests while
// the page is hidden.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { siteHandler } from '../../scripts/serve.mjs';
import { writeWorker, writeCopies } from '../../web/build_site.mjs';
import { site, startBrowser, stopBrowser, browser, base, open, load, waitScreen, tap } from './support.mjs';

before(startBrowser);
after(stopBrowser);

const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 };

function get(url, headers = {}) {
  return new Promise((ok, fail) => {
    http.get(url, { headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', fail);
  });
}

test('the server sends the copy the browser takes, with the headers a cache needs', async () => {
  const wasm = fs.readFileSync(path.join(site, 'torvelo.wasm'));
  const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, none: (b) => b };
  for (const [accept, want] of [['gzip, deflate, br', 'br'], ['gzip', 'gzip'], ['br;q=0, gzip;q=0.8', 'gzip'],
    ['', 'none'], ['identity', 'none']]) {
    const r = await get(base + 'torvelo.wasm', { 'Accept-Encoding': accept });
    assert.equal(r.status, 200);
    assert.equal(r.headers['content-encoding'], want === 'none' ? undefined : want, accept);
    assert.equal(r.headers['content-type'], 'application/wasm');
    assert.equal(r.headers.vary, 'Accept-Encoding');
    assert.equal(Number(r.headers['content-length']), r.body.length);
    assert.ok(decode[want](r.body).equals(wasm), accept);
    if (want !== 'none') assert.ok(r.body.length < wasm.length / 2, 'compressed');
    // The same copy again, unchanged: no body.
    const again = await get(base + 'torvelo.wasm', { 'Accept-Encoding': accept, 'If-None-Match': r.headers.etag });
    assert.equal(again.status, 304, accept);
  }
  // Every file is asked for again; an image has no copy worth sending.
  for (const [name, type] of [['', 'text/html; charset=utf-8'], ['sw.js', 'text/javascript; charset=utf-8'],
    ['icon.png', 'image/png'], ['music/welcome.mod', 'audio/x-mod']]) {
    const r = await get(base + name, { 'Accept-Encoding': 'gzip, br' });
    assert.equal(r.status, 200, name);
    assert.equal(r.headers['cache-control'], 'no-cache', name);
    assert.equal(r.headers['content-type'], type, name);
    if (name === 'icon.png') assert.equal(r.headers['content-encoding'], undefined);
  }
  // Nothing outside the site, nothing hidden, nothing but reading.
  for (const bad of ['../package.json', '%2e%2e/package.json', '..%2fpackage.json', 'music/../../README.md',
    '.hidden', '%00', 'nothing-here', 'music/']) {
    assert.equal((await get(base + bad)).status, 404, bad);
  }
  const post = await new Promise((ok) => http.request(base, { method: 'POST' }, ok).end());
  assert.equal(post.statusCode, 405);
});

// Polls an asynchronous question in the page until it answers true.
async function until(page, question) {
  for (let i = 0; i < 600; i++) {
    if (await page.evaluate(question)) return;
    await page.waitForTimeout(100);
  }
  throw new Error('no answer: ' + question);
}

// Waits until the page is served by the worker, which keeps every file of the site.
async function kept(page) {
  await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 60000 });
  return page.evaluate(async () => (await (await caches.open('torvelo-site')).keys()).length);
}

test('after one visit the game loads and plays with the network off, music included', async () => {
  const context = await browser.newContext(PHONE);
  const page = await open(context);
  await load(page);
  const files = fs.readdirSync(site, { recursive: true })
    .filter((f) => fs.statSync(path.join(site, f)).isFile() && !/\.(gz|br)$/.test(f) && f !== 'sw.js');
  assert.equal(await kept(page), files.length, 'every file of the site is kept');

  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.Module?.torvelo?.stats.firstFrameMs !== null);
  await waitScreen(page, 'intro');
  await tap(page, 320, 200);
  await waitScreen(page, 'index');
  await page.waitForFunction(() => {
    const m = Module.torvelo.music;
    return m.state.loaded !== null && m.state.loaded === m.state.track && m.state.position > 0.2;
  });
  assert.equal(await page.evaluate(() => Module.torvelo.storageKept()), true);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a new version comes in the background and is used once the old one\'s pages are gone', async () => {
  // A copy of the site in a folder of a host, beside a page outside the game's scope.
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'torvelo-site-'));
  fs.cpSync(site, copy, { recursive: true });
  const serve = siteHandler(copy);
  const server = http.createServer((req, res) => {
    if (req.url.startsWith('/game/')) {
      req.url = req.url.slice('/game'.length);
      return serve(req, res);
    }
    res.writeHead(200, { 'Content-Type': 'text/plain' }).end('outside');
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const origin = `http://127.0.0.1:${server.address().port}`;
  try {
    const context = await browser.newContext({ viewport: { width: 640, height: 400 } });
    const page = await open(context);
    const version = () => page.evaluate(async () => [document.querySelector('meta[name=version]')?.content || '1',
      (await (await fetch('torvelo.js')).text()).endsWith('// 2\n') ? '2' : '1']);
    await page.goto(origin + '/game/');
    await page.waitForFunction(() => window.Module?.torvelo?.stats.firstFrameMs !== null);
    await kept(page);

    // Version 2: another page and another script.
    const html = path.join(copy, 'index.html');
    fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<head>', '<head>\n<meta name="version" content="2">'));
    fs.appendFileSync(path.join(copy, 'torvelo.js'), '\n// 2\n');
    writeWorker(copy);
    writeCopies(copy);

    // The reload is still version 1, whole; version 2 installs behind it.
    await page.reload();
    await page.waitForFunction(() => window.Module?.torvelo?.stats.firstFrameMs !== null);
    assert.deepEqual(await version(), ['1', '1']);
    await until(page, async () => !!(await navigator.serviceWorker.getRegistration())?.waiting);
    assert.deepEqual(await version(), ['1', '1'], 'still one version in one page');

    // With its last page gone, version 2 takes over, and the next load is version 2, whole.
    const outside = await context.newPage();
    await outside.goto(origin + '/outside');
    await page.close();
    await until(outside, async () => {
      const r = await navigator.serviceWorker.getRegistration('/game/');
      return !!r && !r.waiting && r.active?.state === 'activated';
    });
    const next = await open(context);
    await next.goto(origin + '/game/');
    await next.waitForFunction(() => window.Module?.torvelo?.stats.firstFrameMs !== null);
    assert.deepEqual(await next.evaluate(async () => [document.querySelector('meta[name=version]')?.content || '1',
      (await (await fetch('torvelo.js')).text()).endsWith('// 2\n') ? '2' : '1']), ['2', '2']);
    assert.deepEqual([...page.errors, ...next.errors], []);
    await context.close();
  } finally {
    server.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
});

test('the music player loads after the first frame, again after a failure, and rests while hidden', async () => {
  const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  // The player's scripts cannot be had at first: the line is down.
  let down = true;
  let tries = 0;
  await context.route('**/chiptune3/**', (route) => {
    if (route.request().url().includes('chiptune3.js')) tries++;
    return down ? route.abort('internetdisconnected') : route.continue();
  });
  const page = await open(context);
  await load(page);
  await page.waitForFunction(() => /no music player/.test(Module.torvelo.music.state.error || ''));
  assert.equal(tries, 1, 'the player was asked for once the first frame was up, before any tap');
  await waitScreen(page, 'intro');
  // The first tap: the player is asked for again, and still cannot be had.
  await tap(page, 320, 100);
  for (let i = 0; i < 50 && tries < 2; i++) await page.waitForTimeout(100);
  assert.equal(tries, 2);

  // The line is back: the next tap loads the player and the music starts.
  down = false;
  await tap(page, 320, 100);
  await page.waitForFunction(() => {
    const m = Module.torvelo.music;
    return m.state.loaded === m.state.track && m.state.position > 0.2 && m.fade() === 1;
  });
  assert.equal(page.lines.filter((l) => l.includes('no music player')).length, 1, 'said once');

  // Hidden (another app in front), the music fades and stops; shown, it plays on.
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForFunction(() => Module.torvelo.music.context().state === 'suspended');
  assert.equal(await page.evaluate(() => Module.torvelo.music.fade()), 0);
  const at = await page.evaluate(() => Module.torvelo.music.state.position);
  await page.waitForTimeout(600);
  assert.equal(await page.evaluate(() => Module.torvelo.music.state.position), at, 'no music while hidden');
  await setHidden(false);
  await page.waitForFunction(() => Module.torvelo.music.context().state === 'running');
  await page.waitForFunction((at) => Module.torvelo.music.state.position > at + 0.2, at);
  assert.equal(await page.evaluate(() => Module.torvelo.music.fade()), 1);
  // The browser's own notes of the refused requests are the only errors.
  assert.deepEqual(page.errors.filter((e) => !e.includes('Failed to load resource')), []);
  await context.close();
});
