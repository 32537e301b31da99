// A small static server for the built page, on this machine only: node web/serve.mjs DIR PORT.
// PORT 0 takes a free port; the first line printed is the page's address.
//
// Served as a static host should: the build writes each file's brotli (.br) and gzip (.gz) copy
// beside it, and the one the browser accepts is sent with Content-Encoding and its own length;
// every answer carries an ETag (from the file's size and time), and If-None-Match with a
// matching tag is answered 304 with no body. The versioned files (a content hash in the name,
// pedalworks.0123abcd.wasm) never change, so they may be kept a year; the page itself and the
// service worker are asked for again each time.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { basename, extname, join, normalize, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.svg': 'image/svg+xml',
  '.mp3': 'audio/mpeg',
};
// Already compressed: no .br/.gz copy is made of these.
export const COMPRESSED = new Set(['.png', '.mp3', '.webp', '.br', '.gz']);
export const VERSIONED = /\.[0-9a-f]{8,}\.[a-z0-9]+$/;

// The encodings the browser accepts, best first, among those we have copies in.
function encodings(header) {
  const accepted = new Set();
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return [['br', '.br'], ['gzip', '.gz']].filter(([name]) => accepted.has(name));
}

function tagMatches(header, etag) {
  if (!header) return false;
  if (header.trim() === '*') return true;
  return header.split(',').some((t) => t.trim().replace(/^W\//, '') === etag);
}

// The server counts what it sends (server.sent: bytes of every answer, headers and body alike),
// for the tests of what a visit costs.
export function serve(dir, port = 0, host = '127.0.0.1') {
  const root = resolve(dir);
  const server = createServer(async (req, res) => {
    const socket = req.socket;
    const start = socket.bytesWritten;
    res.on('finish', () => { server.sent += Math.max(0, socket.bytesWritten - start); server.requests.push(req.url); });
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD', 'Content-Type': 'text/plain' });
        res.end('method not allowed\n');
        return;
      }
      let path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error('outside'), { code: 'ENOENT' });
      const ext = extname(file);
      let sent = file, encoding = null;
      if (!COMPRESSED.has(ext)) {
        for (const [name, suffix] of encodings(req.headers['accept-encoding'])) {
          try {
            if ((await stat(file + suffix)).isFile()) { sent = file + suffix; encoding = name; break; }
          } catch { /* no such copy */ }
        }
      }
      const info = await stat(sent);
      if (!info.isFile()) throw Object.assign(new Error('not a file'), { code: 'EISDIR' });
      const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
      const headers = {
        'Content-Type': TYPES[ext] || 'application/octet-stream',
        'Cache-Control': VERSIONED.test(basename(file)) ? 'public, max-age=31536000, immutable' : 'no-cache',
        ETag: etag,
        Vary: 'Accept-Encoding',
        'Last-Modified': info.mtime.toUTCString(),
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      if (tagMatches(req.headers['if-none-match'], etag)) {
        res.writeHead(304, headers);
        res.end();
        return;
      }
      headers['Content-Length'] = info.size;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : await readFile(sent));
    } catch (e) {
      res.writeHead(e.code === 'ENOENT' || e.code === 'EISDIR' ? 404 : 400, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
    }
  });
  server.sent = 0;
  server.requests = [];
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir = 'build/web', port = '8080'] = process.argv.slice(2);
  const server = await serve(dir, Number(port), 'localhost');
  console.log(`http://localhost:${server.address().port}/`);
}
