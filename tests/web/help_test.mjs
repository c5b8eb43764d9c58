// The help on the web page by touch: a push into a dead end brings the warning by itself,
// and the ? button takes the push back.
// Run after scripts/web.sh --build-only:  node --test tests/web/
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { START, cell, shots, startBrowser, stopBrowser, browser, open, load, waitFrames, waitScreen, regionKey, tap }
  from './support.mjs';

before(startBrowser);
after(stopBrowser);

const WARNING = [16, 224, 128, 16];  // "DEAD END" in the side panel
const MOVES = [32, 176, 160, 16];    // "MOVE n"
const HINT_BUTTON = [32, 328];

test('by touch: the dead-end warning comes by itself and the ? button goes back to safety', async () => {
  const context = await browser.newContext({ viewport: { width: 412, height: 860 }, hasTouch: true,
    isMobile: true, deviceScaleFactor: 2 });
  const page = await open(context);
  await load(page);
  await waitScreen(page, 'intro');
  await tap(page, 320, 200);
  await waitScreen(page, 'index');
  await tap(page, 100, 214);
  await waitScreen(page, 'puzzle');

  const [row, col] = START;
  await tap(page, ...cell(row, col + 1));  // a step right, below a box
  await waitFrames(page, 6);
  // Taken once the pointer's image has left the index entry's place.
  const blank = await regionKey(page, ...WARNING);
  const oneMove = await regionKey(page, ...MOVES);
  await tap(page, ...cell(row - 1, col + 1));  // the box up against the top wall
  await waitFrames(page, 6);
  assert.notEqual(await regionKey(page, ...MOVES), oneMove);
  assert.notEqual(await regionKey(page, ...WARNING), blank, 'the warning is up');
  await page.screenshot({ path: path.join(shots, 'phone-dead-end.png') });

  await tap(page, ...HINT_BUTTON);
  await waitFrames(page, 6);
  assert.equal(await regionKey(page, ...WARNING), blank, 'the warning is gone');
  assert.equal(await regionKey(page, ...MOVES), oneMove, 'back to the position after the first move');
  await tap(page, ...HINT_BUTTON);
  await waitFrames(page, 6);
  await page.screenshot({ path: path.join(shots, 'phone-hint.png') });

  assert.deepEqual(page.errors, []);
  await context.close();
});
