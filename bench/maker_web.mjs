// The web build's maker in headless Chromium on a phone-like CPU (4 times slower through
// the DevTools protocol's CPU throttling): each hard code of seeds 0 to N-1 made at once
// (the median, the 90 % point and the slowest), then hard codes made in slices of the
// game's frame budget (the longest slice and the mean), or of BUDGET positions (the game
// makes its puzzles in slices of src/made/made_puzzle.h's kMakingWorkPerFrame). Printed,
// not asserted. Run after scripts/web.sh --build-only:
//   node bench/maker_web.mjs [N] [RATE] [BUDGET]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { findChromium, root } from '../tests/web/support.mjs';

const count = Number(process.argv[2] || 200);
const rate = Number(process.argv[3] || 4);
const moduleFile = path.join(root, 'build-web/maker/torvelo_maker.js');
if (!fs.existsSync(moduleFile)) throw new Error('build the web maker first: scripts/web.sh --build-only');
// As PuzzleMaker::kFrameBudget in src/maker/maker.h.
const frameBudget = Number(fs.readFileSync(path.join(root, 'src/maker/maker.h'), 'utf8')
  .match(/kFrameBudget = ([\d']+);/)[1].replaceAll("'", ''));
const budget = Number(process.argv[4] || frameBudget);

const server = http.createServer((req, res) => {
  if (req.url === '/maker.js') {
    res.writeHead(200, { 'content-type': 'text/javascript' });
    res.end(fs.readFileSync(moduleFile));
  } else {
    res.writeHead(200, { 'content-type': 'text/html' });
    res.end('<!doctype html><script src="/maker.js"></script>');
  }
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const browser = await chromium.launch({ executablePath: findChromium(), args: ['--disable-gpu'] });
try {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  const result = await page.evaluate(async ([n, budget]) => {
    const m = await createMaker();
    const make = m.cwrap('maker_make', 'string', ['string']);
    const newCode = m.cwrap('maker_new_code', 'string', ['number', 'number']);
    const start = m.cwrap('maker_start', 'number', ['string']);
    const step = m.cwrap('maker_step', 'number', ['number']);
    const whole = [];
    for (let seed = 0; seed < n; seed++) {
      const code = newCode(2, seed);
      const t0 = performance.now();
      make(code);
      whole.push(performance.now() - t0);
    }
    const slices = [];
    const perCode = [];
    for (let seed = 0; seed < Math.min(n, 20); seed++) {
      start(newCode(2, seed));
      let k = 0;
      for (let done = 0; !done; k++) {
        const t0 = performance.now();
        done = step(budget);
        slices.push(performance.now() - t0);
      }
      perCode.push(k);
    }
    return { whole, slices, perCode };
  }, [count, budget]);
  const sorted = [...result.whole].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const mean = (xs) => xs.reduce((a, b) => a + b, 0) / xs.length;
  console.log(`CPU ${rate} times slower, ${count} hard codes made at once: median ${at(0.5).toFixed(0)} ms, ` +
    `90 % ${at(0.9).toFixed(0)} ms, slowest ${sorted[sorted.length - 1].toFixed(0)} ms`);
  const perCode = [...result.perCode].sort((a, b) => a - b);
  console.log(`slices of ${budget} positions (${result.slices.length} of them, ${perCode[0]}-` +
    `${perCode[perCode.length - 1]} a code): mean ${mean(result.slices).toFixed(2)} ms, longest ` +
    `${Math.max(...result.slices).toFixed(2)} ms (99 % within ${[...result.slices].sort((a, b) => a - b)[Math.floor(0.99 * result.slices.length)].toFixed(2)} ms)`);
} finally {
  await browser.close();
  server.close();
}
