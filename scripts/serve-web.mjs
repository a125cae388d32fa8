#!/usr/bin/env node
// Serves the web build's folder over HTTP: `./play --web` runs it, and the
// browser tests import startServer. Static files only, from one folder;
// a request can never name a file outside it.
//
//   node scripts/serve-web.mjs --root build/web/www [--host 127.0.0.1] [--port 8080]
import { createServer } from 'node:http';
import { promises as fs } from 'node:fs';
import { networkInterfaces } from 'node:os';
import { pipeline } from 'node:stream';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
};
// Worth compressing on the fly: text and the program; pictures are packed already.
const COMPRESS = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.json']);

// The file a URL path names inside root, or null when it would leave root.
export function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  if (decoded.endsWith('/')) decoded += 'index.html';
  const full = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
  const rel = path.relative(root, full);
  if (rel.startsWith('..') || path.isAbsolute(rel)) return null;
  return full;
}

// Reading ahead before the headers go out: a file that cannot be read at all
// gets an error status rather than a 200 with a body cut off at once.
const FIRST_CHUNK = 64 * 1024;

// Sends a file that is not compressed, in a stream. The file is opened once,
// so the length sent is the length of the file read, and the stream is bound
// to the response: a client that goes away closes the file with it.
async function sendStream(req, res, file, headers) {
  const handle = await fs.open(file, 'r');
  let handedOver = false;
  try {
    const { size } = await handle.stat();
    if (req.method === 'HEAD') {
      res.writeHead(200, { ...headers, 'Content-Length': size }).end();
      return;
    }
    const first = Buffer.alloc(Math.min(FIRST_CHUNK, Math.max(size, 1)));
    const { bytesRead } = await handle.read(first, 0, first.length, 0);
    res.writeHead(200, { ...headers, 'Content-Length': size });
    if (bytesRead >= size) {
      res.end(first.subarray(0, size));
      return;
    }
    res.write(first.subarray(0, bytesRead));
    const rest = handle.createReadStream({ start: bytesRead, end: size - 1 });
    handedOver = true; // the stream closes the file when it ends or is destroyed
    // pipeline destroys the file stream when the response closes early and
    // reports a read error instead of leaving it unhandled.
    await new Promise((resolve, reject) => pipeline(rest, res, (e) => (e ? reject(e) : resolve())));
  } finally {
    if (!handedOver) await handle.close();
  }
}

export function startServer({
  root,
  host = '127.0.0.1',
  port = 8080,
  log = () => {},
  warn = (line) => console.error(`serve-web: ${line}`),
}) {
  const base = path.resolve(root);
  const cache = new Map(); // gzip bodies by path and modification time
  const respond = async (req, res) => {
    const file = resolveInside(base, req.url || '/');
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let stat;
    try {
      stat = file && (await fs.stat(file));
    } catch {
      stat = null;
    }
    if (!stat || !stat.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      log(`404 ${req.url}`);
      return;
    }
    const ext = path.extname(file);
    const headers = {
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      // Always the build just made: no stale program after a rebuild.
      'Cache-Control': 'no-cache',
    };
    const wantsGzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    if (COMPRESS.has(ext) && wantsGzip) {
      const key = `${file}:${stat.mtimeMs}`;
      let body = cache.get(key);
      if (!body) {
        body = gzipSync(await fs.readFile(file), { level: 6 });
        cache.set(key, body);
      }
      res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': body.length });
      res.end(req.method === 'HEAD' ? undefined : body);
      return;
    }
    await sendStream(req, res, file, headers);
  };
  const server = createServer((req, res) => {
    respond(req, res).catch((e) => {
      // A client that left is no fault of the file; anything else is worth a line.
      if (e.code === 'ERR_STREAM_PREMATURE_CLOSE') return;
      warn(`${req.url}: ${e.code || e.message}`);
      if (!res.headersSent) res.writeHead(500, { 'Content-Type': 'text/plain' }).end('cannot read the file\n');
      else res.destroy(); // the length sent can no longer be met
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

function parseArgs(argv) {
  const opts = { root: null, host: '127.0.0.1', port: 8080 };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const next = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === '--root') opts.root = next();
    else if (a === '--host') opts.host = next();
    else if (a === '--port') opts.port = Number(next());
    else throw new Error(`unknown option ${a}`);
  }
  if (!opts.root) throw new Error('--root DIR is required');
  if (!Number.isInteger(opts.port) || opts.port < 0 || opts.port > 65535) throw new Error('--port takes 0 to 65535');
  return opts;
}

// The addresses to open: for a wildcard host, this machine's own (a phone
// on the same network takes one of those), loopback first.
export function servedUrls(host, port, interfaces = networkInterfaces()) {
  const wildcard = host === '0.0.0.0' || host === '::';
  if (!wildcard) return [`http://${host.includes(':') ? `[${host}]` : host}:${port}/`];
  const urls = [`http://127.0.0.1:${port}/`];
  for (const list of Object.values(interfaces)) {
    for (const a of list ?? []) {
      const v6 = a.family === 'IPv6' || a.family === 6;
      // 0.0.0.0 listens on IPv4 only; link-local IPv6 needs a zone to open.
      if (a.internal || (v6 && (host === '0.0.0.0' || a.address.startsWith('fe80:')))) continue;
      urls.push(v6 ? `http://[${a.address}]:${port}/` : `http://${a.address}:${port}/`);
    }
  }
  return urls;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  let opts;
  try {
    opts = parseArgs(process.argv.slice(2));
  } catch (e) {
    console.error(`serve-web: ${e.message}`);
    process.exit(2);
  }
  startServer(opts).then(
    (server) => {
      const { port } = server.address();
      console.log(`Islefall is served at ${servedUrls(opts.host, port).join(' ')} (Ctrl+C stops)`);
    },
    (e) => {
      console.error(`serve-web: cannot listen on ${opts.host}:${opts.port}: ${e.message}`);
      process.exit(1);
    },
  );
}
