// Screenshots of every screen on a small and a large phone, upright and sideways, for
// looking at the page as a player holds it: into build-web/screenshots/phones/; and the
// figures of each: the share of the screen the view takes, a board cell, a capital letter
// of the side panel, the index's rows apart, the view's own small targets (CSS px).
// Run after scripts/web.sh --build-only:  node tests/web/screens.mjs [WxH ...]
// (TORVELO_SITE=other/site measures another build the same way.)
import fs from 'node:fs';
import path from 'node:path';
import {
  SOLUTION, shots, startBrowser, stopBrowser, browser, open, load, waitFrames, waitScreen, tap, settle,
  bannerShown, phone, pressControl, shownControls, pieces, pieceOf,
} from './support.mjs';

const out = path.join(shots, 'phones');
fs.mkdirSync(out, { recursive: true });
const ARROW = { R: 'ArrowRight', L: 'ArrowLeft', U: 'ArrowUp', D: 'ArrowDown' };
const CAPITAL = 14;

await startBrowser();
try {
  const sizes = process.argv.slice(2).map((a) => a.split('x').map(Number));
  for (const [w, h] of sizes.length ? sizes : [[360, 640], [640, 360], [430, 932], [932, 430]]) {
    const context = await browser.newContext(phone(w, h));
    const page = await open(context);
    const figures = [];
    const share = async () => {
      const area = (await pieces(page)).reduce((n, p) => n + p.width * p.height, 0);
      return `${(100 * area / (w * h)).toFixed(0)} %`;
    };
    const shot = async (name) => {
      await page.screenshot({ path: path.join(out, `${w}x${h}-${name}.png`) });
      const sizes = Object.entries(await shownControls(page)).map(([k, r]) => `${k} ${r.width}`).join(', ');
      console.log(`${w}x${h} ${name}: ${(await pieces(page)).length} pieces, ${await share()} of the screen; ${sizes || 'no buttons'}`);
    };
    const px = async (vx, vy, n) => ((await pieceOf(page, vx, vy)).scale * n).toFixed(1);
    await load(page);
    await waitScreen(page, 'intro');
    await shot('1-intro');
    figures.push(`intro ${await share()}`);
    await tap(page, 320, 200);
    await waitScreen(page, 'index');
    await settle(page);
    await shot('2-index');
    figures.push(`index rows ${await px(16, 208, 32)} apart`);
    if (await shownControls(page).then((c) => c.PageDown)) {
      await pressControl(page, 'PageDown');
      await settle(page);
      await shot('2-index-page2');
      figures.push(`page 2 rows ${await px(16, 48, 32)} apart`);
      await pressControl(page, 'PageUp');
      await settle(page);
    }
    await tap(page, 100, 250);
    await waitScreen(page, 'puzzle');
    await shot('3-puzzle');
    figures.push(`puzzle ${await share()}`, `cell ${await px(300, 200, 48)}`, `capital ${await px(16, 96, CAPITAL)}`,
      `x ${await px(592, 16, 32)}`, `pad switch ${await px(160, 352, 32)}`, `cross ${await px(128, 255, 16)}`);
    await pressControl(page, 'F3');
    await waitScreen(page, 'index');
    await settle(page);
    await tap(page, 100, 214);
    await waitScreen(page, 'puzzle');
    await waitFrames(page, 60);
    await shot('4-tutorial');
    for (const m of SOLUTION) await pressControl(page, ARROW[m]);
    for (let i = 0; i < 60 && !(await bannerShown(page)); i++) await waitFrames(page, 2);
    await shot('5-solved');
    // The made puzzles: the code's entry over the index, then a hard one being made and made.
    await tap(page, 320, 200);
    await waitScreen(page, 'index');
    await settle(page);
    await tap(page, 570, 384);
    await waitFrames(page, 5);
    await shot('6-code');
    await tap(page, 300, 324);
    await waitFrames(page, 10);
    await tap(page, 470, 384);
    await waitScreen(page, 'puzzle');
    await shot('7-making');
    await waitFrames(page, 900);
    await shot('8-made');
    console.log(`${w}x${h}: ${figures.join('; ')}`);
    console.log(`${w}x${h}: ${page.errors.length ? page.errors.join('; ') : 'no errors'}`);
    await context.close();
  }
} finally {
  await stopBrowser();
}
console.log(`screenshots in ${out}`);
