// Figures of the web page in headless Chromium, printed, not asserted: the time from
// navigation start to the first drawn frame, the game step's cost (performance.now()
// around each step, median over 600 frames) and the memory after a minute of play.
// Run after scripts/web.sh --build-only:  node tests/web/measure.mjs
import { startBrowser, stopBrowser, browser, open, load, waitFrames, waitScreen, drag } from './support.mjs';

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
};
const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length * p)];

await startBrowser();
try {
  const firsts = [];
  for (let i = 0; i < 7; i++) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await open(context);
    await load(page);
    firsts.push(await page.evaluate(() => Module.torvelo.stats.firstFrameMs));
    await context.close();
  }
  console.log(`first frame after navigation start: median ${median(firsts).toFixed(0)} ms ` +
    `(runs: ${firsts.map((x) => x.toFixed(0)).join(', ')})`);

  const context = await browser.newContext({ viewport: { width: 412, height: 860 }, hasTouch: true, isMobile: true });
  const page = await open(context);
  await load(page);
  const t0 = Date.now();
  const keys = ['ArrowRight', 'ArrowUp', 'ArrowLeft', 'ArrowDown'];
  let round = 0;
  while (Date.now() - t0 < 60000) {
    await waitScreen(page, 'intro');
    await waitFrames(page, 120);
    await page.keyboard.press('Enter');
    await waitScreen(page, 'index');
    await drag(page, [200, 300], [200, 170]);
    await waitFrames(page, 30);
    await drag(page, [200, 170], [200, 300]);
    await waitFrames(page, 30);
    await page.keyboard.press('Space');
    await waitScreen(page, 'puzzle');
    for (let i = 0; i < 40; i++) {
      await page.keyboard.press(keys[(i * 7 + round) % 4]);
      await waitFrames(page, 4);
      if (i % 15 === 14) await page.keyboard.press('F2');
    }
    await page.keyboard.press('Backspace');
    await waitScreen(page, 'index');
    await page.keyboard.press('Backspace');
    round++;
  }
  const steps = await page.evaluate(() => Module.torvelo.stats.steps);
  const cdp = await context.newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  const heap = await cdp.send('Runtime.getHeapUsage');
  const wasm = await page.evaluate(() => Module.torvelo.wasmBytes());
  const mean = steps.reduce((a, b) => a + b, 0) / steps.length;
  // Without cross-origin isolation the browser rounds performance.now() to 0.1 ms: the mean
  // of 600 such readings says more than their median.
  console.log(`game step: median ${median(steps).toFixed(3)} ms, mean ${mean.toFixed(3)} ms, 95th percentile ${pct(steps, 0.95).toFixed(3)} ms ` +
    `over the last ${steps.length} frames`);
  console.log(`after ${((Date.now() - t0) / 1000).toFixed(0)} s of play (${round} rounds): JS heap used ` +
    `${(heap.usedSize / 1048576).toFixed(1)} MiB of ${(heap.totalSize / 1048576).toFixed(1)} MiB, ` +
    `wasm memory ${(wasm / 1048576).toFixed(1)} MiB`);
  if (page.errors.length) console.log('console errors:', page.errors);
  await context.close();
} finally {
  await stopBrowser();
}
