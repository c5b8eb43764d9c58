// The game as a web page, played in a real headless Chromium: by touch on a phone-sized
// page, then by keyboard on a desktop-sized one, and with the browser's storage refused.
// Run after scripts/web.sh --build-only:  node --test tests/web/
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import {
  START, SOLUTION, STEP, cell, shots, startBrowser, stopBrowser, browser, open, load, frames, waitFrames,
  waitScreen, regionKey, bannerShown, tap, drag, settle, viewToPage, solveByTaps,
} from './support.mjs';

before(startBrowser);
after(stopBrowser);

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
  // The intro as wide as the phone, in the middle of its height, its pixels kept sharp;
  // the canvas of the whole frame is not shown.
  const layout = await page.evaluate(() => {
    const c = document.querySelector('.tv-piece');
    return { ...c.getBoundingClientRect().toJSON(), rendering: getComputedStyle(c).imageRendering,
      canvas: getComputedStyle(document.getElementById('canvas')).display };
  });
  assert.deepEqual([layout.x, layout.width, layout.height, layout.y], [0, 412, 257.5, (860 - 257.5) / 2]);
  assert.equal(layout.rendering, 'pixelated');
  assert.equal(layout.canvas, 'none');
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
  // The worklet renders: the module's position moves on.
  await page.waitForFunction(() => Module.torvelo.music.state.position > 0.2);
  const playing = await page.evaluate(() => Module.torvelo.music.state);
  console.log(`# phone: music ${JSON.stringify(playing)}`);
  assert.equal(playing.error, null);

  const page1 = await settle(page);
  const entryBefore = await regionKey(page, ...ENTRY_1);
  // The index at rest is a still screen: it is not drawn again.
  const presented = await page.evaluate(() => Module.torvelo.stats.frames);
  await waitFrames(page, 30);
  assert.equal(await page.evaluate(() => Module.torvelo.stats.frames), presented, 'a still frame is not presented again');
  await page.screenshot({ path: path.join(shots, 'phone-index.png') });
  // Up to the second page and back.
  await drag(page, [200, 300], [200, 170]);
  const page2 = await settle(page);
  assert.notEqual(page2, page1, 'the drag turned the page');
  await page.screenshot({ path: path.join(shots, 'phone-index-page2.png') });
  await drag(page, [200, 170], [200, 300]);
  assert.equal(await settle(page), page1, 'the drag back showed the first page again');
  assert.equal(await page.evaluate(() => document.body.dataset.screen), 'index');

  await tap(page, 100, 214);
  await waitScreen(page, 'puzzle');
  assert.equal(await bannerShown(page), false);
  const pressesBefore = await page.evaluate(() => Module.torvelo.stats.presses);
  await solveByTaps(page);
  assert.equal(await page.evaluate(() => Module.torvelo.stats.presses) - pressesBefore, SOLUTION.length,
    'each tap is one press: the mouse events the browser sends after a touch are not another');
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
  await page.waitForFunction(() => Module.torvelo.music.state.loaded === 'music/welcome.mod');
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

test('played by mouse: one click is one move', async () => {
  const context = await browser.newContext({ viewport: { width: 700, height: 500 } });
  const page = await open(context);
  await load(page);
  const click = async (vx, vy) => {
    const [x, y] = await viewToPage(page, vx, vy);
    await page.mouse.click(x, y);
    await waitFrames(page, 8);
  };
  await waitScreen(page, 'intro');
  // High up, so that the index's page swiper starts with its drag origin far above the
  // page buttons.
  await click(320, 60);
  await waitScreen(page, 'index');
  // A quick click (a touchpad's tap) whose press and release reach the page within one
  // frame: the page buttons still see it held, and each turns the page its own way. Up on
  // the first page turns nothing and opens no entry; the game's pointer is left beside the
  // entries for the comparisons below.
  const quickClick = async (vx, vy) => {
    const [x, y] = await viewToPage(page, vx, vy);
    await page.evaluate(([x, y]) => {
      const at = { clientX: x, clientY: y, button: 0, bubbles: true };
      const target = document.elementFromPoint(x, y);
      target.dispatchEvent(new MouseEvent('mousedown', { ...at, buttons: 1 }));
      target.dispatchEvent(new MouseEvent('mouseup', { ...at, buttons: 0 }));
    }, [x, y]);
    await waitFrames(page, 8);
  };
  await quickClick(608, 176);
  const page1 = await settle(page);
  assert.equal(await page.evaluate(() => document.body.dataset.screen), 'index');
  await quickClick(608, 240);
  const page2 = await settle(page);
  assert.notEqual(page2, page1, 'a click on the down button shows the next page');
  await quickClick(608, 240);
  assert.notEqual(await settle(page), page2, 'and again the page after it');
  await quickClick(608, 176);
  assert.equal(await settle(page), page2, 'the up button goes back a page');
  await quickClick(608, 176);
  assert.equal(await settle(page), page1, 'and to the first');
  await click(100, 214);
  await waitScreen(page, 'puzzle');
  assert.equal(await page.evaluate(() => Module.torvelo.stats.presses), 7, 'one press a click');
  let [row, col] = START;
  for (const m of SOLUTION) {
    row += STEP[m][0];
    col += STEP[m][1];
    await click(...cell(row, col));
  }
  assert.equal(await page.evaluate(() => Module.torvelo.stats.presses), 7 + SOLUTION.length);
  for (let i = 0; i < 60 && !(await bannerShown(page)); i++) await waitFrames(page, 2);
  assert.ok(await bannerShown(page), 'ten clicks solved it: no click counted twice');
  const saved = await page.evaluate(() => FS.readFile('/save/torvelo.sav', { encoding: 'utf8' }).split('\n')[0]);
  assert.match(saved, /^010\|/);

  // The quit button: the page cannot close, so the game starts afresh, records kept.
  await click(320, 200);
  await waitScreen(page, 'index');
  const reloaded = page.waitForEvent('load');
  await click(607, 31);
  await reloaded;
  await page.waitForFunction(() => window.Module?.torvelo?.stats.firstFrameMs !== null &&
    document.body.dataset.screen === 'intro');
  assert.match(await page.evaluate(() => FS.readFile('/save/torvelo.sav', { encoding: 'utf8' })), /^010\|/);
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

test('played with a pad through the Gamepad API, which may vanish', async () => {
  const context = await browser.newContext({ viewport: { width: 960, height: 600 } });
  // A pad in the standard layout, as the Gamepad API shows one.
  await context.addInitScript(() => {
    const pad = {
      id: 'Xbox 360 Controller (XInput STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
      timestamp: 0, axes: [0, 0, 0, 0],
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    };
    window.testPad = { pad, plugged: true };
    navigator.getGamepads = () => [window.testPad.plugged ? pad : null, null, null, null];
  });
  const page = await open(context);
  await load(page);
  const press = async (index) => {
    await page.evaluate((i) => { const b = testPad.pad.buttons[i]; b.pressed = true; b.value = 1; testPad.pad.timestamp++; }, index);
    await waitFrames(page, 3);
    await page.evaluate((i) => { const b = testPad.pad.buttons[i]; b.pressed = false; b.value = 0; testPad.pad.timestamp++; }, index);
    await waitFrames(page, 6);
  };
  const BOTTOM = 0, DPAD = { U: 12, D: 13, L: 14, R: 15 };

  await waitScreen(page, 'intro');
  await press(BOTTOM);
  await waitScreen(page, 'index');
  await press(BOTTOM);
  await waitScreen(page, 'puzzle');
  for (const m of SOLUTION) await press(DPAD[m]);
  for (let i = 0; i < 60 && !(await bannerShown(page)); i++) await waitFrames(page, 2);
  assert.ok(await bannerShown(page), 'the solved banner is up');
  await page.screenshot({ path: path.join(shots, 'pad-solved.png') });
  await press(BOTTOM);
  await waitScreen(page, 'index');

  // Unplugged, then plugged in again: the game goes on either way.
  await page.evaluate(() => { testPad.plugged = false; });
  await waitFrames(page, 10);
  await page.evaluate(() => { testPad.plugged = true; });
  await waitFrames(page, 10);
  await press(BOTTOM);
  await waitScreen(page, 'puzzle');
  assert.deepEqual(page.errors, []);
  await context.close();
});
