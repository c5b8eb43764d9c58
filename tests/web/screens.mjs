// Screenshots of every screen on a small and a large phone, upright and sideways, for
// looking at the page as a player holds it: into build-web/screenshots/phones/.
// Run after scripts/web.sh --build-only:  node tests/web/screens.mjs [WxH ...]
import fs from 'node:fs';
import path from 'node:path';
import {
  SOLUTION, shots, startBrowser, stopBrowser, browser, open, load, waitFrames, waitScreen, tap, settle,
  bannerShown, phone, pressControl, shownControls,
} from './support.mjs';

const out = path.join(shots, 'phones');
fs.mkdirSync(out, { recursive: true });
const ARROW = { R: 'ArrowRight', L: 'ArrowLeft', U: 'ArrowUp', D: 'ArrowDown' };

await startBrowser();
try {
  const sizes = process.argv.slice(2).map((a) => a.split('x').map(Number));
  for (const [w, h] of sizes.length ? sizes : [[360, 640], [640, 360], [430, 932], [932, 430]]) {
    const context = await browser.newContext(phone(w, h));
    const page = await open(context);
    const shot = async (name) => {
      await page.screenshot({ path: path.join(out, `${w}x${h}-${name}.png`) });
      const view = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
      const sizes = Object.entries(await shownControls(page)).map(([k, r]) => `${k} ${r.width}`).join(', ');
      console.log(`${w}x${h} ${name}: view ${view.width} x ${view.height} at (${view.x}, ${view.y}); ${sizes || 'no buttons'}`);
    };
    await load(page);
    await waitScreen(page, 'intro');
    await shot('1-intro');
    await tap(page, 320, 200);
    await waitScreen(page, 'index');
    await settle(page);
    await shot('2-index');
    await tap(page, 100, 250);
    await waitScreen(page, 'puzzle');
    await shot('3-puzzle');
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
    console.log(`${w}x${h}: ${page.errors.length ? page.errors.join('; ') : 'no errors'}`);
    await context.close();
  }
} finally {
  await stopBrowser();
}
console.log(`screenshots in ${out}`);
