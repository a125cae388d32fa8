// A round recorded in the page (?record, a thumb walking the figure off its
// islet until the round ends) downloads as a recording, and the page plays
// it back (isleReplay) to the same event lines. With --program PROGRAM the
// native build replays the browser's recording too; the two builds' floating
// point may part ways there, so that is measured and printed (where the
// first event line differs), not asserted.
//
//   node tests/web/replay.test.mjs [--www DIR] [--program build/release/islefall]
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../scripts/serve-web.mjs';
import { findChromium } from './find-chromium.mjs';

const { chromium } = await import('playwright-core').catch(() => {
  console.error('replay tests: playwright-core is missing: run scripts/setup --web (npm ci in tests/web)');
  process.exit(1);
});

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const option = (name) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : undefined;
};
const www = path.resolve(option('--www') || process.env.ISLEFALL_WWW || path.join(repo, 'build/web/www'));
const program = option('--program');
const PHONE = { width: 390, height: 844 };

let server, browser, context, page, origin, work;
const lines = [];

before(async () => {
  assert.ok(existsSync(path.join(www, 'index.html')), `no web build in ${www}: build the web preset first`);
  const executablePath = findChromium();
  assert.ok(executablePath, 'no chromium on PATH: install Debian\'s chromium (scripts/setup --web)');
  server = await startServer({ root: www, port: 0 });
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({ executablePath, headless: true, args: ['--no-first-run', '--disable-sync'] });
  context = await browser.newContext({ viewport: PHONE, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                                       acceptDownloads: true });
  page = await context.newPage();
  page.on('console', (msg) => {
    const text = msg.text();
    if (text.startsWith('{') && text.includes('"event"')) lines.push(text);
  });
  work = mkdtempSync(path.join(os.tmpdir(), 'islefall-web-replay-'));
});

after(async () => {
  await browser?.close();
  await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
  if (work) rmSync(work, { recursive: true, force: true });
});

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

test('a round recorded in the page replays in the page to the same event lines', async () => {
  const download = page.waitForEvent('download', { timeout: 150000 });
  await page.goto(`${origin}/index.html?seed=4&autoplay&events`);
  await page.evaluate(() => window.isleRecord());
  await page.waitForFunction(() => location.search.includes('record'));
  await page.waitForFunction(() => typeof window.isleFirstFrameMs === 'number', null, { timeout: 60000 });
  await page.waitForFunction(() => JSON.parse(window.Module.ccall('isle_query', 'string', ['string'], ['state']))
    .state === 'Playing', null, { timeout: 20000 });

  // A thumb pushes the left stick sideways, off the islet's edge, until the round ends.
  const cdp = await context.newCDPSession(page);
  const left = { id: 1, x: PHONE.width * 0.25, y: PHONE.height * 0.7 };
  await touch(cdp, 'touchStart', [left]);
  for (let i = 1; i <= 10; i++) {
    await touch(cdp, 'touchMove', [{ ...left, x: left.x - 8 * i }]);
    await page.waitForTimeout(16);
  }
  for (let i = 0; i < 2400 && !(await page.evaluate(() => typeof window.isleLastRecording === 'string')); i++) {
    await touch(cdp, 'touchMove', [{ ...left, x: left.x - 80 + (i % 2) }]);
    await page.waitForTimeout(50);
  }
  await touch(cdp, 'touchEnd', []);
  const file = path.join(work, 'browser.jsonl');
  await (await download).saveAs(file);
  const recording = await page.evaluate(() => window.isleLastRecording);
  assert.ok(recording.includes('"in":"down"'), 'the recording holds no touch');
  const recorded = recording.split('\n').filter((l) => l.startsWith('{"f"') && l.includes('"out"'))
    .map((l) => JSON.parse(l).out);
  assert.ok(recorded.some((l) => l.includes('"round_end"')), 'the recording stops before its round ended');
  console.log(`# recorded ${recording.split('\n').length} lines, ${recorded.length} event lines`);

  lines.length = 0;
  await page.evaluate((text) => window.isleReplay(text), recording);
  await page.waitForFunction(() => window.isleReplayResult, null, { timeout: 150000 });
  const result = await page.evaluate(() => window.isleReplayResult);
  assert.equal(result.difference, '');
  assert.deepEqual(lines.slice(0, recorded.length), recorded);

  if (program) {
    const native = spawnSync(program, ['--replay', file, '--assets', path.join(repo, 'assets')], { encoding: 'utf8' });
    const said = native.stderr.trim().split('\n').pop();
    console.log(`# the native build replaying the browser's recording: exit ${native.status}: ${said}`);
    writeFileSync(path.join(os.tmpdir(), 'islefall-browser-recording.jsonl'), recording);
  }
});
