// The last step of the site's build: the service worker with the list of every file of
// the site and the hash of its content, then a gzip and a brotli copy beside each file
// that shrinks by it, for a server that sends them to browsers that take them.
//   node web/build_site.mjs SITE_FOLDER
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const COPIES = ['.gz', '.br'];
const WORKER = 'sw.js';

// Every file of the site, as paths relative to it with '/', copies left out.
export function siteFiles(site) {
  const out = [];
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, e.name);
      if (e.isDirectory()) walk(full);
      else if (e.isFile() && !COPIES.includes(path.extname(e.name))) out.push(path.relative(site, full).split(path.sep).join('/'));
    }
  };
  walk(site);
  return out.sort();
}

export const contentHash = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 16);

// Writes site/sw.js: the worker's own script after the list of files it keeps.
export function writeWorker(site) {
  const files = {};
  for (const name of siteFiles(site)) {
    if (name !== WORKER) files[name] = contentHash(fs.readFileSync(path.join(site, name)));
  }
  const version = contentHash(JSON.stringify(files));
  const list = `const SITE = ${JSON.stringify({ version, files }, null, 1)};\n`;
  fs.writeFileSync(path.join(site, WORKER), list + fs.readFileSync(path.join(here, WORKER), 'utf8'));
  return { version, files };
}

// The compressed copies, made again whenever the file is newer than they are.
export function writeCopies(site) {
  for (const name of siteFiles(site)) {
    const file = path.join(site, name);
    const bytes = fs.readFileSync(file);
    const made = {
      '.gz': () => zlib.gzipSync(bytes, { level: 9 }),
      '.br': () => zlib.brotliCompressSync(bytes, {
        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
      }),
    };
    for (const suffix of COPIES) {
      const copy = file + suffix;
      const stale = !fs.existsSync(copy) || fs.statSync(copy).mtimeMs < fs.statSync(file).mtimeMs;
      if (!stale) continue;
      const packed = made[suffix]();
      // A copy no smaller than the file (an image) is not worth a server's choice.
      if (packed.length < bytes.length * 0.95) fs.writeFileSync(copy, packed);
      else fs.rmSync(copy, { force: true });
    }
  }
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const site = process.argv[2];
  if (!site) {
    console.error('usage: node web/build_site.mjs SITE_FOLDER');
    process.exit(2);
  }
  const { version, files } = writeWorker(site);
  writeCopies(site);
  console.log(`service worker: version ${version}, ${Object.keys(files).length} files`);
}
