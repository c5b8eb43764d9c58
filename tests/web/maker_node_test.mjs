// The web build's maker against the desktop's: the same 50 codes make the same boards,
// and the day's and the seeds' codes are the same. The web build's maker runs here under
// Node (build-web/maker/, built by scripts/web.sh), the desktop's is torvelo-puzzles.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import test from 'node:test';
import { fileURLToPath } from 'node:url';
import { desktopPuzzleTool } from './support.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const moduleFile = path.join(root, 'build-web/maker/torvelo_maker.js');

const desktop = (...args) => execFileSync(desktopPuzzleTool(), args, { encoding: 'utf8' });

async function webMaker() {
  assert.ok(fs.existsSync(moduleFile), 'build the web maker first: scripts/web.sh --build-only');
  const m = await createRequire(import.meta.url)(moduleFile)();
  return {
    make: m.cwrap('maker_make', 'string', ['string']),
    newCode: m.cwrap('maker_new_code', 'string', ['number', 'number']),
    daily: m.cwrap('maker_daily', 'string', ['string']),
    start: m.cwrap('maker_start', 'number', ['string']),
    step: m.cwrap('maker_step', 'number', ['number']),
    result: m.cwrap('maker_result', 'string', []),
  };
}

const DIFFICULTIES = ['easy', 'medium', 'hard'];

test('the web build makes the same boards as the desktop build for 50 codes', async () => {
  const web = await webMaker();
  const codes = [];
  for (let i = 0; i < 50; i++) codes.push(web.newCode(i % 3, 31_000 + 977 * i));
  // The same codes from the desktop tool, for a few of the seeds.
  for (const i of [0, 1, 2, 49]) {
    assert.equal(desktop('new', DIFFICULTIES[i % 3], '--seed', String(31_000 + 977 * i)).trim(), codes[i]);
  }
  const expected = desktop('make', ...codes).split('\n\n');
  assert.equal(expected.length, 50);
  codes.forEach((code, i) => {
    const made = web.make(code);
    assert.match(made, /^Limit: \d+$/m, code);
    assert.equal(made.trimEnd(), expected[i].trimEnd(), code);
  });
});

test('made in slices in the web build, a puzzle is the one made at once', async () => {
  const web = await webMaker();
  for (const code of ['A4CR-8JTB', 'AP6F-33Q7']) {
    assert.equal(web.start(code), 1);
    let slices = 1;
    while (!web.step(5000)) slices++;
    assert.ok(slices > 1, code);
    assert.equal(web.result(), web.make(code));
  }
  assert.equal(web.start('A4CR-8JTC'), 0);
  assert.match(web.make('A4CR-8JTC'), /^error: the code does not check out/);
});

test('the day\'s code is the same in both builds', async () => {
  const web = await webMaker();
  for (const date of ['2027-01-04', '2027-01-09', '2024-02-29', '2099-12-31']) {
    assert.equal(web.daily(date), desktop('daily', date).trim(), date);
  }
  assert.equal(web.daily('2027-02-29'), '');
});
