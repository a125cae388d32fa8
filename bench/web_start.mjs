// The web page's download and start-up, for people (never asserted):
//   node bench/web_start.mjs [--loads N] WWW [OTHER_WWW]
// prints each file's size, raw and at gzip -6 (what a server's compression
// sends), then loads the page N times (default 12) in headless Chromium on
// loopback as a phone, each in a fresh browser context (an empty cache, no
// service worker), and prints the time from navigation start to the first
// frame. With two folders (this build and another, say main's) the loads
// alternate between them, so that the machine's load weighs on both alike.
// Needs playwright-core in tests/web (scripts/setup --web) and a chromium on PATH.
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { startServer } from '../scripts/serve-web.mjs';
import { findChromium } from '../tests/web/find-chromium.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../tests/web/package.json'));
const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
let loads = 12;
const dirs = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--loads') loads = Number(args[++i]);
  else dirs.push(path.resolve(args[i]));
}
if (dirs.length === 0 || dirs.length > 2 || !(loads > 0)) {
  console.error('usage: node bench/web_start.mjs [--loads N] WWW [OTHER_WWW]');
  process.exit(2);
}

// Everything a first visit fetches, and the service worker's own copy list.
const FILES = ['index.html', 'islefall.js', 'islefall.wasm', 'islefall.data', 'islefall.webmanifest',
  'icon-48.png', 'sw.js'];
for (const dir of dirs) {
  console.log(`\n${dir}`);
  let raw = 0, gz = 0;
  for (const name of FILES) {
    const file = path.join(dir, name);
    if (!existsSync(file)) continue;
    const bytes = readFileSync(file);
    const packed = gzipSync(bytes, { level: 6 }).length;
    raw += bytes.length;
    gz += packed;
    console.log(`  ${name.padEnd(22)}${String(bytes.length).padStart(10)}${String(packed).padStart(10)}`);
  }
  console.log(`  ${'first visit'.padEnd(22)}${String(raw).padStart(10)}${String(gz).padStart(10)}`);
  for (const name of ['icon-192.png', 'icon-512.png']) {
    const big = path.join(dir, name);
    if (existsSync(big)) console.log(`  (${name}, fetched only to put the page on a home screen: ${gzipSync(readFileSync(big)).length} B gzipped)`);
  }
}

const chromiumPath = findChromium();
if (!chromiumPath) {
  console.error('no chromium on PATH: install Debian\'s chromium (scripts/setup --web)');
  process.exit(2);
}
const servers = await Promise.all(dirs.map((root) => startServer({ root, port: 0 })));
const browser = await chromium.launch({
  executablePath: chromiumPath,
  headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', '--disable-default-apps'],
});
const times = dirs.map(() => []);
for (let i = 0; i < loads; ++i) {
  for (let d = 0; d < dirs.length; ++d) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
      isMobile: true, hasTouch: true });
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${servers[d].address().port}/index.html?seed=7`);
    await page.waitForFunction(() => typeof window.isleFirstFrameMs === 'number', null, { timeout: 60000 });
    times[d].push(await page.evaluate(() => window.isleFirstFrameMs));
    await context.close();
  }
}
await browser.close();
await Promise.all(servers.map((s) => new Promise((resolve) => s.close(resolve))));

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
console.log('\nfirst frame, ms from navigation start (median, min, max; every load)');
dirs.forEach((dir, d) => {
  const t = times[d];
  console.log(`  ${median(t).toFixed(0)} ${Math.min(...t).toFixed(0)} ${Math.max(...t).toFixed(0)}  ${dir}`);
  console.log(`    ${t.map((x) => x.toFixed(0)).join(' ')}`);
});
if (dirs.length === 2) {
  const ratio = times[0].map((x, i) => x / times[1][i]);
  console.log(`  first / second, median of the paired loads: ${median(ratio).toFixed(2)}`);
}
