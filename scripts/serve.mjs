// The page's own server: static files of one folder, each sent as its precompressed copy
// (file.br, file.gz beside it) when the request accepts that encoding, with the headers a
// host must send for the page and its service worker to update as they should.
//   node scripts/serve.mjs FOLDER [PORT] [ADDRESS]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon', '.txt': 'text/plain; charset=utf-8', '.mod': 'audio/x-mod',
};
// Encodings in the order they are preferred, with the suffix of their copies.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// The encodings a request accepts (q above 0), from its Accept-Encoding header.
export function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) <= 0)) out.add(name);
  }
  return out;
}

// The file a URL path names inside `folder`, or null for anything outside it, hidden, or
// not a plain file.
function fileOf(folder, urlPath) {
  let name;
  try {
    name = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (name.includes('\0') || name.split('/').some((part) => part.startsWith('.'))) return null;
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(folder, '.' + name);
  if (!file.startsWith(folder + path.sep)) return null;
  try {
    return fs.statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

export function siteHandler(folder) {
  folder = path.resolve(folder);
  return (req, res) => {
    const send = (status, text, headers = {}) => {
      res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...headers });
      res.end(req.method === 'HEAD' ? undefined : text);
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return send(405, 'method not allowed\n', { Allow: 'GET, HEAD' });
    const file = fileOf(folder, new URL(req.url, 'http://site').pathname);
    if (!file) return send(404, 'not found\n');

    const want = accepted(req.headers['accept-encoding']);
    let body = file;
    let encoding = null;
    for (const [name, suffix] of ENCODINGS) {
      if (want.has(name) && fs.existsSync(file + suffix)) {
        body = file + suffix;
        encoding = name;
        break;
      }
    }
    const stat = fs.statSync(body);
    const etag = `"${stat.size.toString(36)}-${Math.floor(stat.mtimeMs).toString(36)}${encoding ? '-' + encoding : ''}"`;
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      // Every file is asked for again each time (an answer of 304 while it is unchanged):
      // names stay the same from one version to the next, and the service worker keeps
      // the copies that let the page play offline.
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
      ETag: etag,
      'X-Content-Type-Options': 'nosniff',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    const tags = String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
    if (tags.includes(etag)) {
      res.writeHead(304, headers);
      return res.end();
    }
    headers['Content-Length'] = stat.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') return res.end();
    fs.createReadStream(body).on('error', () => res.destroy()).pipe(res);
  };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [folder, port = '8080', address = '127.0.0.1'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node scripts/serve.mjs FOLDER [PORT] [ADDRESS]');
    process.exit(2);
  }
  http.createServer(siteHandler(folder)).listen(Number(port), address);
}
