// The page server answers only for files inside its folder, whatever the
// request path says.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, writeFileSync, mkdirSync, symlinkSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { resolveInside, servedUrls, startServer } from '../../scripts/serve-web.mjs';

test('request paths map inside the root or nowhere', () => {
  const root = '/srv/www';
  const cases = [
    ['/', '/srv/www/index.html'],
    ['/islefall.wasm', '/srv/www/islefall.wasm'],
    ['/a/../islefall.js?v=2', '/srv/www/islefall.js'],
    ['/../../etc/passwd', '/srv/www/etc/passwd'], // clamped at the root, not above it
    ['/%2e%2e/%2e%2e/etc/passwd', '/srv/www/etc/passwd'],
    ['/..%2f..%2fetc%2fpasswd', '/srv/www/etc/passwd'],
    ['/%00index.html', null],
    ['/%E0%A4%A', null], // malformed escape
  ];
  for (const [url, want] of cases) assert.equal(resolveInside(root, url), want, url);
});

test('the server serves the folder with the right types and refuses the rest', async () => {
  const root = mkdtempSync(path.join(tmpdir(), 'isle-www-'));
  writeFileSync(path.join(root, 'index.html'), '<p>hi</p>');
  writeFileSync(path.join(root, 'islefall.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
  mkdirSync(path.join(root, 'sub'));
  const server = await startServer({ root, port: 0 });
  const base = `http://127.0.0.1:${server.address().port}`;
  try {
    const page = await fetch(`${base}/`);
    assert.equal(page.status, 200);
    assert.match(page.headers.get('content-type'), /text\/html/);
    assert.equal(await page.text(), '<p>hi</p>');
    const wasm = await fetch(`${base}/islefall.wasm`, { headers: { 'Accept-Encoding': 'gzip' } });
    assert.equal(wasm.headers.get('content-type'), 'application/wasm');
    assert.deepEqual([...new Uint8Array(await wasm.arrayBuffer())], [0, 0x61, 0x73, 0x6d]);
    assert.equal((await fetch(`${base}/sub`)).status, 404); // a folder is not a file
    assert.equal((await fetch(`${base}/missing.js`)).status, 404);
    assert.equal((await fetch(`${base}/`, { method: 'POST' })).status, 405);
  } finally {
    await new Promise((r) => server.close(r));
  }
});

// The server as `./play --web` runs it, in its own process under a limit of
// 128 open files, so that a leaked descriptor or an unhandled error ends it.
async function startLimitedServer(root) {
  const script = fileURLToPath(new URL('../../scripts/serve-web.mjs', import.meta.url));
  const child = spawn('sh', ['-c', 'ulimit -n 128 && exec "$0" "$@"', process.execPath, script, '--root', root, '--port', '0'], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve(code ?? signal)));
  const port = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/:(\d+)\//);
      if (m) resolve(Number(m[1]));
    });
    exited.then((code) => reject(new Error(`the server ended (${code}): ${stderr}`)));
  });
  return { child, port, exited, stderr: () => stderr };
}

// Sends a GET and hangs up as soon as the first bytes of the answer arrive.
function abortedDownload(port, urlPath) {
  return new Promise((resolve, reject) => {
    const socket = connect(port, '127.0.0.1', () => socket.write(`GET ${urlPath} HTTP/1.1\r\nHost: x\r\n\r\n`));
    socket.once('data', () => {
      socket.destroy();
      resolve();
    });
    socket.once('error', reject);
    socket.once('close', () => reject(new Error('the connection closed before any answer')));
  });
}

test('aborted downloads and unreadable files leave the server serving', async () => {
  const root = mkdtempSync(path.join(tmpdir(), 'isle-www-'));
  writeFileSync(path.join(root, 'index.html'), '<p>hi</p>');
  // Larger than the socket buffers take in, so the file is still open when the client leaves.
  writeFileSync(path.join(root, 'big.data'), Buffer.alloc(8 << 20, 7));
  // Opens like a file and fails on the first read, even for root.
  symlinkSync('/proc/self/mem', path.join(root, 'broken.png'));
  symlinkSync('/proc/self/mem', path.join(root, 'broken.js'));
  const server = await startLimitedServer(root);
  const base = `http://127.0.0.1:${server.port}`;
  try {
    for (let i = 0; i < 150; i++) await abortedDownload(server.port, '/big.data');
    const streamed = await fetch(`${base}/broken.png`);
    assert.equal(streamed.status, 500);
    await streamed.arrayBuffer();
    const compressed = await fetch(`${base}/broken.js`, { headers: { 'Accept-Encoding': 'gzip' } });
    assert.equal(compressed.status, 500);
    await compressed.arrayBuffer();
    const page = await fetch(`${base}/`);
    assert.equal(page.status, 200);
    assert.equal(await page.text(), '<p>hi</p>');
    const big = await fetch(`${base}/big.data`);
    assert.equal((await big.arrayBuffer()).byteLength, 8 << 20);
    assert.match(server.stderr(), /broken\.png: EIO/);
  } finally {
    server.child.kill();
    await server.exited;
  }
});

test('a wildcard host is shown as the addresses of this machine', () => {
  const interfaces = {
    lo: [{ address: '127.0.0.1', family: 'IPv4', internal: true }, { address: '::1', family: 'IPv6', internal: true }],
    eth0: [
      { address: '192.168.1.20', family: 'IPv4', internal: false },
      { address: '2001:db8::5', family: 'IPv6', internal: false },
      { address: 'fe80::1', family: 'IPv6', internal: false },
    ],
  };
  assert.deepEqual(servedUrls('0.0.0.0', 8080, interfaces), ['http://127.0.0.1:8080/', 'http://192.168.1.20:8080/']);
  assert.deepEqual(servedUrls('::', 80, interfaces),
    ['http://127.0.0.1:80/', 'http://192.168.1.20:80/', 'http://[2001:db8::5]:80/']);
  assert.deepEqual(servedUrls('127.0.0.1', 8080, interfaces), ['http://127.0.0.1:8080/']);
  assert.deepEqual(servedUrls('::1', 8080, interfaces), ['http://[::1]:8080/']);
});
