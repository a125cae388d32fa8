// Whether two builds draw the same pictures in the page, for people (never asserted):
//   node bench/web_pictures.mjs [--frames F,F,...] [--out DIR] WWW OTHER_WWW
// loads each build as a phone (seed 7, the autoplayer pressing Play) on a
// clock of its own that moves only with the animation frames this script
// steps, 60 Hz each, so that both rounds reach the same moments whatever the
// machine's load. At each of the given frames after Play (default
// 30,400,1500) it takes a screenshot and prints its hash for each build, then
// SAME or DIFFERENT; --out DIR keeps the PNGs. A change that should not touch
// a single pixel (a renderer's saving of calls, say) is checked by this.
// Needs playwright-core in tests/web (scripts/setup --web) and a chromium on PATH.
import { createHash } from 'node:crypto';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { startServer } from '../scripts/serve-web.mjs';
import { checkBuilds } from './phone-page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../tests/web/package.json'));
const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
let frames = [30, 400, 1500], out = null;
const dirs = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--frames') frames = args[++i].split(',').map(Number);
  else if (args[i] === '--out') out = args[++i];
  else dirs.push(path.resolve(args[i]));
}
const chromiumPath = checkBuilds(dirs, dirs.length === 2 && frames.every((f) => f > 0),
                                 'node bench/web_pictures.mjs [--frames F,F,...] [--out DIR] WWW OTHER_WWW');
frames.sort((a, b) => a - b);

// Runs in the page before its own scripts: time stands still but for
// window.__step(n), which runs n animation frames 1/60 s apart.
function steppedClock() {
  let now = 0;
  let queue = [];
  Object.defineProperty(performance, 'now', { value: () => now });
  Date.now = () => 1.7e12 + now;
  window.requestAnimationFrame = (callback) => {
    queue.push(callback);
    return queue.length;
  };
  window.__step = (n) => {
    for (let i = 0; i < n; ++i) {
      now += 1000 / 60;
      const due = queue;
      queue = [];
      for (const callback of due) callback(now);
    }
  };
}

async function pictures(dir, tag) {
  const server = await startServer({ root: dir, port: 0 });
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true });
  try {
    const phone = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                             isMobile: true, hasTouch: true });
    const page = await phone.newPage();
    await page.addInitScript(steppedClock);
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html?seed=7&autoplay`);
    const state = () => page.evaluate(() => {
      try {
        return JSON.parse(window.Module.ccall('isle_query', 'string', ['string'], ['state'])).state;
      } catch {
        return 'loading';
      }
    });
    // A frame at a time up to Play, so that the round starts on the same frame.
    for (let i = 0; (await state()) !== 'Playing'; ++i) {
      if (i > 3000) throw new Error(`${dir}: no round after 3000 frames`);
      await page.evaluate(() => window.__step(1));
      await page.waitForTimeout(5);
    }
    const hashes = [];
    let at = 0;
    for (const frame of frames) {
      // In small steps: the page's own tasks (loading, the screenshot) run between them.
      for (; at < frame; at += Math.min(20, frame - at)) {
        await page.evaluate((n) => window.__step(n), Math.min(20, frame - at));
        await page.waitForTimeout(5);
      }
      const png = await page.screenshot({ type: 'png' });
      if (out) writeFileSync(path.join(out, `${tag}-${frame}.png`), png);
      hashes.push(createHash('sha256').update(png).digest('hex').slice(0, 16));
    }
    return hashes;
  } finally {
    await browser.close();
    await new Promise((resolve) => server.close(resolve));
  }
}

if (out) mkdirSync(out, { recursive: true });
const a = await pictures(dirs[0], 'A');
const b = await pictures(dirs[1], 'B');
for (let i = 0; i < frames.length; ++i)
  console.log(`frame ${String(frames[i]).padStart(5)}: A ${a[i]}  B ${b[i]}${a[i] === b[i] ? '' : '  differs'}`);
console.log(a.every((h, i) => h === b[i]) ? 'SAME' : 'DIFFERENT');
