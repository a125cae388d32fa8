// The page server answers only for files inside its folder, whatever the
// request path says.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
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
