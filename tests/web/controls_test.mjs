// The page's own buttons around the view's pieces on a phone, upright and sideways, and
// none on a desktop page; the manifest and icons that let a phone install the page.
// Run after scripts/web.sh --build-only:  node --test tests/web/
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import {
  SOLUTION, base, findChromium, startBrowser, stopBrowser, browser, open, load, waitFrames, waitScreen,
  regionKey, bannerShown, tap, settle, phone, shownControls, pressControl, pieces, pieceOf,
} from './support.mjs';

before(startBrowser);
after(stopBrowser);

const ARROWS = ['ArrowUp', 'ArrowLeft', 'ArrowRight', 'ArrowDown'];
const COMMANDS = ['F1', 'F9', 'F2', 'F3', 'F6', 'F8'];
const ARROW = { R: 'ArrowRight', L: 'ArrowLeft', U: 'ArrowUp', D: 'ArrowDown' };
const MOVES = [32, 176, 128, 16];  // "MOVE n" of the puzzle screen

const canvasRect = (page) => page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
const apart = (a, b) => Math.max(b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom);
const box = (p) => ({ left: p.left, top: p.top, right: p.left + p.width, bottom: p.top + p.height });

// Every button shown is a thumb's size, on the page, off the view's pieces and clear of the others.
async function assertFitsTheHand(page, keys, where) {
  const shown = await shownControls(page);
  assert.deepEqual(Object.keys(shown).sort(), [...keys].sort(), `${where}: the buttons on offer`);
  const view = (await pieces(page)).map(box);
  const { w, h } = await page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
  const rects = Object.entries(shown);
  for (const [key, r] of rects) {
    assert.ok(r.width >= 44 && r.height >= 44, `${where}: ${key} is ${r.width} x ${r.height}`);
    assert.ok(r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h, `${where}: ${key} is on the page`);
    for (const p of view) assert.ok(apart(r, p) >= 0, `${where}: ${key} is off the view`);
  }
  for (let i = 0; i < rects.length; i++) {
    for (let j = i + 1; j < rects.length; j++) {
      assert.ok(apart(rects[i][1], rects[j][1]) >= 8, `${where}: room between ${rects[i][0]} and ${rects[j][0]}`);
    }
  }
  const sizes = [...new Set(rects.map(([, r]) => r.width))].join(', ');
  console.log(`# ${where}: ${view.length} pieces; buttons ${sizes} CSS px`);
  return { shown, view };
}

test('upright on a phone: the buttons below the view\'s pieces, each doing what its key does', async () => {
  const context = await browser.newContext(phone(390, 844));
  const page = await open(context);
  await load(page);
  await waitScreen(page, 'intro');
  // A tap on the view confirms the intro: no button of the page's own.
  assert.deepEqual(await shownControls(page), {});
  const [intro] = await pieces(page);
  assert.deepEqual([intro.left, intro.width, intro.height], [0, 390, 243.75], 'the intro as wide as the phone');

  await tap(page, 320, 200);
  await waitScreen(page, 'index');
  await settle(page);
  await assertFitsTheHand(page, ['PageUp', 'PageDown'], 'upright index');
  // The first page's heading, which no other page has (the page keys also bring up the
  // keyboard's highlight, so the entries change).
  const heading = () => regionKey(page, 0, 20, 480, 40);
  const first = await heading();
  await pressControl(page, 'PageDown');
  await settle(page);
  assert.notEqual(await heading(), first, 'Page Down turned the page');
  await pressControl(page, 'PageUp');
  await settle(page);
  assert.equal(await heading(), first, 'Page Up turned it back');

  await tap(page, 100, 214);
  await waitScreen(page, 'puzzle');
  let { shown } = await assertFitsTheHand(page, [...ARROWS, ...COMMANDS], 'upright puzzle');
  const board = await pieceOf(page, 300, 200);
  for (const k of [...ARROWS, ...COMMANDS]) assert.ok(shown[k].top >= board.top + board.height, `${k} below the board`);
  const presses = await page.evaluate(() => Module.torvelo.stats.presses);
  // One step and its undo: the move counter is as it began.
  const counter = await regionKey(page, ...MOVES);
  await pressControl(page, 'ArrowRight');
  assert.notEqual(await regionKey(page, ...MOVES), counter, 'a step');
  await pressControl(page, 'F1');
  assert.equal(await regionKey(page, ...MOVES), counter, 'undo took the step back');
  // Redo, beside undo, makes it again.
  const undo = (await shownControls(page)).F1, redo = (await shownControls(page)).F9;
  assert.ok(Math.abs(redo.left - undo.right) <= 16 && Math.abs(redo.top - undo.top) < 1, 'redo stands beside undo');
  await pressControl(page, 'F9');
  assert.notEqual(await regionKey(page, ...MOVES), counter, 'redo made the step again');
  await pressControl(page, 'F1');
  // The music switch, and its button showing the switch as it stands.
  const music = () => page.evaluate(() => [!!Module.torvelo.music.state.track,
    document.querySelector('[data-key=F6]').style.backgroundPosition]);
  assert.deepEqual(await music(), [true, '100% 0px']);
  await pressControl(page, 'F6');
  assert.deepEqual(await music(), [false, '0px 0px']);
  await pressControl(page, 'F6');
  assert.deepEqual(await music(), [true, '100% 0px'], 'on again (with the next track)');
  assert.equal(await page.evaluate(() => Module.torvelo.stats.presses), presses, 'no button press reached the view');

  // Turned sideways: laid out anew at once, with no frame to wait for.
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForFunction(() => Module.torvelo.layout.current().name === 'puzzle sideways');
  ({ shown } = await assertFitsTheHand(page, [...ARROWS, ...COMMANDS], 'turned sideways'));
  const turned = await pieceOf(page, 300, 200);
  assert.ok(turned.height >= 0.9 * 390 * 0.85, 'the board at most of the height');
  for (const k of ARROWS) assert.ok(shown[k].right <= turned.left, `${k} left of the board`);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('sideways on a phone: the pad left of the board, the commands right, puzzle 1 solved by the pad', async () => {
  const context = await browser.newContext(phone(844, 390));
  const page = await open(context);
  await load(page);
  await waitScreen(page, 'intro');
  assert.deepEqual(await shownControls(page), {});
  const [alone] = await pieces(page);
  assert.deepEqual([alone.left, alone.width, alone.height], [(844 - 624) / 2, 624, 390], 'the intro has the whole height');

  await tap(page, 320, 200);
  await waitScreen(page, 'index');
  let { shown, view } = await assertFitsTheHand(page, ['PageUp', 'PageDown'], 'sideways index');
  assert.ok(shown.PageUp.left >= view[0].right && shown.PageDown.top > shown.PageUp.top, 'in a column right of the view');

  await tap(page, 100, 214);
  await waitScreen(page, 'puzzle');
  ({ shown } = await assertFitsTheHand(page, [...ARROWS, ...COMMANDS], 'sideways puzzle'));
  const board = await pieceOf(page, 300, 200);
  for (const k of ARROWS) assert.ok(shown[k].right <= board.left, `${k} left of the board`);
  for (const k of COMMANDS) assert.ok(shown[k].left >= board.left + board.width, `${k} right of the board`);

  const presses = await page.evaluate(() => Module.torvelo.stats.presses);
  for (const m of SOLUTION) await pressControl(page, ARROW[m]);
  for (let i = 0; i < 60 && !(await bannerShown(page)); i++) await waitFrames(page, 2);
  assert.ok(await bannerShown(page), 'the page\'s pad solved it');
  assert.deepEqual(Object.keys(await shownControls(page)), ['Space'], 'the banner takes only the key that closes it');
  // (Its piece ends above the banner now: the tutorial's lines are gone with it.)
  const { left, top, scale } = await pieceOf(page, 300, 200);
  assert.deepEqual({ left, top, scale }, { left: board.left, top: board.top, scale: board.scale },
    'and the board keeps its place and size');
  assert.equal(await page.evaluate(() => Module.torvelo.stats.presses), presses, 'no button press reached the view');
  const saved = await page.evaluate(() => FS.readFile('/save/torvelo.sav', { encoding: 'utf8' }).split('\n')[0]);
  assert.match(saved, /^010\|\d{3}\|1$/, 'ten moves, as by the keyboard');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a desktop page keeps the whole window for the view and shows no buttons of its own', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await open(context);
  await load(page);
  await waitScreen(page, 'intro');
  await page.keyboard.press('Enter');
  await waitScreen(page, 'index');
  await page.keyboard.press('Space');
  await waitScreen(page, 'puzzle');
  assert.equal(await page.evaluate(() => document.body.dataset.keys),
    'ArrowLeft ArrowRight ArrowUp ArrowDown F1 F2 F3 F6 F8 F9', 'the game offers its keys all the same');
  assert.deepEqual(await shownControls(page), {});
  const view = await canvasRect(page);
  assert.deepEqual([view.x, view.y, view.width, view.height], [0, 0, 1280, 800]);
  assert.deepEqual(page.errors, []);
  await context.close();
});

// The width and height a PNG's header gives.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString(), 'PNG');
  return { w: bytes.readUInt32BE(16), h: bytes.readUInt32BE(20) };
}

test('the manifest and icons a phone needs to install the page', async () => {
  // A browser with a profile of its own: Chromium offers no install in a private window.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'torvelo-profile-'));
  const context = await chromium.launchPersistentContext(profile, { executablePath: findChromium(), ...phone(390, 844) });
  const page = await open(context);
  await page.goto(base);
  const links = await page.evaluate(() => ({
    manifest: document.querySelector('link[rel=manifest]')?.href,
    apple: document.querySelector('link[rel=apple-touch-icon]')?.href,
  }));
  const fetched = async (url) => {
    const r = await page.request.get(url);
    assert.equal(r.status(), 200, url);
    return r;
  };
  const manifest = await (await fetched(links.manifest)).json();
  assert.equal(manifest.name, 'Torvelo');
  assert.equal(manifest.short_name, 'Torvelo');
  assert.ok(['standalone', 'fullscreen'].includes(manifest.display));
  assert.equal(new URL(manifest.start_url, links.manifest).href, base);
  assert.equal(new URL(manifest.scope, links.manifest).href, base);
  // The game's palette: its black around the view.
  assert.equal(manifest.background_color, '#000000');
  assert.equal(manifest.theme_color, '#000000');
  const icons = [];
  for (const icon of manifest.icons) {
    const { w, h } = pngSize(await (await fetched(new URL(icon.src, links.manifest).href)).body());
    assert.equal(icon.sizes, `${w}x${h}`, icon.src);
    icons.push(`${w} ${icon.purpose}`);
  }
  assert.deepEqual(icons.sort(), ['192 any', '512 any', '512 maskable']);
  assert.deepEqual(pngSize(await (await fetched(links.apple)).body()), { w: 180, h: 180 });

  // Chromium reads the manifest without complaint and finds nothing against installing.
  const cdp = await context.newCDPSession(page);
  const read = await cdp.send('Page.getAppManifest');
  assert.deepEqual(read.errors, []);
  assert.equal(read.url, links.manifest);
  assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
  assert.deepEqual(page.errors, []);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
});
