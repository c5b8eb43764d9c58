// How fast the web page starts, in headless Chromium, served by the page's own server
// (precompressed copies): the bytes on the wire before the first frame and the time from
// navigation start to the first frame, on a slow phone line and on a plain one, each from
// a cold cache (a first visit) and again once the service worker keeps the site, and how
// long after the first frame the music player has loaded in the background.
// Printed, not asserted. Run after scripts/web.sh --build-only:
//   node bench/web_load.mjs [RUNS]
import { startBrowser, stopBrowser, browser, base, open } from '../tests/web/support.mjs';

const runs = Number(process.argv[2] || 5);
const PROFILES = {
  // A phone on a poor mobile line: 1.6 Mbit/s down, 750 kbit/s up, 150 ms, CPU 4 times slower.
  slow: { latency: 150, download: 1.6e6 / 8, upload: 0.75e6 / 8, cpu: 4 },
  plain: { latency: 0, download: -1, upload: -1, cpu: 1 },
};

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function visit(page, cdp) {
  await page.goto(base);
  await page.waitForFunction(() => window.Module?.torvelo?.stats.firstFrameMs !== null, null, { timeout: 60000 });
  return page.evaluate(() => {
    const first = Module.torvelo.stats.firstFrameMs;
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    const before = entries.filter((e) => e.startTime <= first);
    return {
      first,
      bytes: before.reduce((n, e) => n + e.transferSize, 0),
      files: before.map((e) => `${e.name.split('/').pop() || 'index.html'} ${e.transferSize}`),
    };
  });
}

await startBrowser();
try {
  for (const [name, p] of Object.entries(PROFILES)) {
    const cold = [];
    const warm = [];
    let files = [];
    for (let i = 0; i < runs; i++) {
      const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true,
        deviceScaleFactor: 3 });
      const page = await open(context);
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: p.latency,
        downloadThroughput: p.download, uploadThroughput: p.upload });
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: p.cpu });
      const c = await visit(page, cdp);
      await page.waitForFunction(() => Module.torvelo.stats.playerMs !== null, null, { timeout: 120000 });
      c.player = await page.evaluate(() => Module.torvelo.stats.playerMs - Module.torvelo.stats.firstFrameMs);
      cold.push(c);
      files = c.files;
      // The second visit, once the worker keeps every file.
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 60000 });
      warm.push(await visit(page, cdp));
      await context.close();
    }
    const show = (xs) => `first frame median ${median(xs.map((x) => x.first)).toFixed(0)} ms ` +
      `(runs ${xs.map((x) => x.first.toFixed(0)).join(', ')}), ${median(xs.map((x) => x.bytes))} bytes before it`;
    console.log(`${name} line, first visit: ${show(cold)}; music player loaded ` +
      `${median(cold.map((x) => x.player)).toFixed(0)} ms after the first frame`);
    console.log(`  files before the first frame: ${files.join(', ')}`);
    console.log(`${name} line, next visit (service worker): ${show(warm)}`);
  }
} finally {
  await stopBrowser();
}
