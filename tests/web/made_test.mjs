// A made puzzle on the phone page: an address with #play=CODE goes to that puzzle after
// the intro's first tap, it is solved by touch, the share button under the banner hands
// its line on (the share sheet where the browser has one, else the clipboard), and its
// record is there after a reload. Run after scripts/web.sh --build-only and a desktop
// build (the solution comes from torvelo-puzzles):  node --test tests/web/
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  base, desktopPuzzleTool, startBrowser, stopBrowser, browser, open, waitFrames, waitScreen, tap, bannerShown, phone,
  shownControls, pressControl, cell,
} from './support.mjs';

before(startBrowser);
after(stopBrowser);

const tool = (...args) => execFileSync(desktopPuzzleTool(), args, { encoding: 'utf8' });

// An easy code (a short walk by touch), its rows and a fewest-moves solution.
const CODE = tool('new', 'easy', '--seed', '3').trim();
const MADE = tool('make', CODE).split('\n');
const ROWS = MADE.slice(0, MADE.findIndex((l) => l.startsWith('Title:')));
const LIMIT = Number(MADE.find((l) => l.startsWith('Limit:')).slice(6));
const SOLUTION = (() => {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'torvelo-made-')), 'made.txt');
  fs.writeFileSync(file, MADE.map((l) => (l.startsWith('Title:') ? 'Title: Level 1' : l)).join('\n'));
  return tool('solve', '1', file).split('\n')[0].trim();
})();
const STEP = { r: [0, 1], l: [0, -1], u: [-1, 0], d: [1, 0] };

async function openAt(context, address) {
  const page = await open(context);
  await page.goto(address);
  await page.waitForFunction(() => window.Module?.torvelo?.stats.firstFrameMs !== null &&
    document.body.dataset.screen === 'intro');
  await waitScreen(page, 'intro');
  return page;
}

const made = (page) => page.evaluate(() => {
  try { return FS.readFile('/save/torvelo.made', { encoding: 'utf8' }); } catch { return null; }
});
const canvasRect = (page) => page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());

// Taps the cell beside the figure for each move, from where the rows put the figure.
async function solveByTouch(page) {
  let row = ROWS.findIndex((r) => r.includes('@') || r.includes('+'));
  let col = Math.max(ROWS[row].indexOf('@'), ROWS[row].indexOf('+'));
  for (const m of SOLUTION) {
    const [dr, dc] = STEP[m.toLowerCase()];
    row += dr;
    col += dc;
    await tap(page, ...cell(row + 1, col + 1));
  }
}

test(`#play=${CODE} on an upright phone: made, solved by touch, shared, and kept after a reload`, async () => {
  assert.equal(SOLUTION.length, LIMIT, 'the tool solves it in its limit');
  const context = await browser.newContext(phone(360, 640));
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: base });
  const page = await openAt(context, `${base}#play=${CODE.toLowerCase()}`);
  await tap(page, 320, 200);
  await waitScreen(page, 'puzzle');
  // An easy puzzle is made within a few frames; the clock and the board come with it.
  await waitFrames(page, 60);
  const view = await canvasRect(page);
  await solveByTouch(page);
  for (let i = 0; i < 60 && !(await bannerShown(page)); i++) await waitFrames(page, 2);
  assert.ok(await bannerShown(page), 'the banner is up');
  // Under the banner the button that goes on and the share button, and the view where it was.
  await page.waitForFunction(() => document.body.dataset.keys === 'Space F4');
  await waitFrames(page, 5);
  assert.deepEqual(Object.keys(await shownControls(page)).sort(), ['F4', 'Space']);
  assert.deepEqual(await canvasRect(page), view, 'the view does not move for the share button');
  const record = await made(page);
  assert.match(record, new RegExp(`^torvelo-made 1\\n${CODE} ${LIMIT} \\d+ 1\\n$`));

  await pressControl(page, 'F4');
  await page.waitForFunction(() => Module.torvelo.stats.shared !== null);
  const line = await page.evaluate(() => Module.torvelo.stats.shared);
  assert.match(line, new RegExp(`^Torvelo easy puzzle: ${LIMIT} moves \\(minimal ${LIMIT}\\), \\d\\d:\\d\\d — ${CODE} ` +
    `${base.replace(/[.]/g, '\\.')}#play=${CODE}$`));
  // No share sheet in this browser: the clipboard has it.
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), line);

  // The record is kept: a reload without the address's puzzle shows the index, and the file.
  await page.goto(base);
  await page.waitForFunction(() => window.Module?.torvelo?.stats.firstFrameMs !== null);
  await waitScreen(page, 'intro');
  assert.equal(await made(page), record);
  await tap(page, 320, 200);
  await waitScreen(page, 'index');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('on a phone with a share sheet the line goes there; a pasted code opens its puzzle', async () => {
  const context = await browser.newContext(phone(640, 360));
  await context.addInitScript(() => {
    window.sharedTexts = [];
    Object.defineProperty(navigator, 'share', { value: async (data) => { window.sharedTexts.push(data.text); } });
  });
  const page = await openAt(context, base);
  await tap(page, 320, 200);
  await waitScreen(page, 'index');
  await waitFrames(page, 30);
  // CODE in the band below the list, then a paste into the page.
  await tap(page, 570, 384);
  await page.evaluate((code) => {
    const data = new DataTransfer();
    data.setData('text/plain', `  ${code}  `);
    window.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data }));
  }, CODE);
  await waitFrames(page, 3);
  await tap(page, 114 + 7 * 52, 324);  // OK
  await waitScreen(page, 'puzzle');
  await waitFrames(page, 60);
  await solveByTouch(page);
  for (let i = 0; i < 60 && !(await bannerShown(page)); i++) await waitFrames(page, 2);
  await page.waitForFunction(() => document.body.dataset.keys === 'Space F4');
  await pressControl(page, 'F4');
  await page.waitForFunction(() => window.sharedTexts.length > 0);
  const [line] = await page.evaluate(() => window.sharedTexts);
  assert.ok(line.endsWith(`#play=${CODE}`), line);
  assert.deepEqual(page.errors, []);
  await context.close();
});
