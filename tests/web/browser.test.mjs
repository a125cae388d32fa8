// The web build in Debian's headless Chromium, emulating a phone held
// upright: it loads cleanly, draws, a tap on Play starts a round, a thumb
// on the left half walks the figure (with another finger down on the right),
// a lost GL context comes back, a reload keeps the saved data, a blurred or
// hidden page lets go of both sticks, the page starts offline after one
// visit (and a new build replaces the cached one), a round asks for no
// vibration before the first touch, and a round's work per frame with the
// CPU slowed to a phone's is printed.
//
//   node tests/web/browser.test.mjs [--www DIR]
// Needs the web build (build/web/www by default, or ISLEFALL_WWW) and a
// chromium on PATH (or ISLEFALL_CHROMIUM). Figures (first frame, frame times)
// are printed for people, never asserted.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../scripts/serve-web.mjs';
import { findChromium } from './find-chromium.mjs';

// Imported here so that a missing package says how to get it.
const { chromium } = await import('playwright-core').catch(() => {
  console.error('browser tests: playwright-core is missing: run scripts/setup --web (npm ci in tests/web)');
  process.exit(1);
});

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const argWww = process.argv.indexOf('--www');
const www = path.resolve(argWww > 0 ? process.argv[argWww + 1] : process.env.ISLEFALL_WWW || path.join(repo, 'build/web/www'));

const PHONE = { width: 390, height: 844 };
const DPR = 3; // a modern phone; the game caps its backbuffer at 2

let server, browser, context, page, origin;
const consoleErrors = [];
const eventLines = [];
const consoleText = [];

function watch(p) {
  p.on('console', (msg) => {
    const text = msg.text();
    consoleText.push(text);
    if (msg.type() === 'error') consoleErrors.push(text);
    if (msg.type() !== 'info' && text.startsWith('[info] ')) consoleErrors.push(`an info line as ${msg.type()}: ${text}`);
    if (text.startsWith('{') && text.includes('"event"')) {
      try {
        eventLines.push(JSON.parse(text));
      } catch {
        consoleErrors.push(`an event line that is not JSON: ${text}`);
      }
    }
  });
  p.on('pageerror', (err) => consoleErrors.push(`page error: ${err.message}`));
}

async function query(what) {
  return JSON.parse(await page.evaluate((w) => window.Module.ccall('isle_query', 'string', ['string'], [w]), what));
}

async function waitForFirstFrame() {
  await page.waitForFunction(() => typeof window.isleFirstFrameMs === 'number', null, { timeout: 60000 });
}

async function waitForEvent(predicate, what, timeout = 20000) {
  const start = Date.now();
  while (Date.now() - start < timeout) {
    const found = eventLines.find(predicate);
    if (found) return found;
    await page.waitForTimeout(50);
  }
  assert.fail(`no ${what} on the console within ${timeout / 1000} s; last lines: ${consoleText.slice(-5).join(' | ')}`);
}

// A picture of the page, summarised inside the page itself (no PNG decoder
// needed here): how many distinct colours, and how much differs from the
// page's background.
async function pictureSummary() {
  const png = await page.screenshot({ type: 'png' });
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let notBackground = 0;
    for (let i = 0; i < px.length; i += 4 * 7) {
      colours.add((px[i] >> 3) * 1024 + (px[i + 1] >> 3) * 32 + (px[i + 2] >> 3));
      if (Math.abs(px[i] - 0x1b) + Math.abs(px[i + 1] - 0x2b) + Math.abs(px[i + 2] - 0x3a) > 24) notBackground++;
    }
    return { colours: colours.size, notBackgroundShare: notBackground / (px.length / (4 * 7)) };
  }, png.toString('base64'));
}

// One CDP touch event with every finger currently down (touchPoints lists
// all of them, as a real touch screen reports).
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

before(async () => {
  assert.ok(existsSync(path.join(www, 'index.html')), `no web build in ${www}: build the web preset first`);
  const executablePath = findChromium();
  assert.ok(executablePath, 'no chromium on PATH: install Debian\'s chromium (scripts/setup --web)');
  server = await startServer({ root: www, port: 0 });
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath,
    headless: true,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--disable-quic', '--disable-default-apps'],
  });
});

after(async () => {
  await browser?.close();
  await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
});

// One phone page through its first load, a round, a lost context, a reload
// and a lost focus. It is left blank once they are done: its round, drawn in
// software, took the CPU from every test after it, and the new build's
// worker sent its update check only 20 to 60 s after the visit that starts
// it, where with this page blank it goes at once.
describe('one phone page from its first load through a round', () => {
  before(async () => {
    context = await browser.newContext({
      viewport: PHONE,
      deviceScaleFactor: DPR,
      isMobile: true,
      hasTouch: true,
    });
    page = await context.newPage();
    watch(page);
  });

  after(async () => {
    await page?.goto('about:blank');
  });

  test('the page loads without errors and draws the home screen', async () => {
    await page.goto(`${origin}/index.html?seed=7&events`);
    await waitForFirstFrame();
    await waitForEvent((e) => e.event === 'state' && e.state === 'Home', 'Home state line');
    console.log(`# first frame ${Math.round(await page.evaluate(() => window.isleFirstFrameMs))} ms after navigation`);

    const backbuffer = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { w: c.width, h: c.height, cssW: r.width, cssH: r.height };
    });
    // Sharp on the phone, but no more than twice the CSS pixels.
    assert.equal(backbuffer.w, Math.round(backbuffer.cssW * 2));
    assert.equal(backbuffer.h, Math.round(backbuffer.cssH * 2));

    const manifest = await page.evaluate(async () => (await fetch('islefall.webmanifest')).json());
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.ok(manifest.icons.some((i) => i.sizes === '512x512'));
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).touchAction), 'none');

    await page.waitForTimeout(500);
    const picture = await pictureSummary();
    assert.ok(picture.colours > 40, `the canvas looks blank: ${picture.colours} colours`);
    assert.ok(picture.notBackgroundShare > 0.5, `most of the page is still background: ${JSON.stringify(picture)}`);
    assert.deepEqual(consoleErrors, []);
  });

  test('a tap on Play starts a round with seven opponents', async () => {
    const play = await query('button:Play');
    assert.ok(!play.error, `no Play button: ${play.error}`);
    assert.equal(play.active, true);
    await page.touchscreen.tap(play.x + play.w / 2, play.y + play.h / 2);
    await waitForEvent((e) => e.event === 'state' && e.state === 'Playing', 'Playing state line');
    await page.waitForTimeout(300);
    // Headless Chromium lets audio start without a gesture, so only the end
    // state can be checked here: sound plays once the player has tapped.
    assert.equal((await query('audio')).state, 'running');
    // One line per figure: the player's, then the seven opponents'.
    const spawns = eventLines.filter((e) => e.event === 'spawn');
    assert.equal(spawns.length, 8);
    assert.equal(spawns.filter((e) => e.strategy !== 'Player').length, 7);
    assert.equal((await query('state')).state, 'Playing');
    assert.deepEqual(consoleErrors, []);
  });

  test('a thumb dragged on the left half walks the figure while another finger rests on the right', async () => {
    const cdp = await context.newCDPSession(page);
    const startPos = await query('player');
    assert.ok(!startPos.error, startPos.error);

    const left = { id: 1, x: PHONE.width * 0.25, y: PHONE.height * 0.7 };
    const right = { id: 2, x: PHONE.width * 0.75, y: PHONE.height * 0.7 };
    await touch(cdp, 'touchStart', [right]);
    await touch(cdp, 'touchStart', [right, left]);
    // Push the stick up (forward) and hold it there for a second and a half.
    for (let i = 1; i <= 10; i++) {
      await touch(cdp, 'touchMove', [right, { ...left, y: left.y - 8 * i }]);
      await page.waitForTimeout(16);
    }
    const held = { ...left, y: left.y - 80 };
    for (let i = 0; i < 30; i++) {
      await touch(cdp, 'touchMove', [right, held]);
      await page.waitForTimeout(50);
    }
    await touch(cdp, 'touchEnd', [right]);
    await touch(cdp, 'touchEnd', []);

    const endPos = await query('player');
    const walked = Math.hypot(endPos.x - startPos.x, endPos.z - startPos.z);
    assert.ok(walked > 1.0, `the figure moved only ${walked.toFixed(2)} m (from ${JSON.stringify(startPos)} to ${JSON.stringify(endPos)})`);
    // Footsteps and the round's sounds played through the browser's audio.
    const audioFailures = consoleText.filter((t) => t.includes('audio: could not start'));
    assert.deepEqual(audioFailures, [], 'sounds the browser refused');
    assert.deepEqual(consoleErrors, []);
  });

  test('a lost GL context pauses drawing and the game draws again once it is back', async () => {
    const before = (await query('frames')).count;
    await page.evaluate(async () => {
      const gl = document.getElementById('canvas').getContext('webgl2');
      const ext = gl.getExtension('WEBGL_lose_context');
      ext.loseContext();
      await new Promise((r) => setTimeout(r, 300));
      ext.restoreContext();
    });
    await page.waitForFunction(() => true);
    const start = Date.now();
    while (!consoleText.some((t) => t.includes('WebGL context is back')) && Date.now() - start < 10000)
      await page.waitForTimeout(50);
    assert.ok(consoleText.some((t) => t.includes('WebGL context is back')), 'the game did not see the context return');
    await page.waitForTimeout(800);
    assert.ok((await query('frames')).count > before + 10, 'frames stopped after the context came back');
    const picture = await pictureSummary();
    assert.ok(picture.colours > 40, `nothing drawn after the context came back: ${picture.colours} colours`);
    assert.deepEqual(consoleErrors, []);
  });

  test('a reload keeps the saved data', async () => {
    const savedBefore = JSON.parse((await query('saved')).text).values;
    assert.deepEqual(savedBefore.QV_GAMES_STARTED1, { int: 1 }, `the round start was not saved: ${JSON.stringify(savedBefore)}`);
    // The copy to IndexedDB is asynchronous: wait until no copy is in flight.
    await page.waitForFunction(() => window.Module.isleStorage && !window.Module.isleStorage.busy &&
                                     window.Module.isleStorage.flushes > 0);
    const t0 = Date.now();
    const first = (await query('frames')).count;
    await page.waitForTimeout(2000);
    const frames = await query('frames');
    const rate = ((frames.count - first) * 1000) / (Date.now() - t0);
    console.log(`# headless Chromium (SwiftShader): ${rate.toFixed(0)} frames a second; work per frame in the page ` +
                `over ${frames.count} frames: mean ${frames.meanMs.toFixed(1)} ms, 95th percentile ${frames.p95Ms.toFixed(1)} ms`);

    eventLines.length = 0;
    await page.reload();
    await waitForFirstFrame();
    await waitForEvent((e) => e.event === 'state' && e.state === 'Home', 'Home state line after the reload');
    const savedAfter = JSON.parse((await query('saved')).text).values;
    // The round may have ended meanwhile and saved more; nothing saved before goes.
    for (const [key, value] of Object.entries(savedBefore)) assert.deepEqual(savedAfter[key], value, key);
    assert.deepEqual(consoleErrors, []);
  });

  test('a page that loses focus, or is hidden, lets go of both sticks while the fingers are still down', async () => {
    // A fresh round: the walk before may be taking the figure into the sea.
    await page.goto(`${origin}/index.html?seed=7`);
    await waitForFirstFrame();
    const play = await query('button:Play');
    await page.touchscreen.tap(play.x + play.w / 2, play.y + play.h / 2);
    for (let i = 0; i < 100 && (await query('state')).state !== 'Playing'; i++) await page.waitForTimeout(50);
    assert.equal((await query('state')).state, 'Playing');
    const cdp = await context.newCDPSession(page);
    const left = { id: 3, x: PHONE.width * 0.25, y: PHONE.height * 0.7 };
    const right = { id: 4, x: PHONE.width * 0.75, y: PHONE.height * 0.7 };
    const hold = async () => {
      await touch(cdp, 'touchStart', [left]);
      await touch(cdp, 'touchStart', [left, right]);
      for (let i = 1; i <= 3; i++) {
        await touch(cdp, 'touchMove', [{ ...left, x: left.x + i }, { ...right, x: right.x - i }]);
        await page.waitForTimeout(50);
      }
      const held = await query('sticks');
      assert.ok(held.left && held.right, `both sticks held: ${JSON.stringify(held)} in ${(await query('state')).state}`);
    };
    const release = async () => {
      // The browser may still report the fingers afterwards: nothing begins again from them.
      await touch(cdp, 'touchMove', [{ ...left, x: left.x + 9 }, { ...right, x: right.x - 9 }]);
      await touch(cdp, 'touchEnd', [right]);
      await touch(cdp, 'touchEnd', []);
      await page.waitForTimeout(100);
      const after = await query('sticks');
      assert.ok(!after.left && !after.right, `nothing held after the lifts: ${JSON.stringify(after)}`);
    };

    await hold();
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await page.waitForTimeout(100);
    const blurred = await query('sticks');
    assert.ok(!blurred.left && !blurred.right, `a blurred page holds no stick: ${JSON.stringify(blurred)}`);
    await release();

    await hold();
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      delete document.hidden;
      delete document.visibilityState;
    });
    await page.waitForTimeout(100);
    const hidden = await query('sticks');
    assert.ok(!hidden.left && !hidden.right, `a hidden page holds no stick: ${JSON.stringify(hidden)}`);
    await release();
    assert.deepEqual(consoleErrors, []);
  });

  test('the page hands its safe-area insets to the game, which reads none on a screen without a notch', async () => {
    const probe = await page.evaluate(() => getComputedStyle(document.getElementById('safe-area')).paddingTop);
    assert.equal(probe, '0px');
    assert.deepEqual((await query('sticks')).safeArea, [0, 0, 0, 0]);
    // Insets that move later (a rotation, a browser settling them after
    // load) reach the game too: here the probe's padding stands in for a
    // notch of 20 CSS pixels and a home bar of 30.
    await page.evaluate(() => { document.getElementById('safe-area').style.padding = '20px 0px 30px 0px'; });
    try {
      await page.waitForFunction(
          () => JSON.parse(window.Module.ccall('isle_query', 'string', ['string'], ['sticks'])).safeArea[2] > 0,
          null, { timeout: 10000, polling: 50 });
      const [left, right, top, bottom] = (await query('sticks')).safeArea;
      assert.deepEqual([left, right], [0, 0]);
      assert.ok(Math.abs(bottom / top - 1.5) < 0.05, `insets ${top} at the top and ${bottom} at the bottom`);
    } finally {
      await page.evaluate(() => { document.getElementById('safe-area').style.padding = ''; });
    }
    await page.waitForFunction(
        () => JSON.parse(window.Module.ccall('isle_query', 'string', ['string'], ['sticks'])).safeArea[2] === 0,
        null, { timeout: 10000, polling: 50 });
  });
});

test('in a desktop browser the mouse is one finger', async () => {
  const desktop = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const p = await desktop.newPage();
  const lines = [];
  p.on('console', (msg) => lines.push(msg.text()));
  p.on('pageerror', (err) => consoleErrors.push(`page error: ${err.message}`));
  try {
    await p.goto(`${origin}/index.html`);
    await p.waitForFunction(() => typeof window.isleFirstFrameMs === 'number', null, { timeout: 60000 });
    await p.waitForTimeout(300);
    // The canvas is a portrait column in the middle of a wide window.
    const play = await p.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      const b = JSON.parse(window.Module.ccall('isle_query', 'string', ['string'], ['button:Play']));
      return { ...b, x: b.x + r.left, y: b.y + r.top, canvasWidth: r.width };
    });
    assert.ok(!play.error, play.error);
    assert.ok(play.canvasWidth < 1280 / 2, 'the canvas should keep a portrait shape');
    await p.mouse.click(play.x + play.w / 2, play.y + play.h / 2);
    await p.waitForFunction(() => JSON.parse(window.Module.ccall('isle_query', 'string', ['string'], ['state'])).state === 'Playing',
                            null, { timeout: 10000 });
    // A player's page, not asked for them, writes no event lines to the console.
    assert.ok(!lines.some((t) => t.startsWith('{') && t.includes('"event"')), lines.find((t) => t.includes('"event"')));
  } finally {
    await desktop.close();
  }
  assert.deepEqual(consoleErrors, []);
});

test('without WebGL2 the page says so and loads nothing more', async () => {
  const p = await browser.newPage();
  const requested = [];
  p.on('request', (r) => requested.push(new URL(r.url()).pathname));
  await p.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
    };
  });
  try {
    await p.goto(`${origin}/index.html`);
    const status = await p.textContent('#status');
    assert.match(status, /needs WebGL2/);
    await p.waitForTimeout(300);
    assert.ok(!requested.some((path) => path.endsWith('.wasm') || path.endsWith('.data') || path.endsWith('islefall.js')),
              `the program was fetched anyway: ${requested.join(', ')}`);
  } finally {
    await p.close();
  }
});

// The page's service worker, once it controls the page and has cached the build.
async function waitForOfflineCopy(p) {
  return p.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
    const names = await caches.keys();
    const cached = names.length ? (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname) : [];
    return { names, cached, script: registration.active.scriptURL };
  });
}

test('after one visit the page starts offline', async () => {
  const phone = await browser.newContext({ viewport: PHONE, deviceScaleFactor: DPR, isMobile: true, hasTouch: true });
  const p = await phone.newPage();
  const errors = [];
  p.on('console', (msg) => msg.type() === 'error' && errors.push(msg.text()));
  p.on('pageerror', (err) => errors.push(`page error: ${err.message}`));
  try {
    await p.goto(`${origin}/index.html?seed=7`);
    await p.waitForFunction(() => typeof window.isleFirstFrameMs === 'number', null, { timeout: 60000 });
    const copy = await waitForOfflineCopy(p);
    assert.equal(copy.names.length, 1, `one cache for one build: ${copy.names}`);
    for (const file of ['/index.html', '/islefall.js', '/islefall.wasm', '/islefall.data'])
      assert.ok(copy.cached.includes(file), `${file} is not cached: ${copy.cached.join(', ')}`);

    await phone.setOffline(true);
    await p.reload();
    await p.waitForFunction(() => typeof window.isleFirstFrameMs === 'number', null, { timeout: 60000 });
    // The game itself runs, not only its page: it answers and draws frames.
    await p.waitForFunction(() => JSON.parse(window.Module.ccall('isle_query', 'string', ['string'], ['frames'])).count > 10);
    const state = await p.evaluate(() => JSON.parse(window.Module.ccall('isle_query', 'string', ['string'], ['state'])).state);
    assert.equal(state, 'Home');
    assert.deepEqual(errors, []);
  } finally {
    await phone.close();
  }
});

test('a new build replaces the cached one whole', async () => {
  // A copy of the build on its own server, so that it can be "rebuilt".
  const dir = mkdtempSync(path.join(os.tmpdir(), 'islefall-www-'));
  cpSync(www, dir, { recursive: true });
  const second = await startServer({ root: dir, port: 0 });
  const phone = await browser.newContext({ viewport: PHONE, deviceScaleFactor: DPR, isMobile: true, hasTouch: true });
  try {
    const url = `http://127.0.0.1:${second.address().port}/index.html`;
    const p = await phone.newPage();
    await p.goto(url);
    await p.waitForFunction(() => typeof window.isleFirstFrameMs === 'number', null, { timeout: 60000 });
    const first = await waitForOfflineCopy(p);

    // The next build: a changed page, and the worker that names its hash.
    const page = readFileSync(path.join(dir, 'index.html'), 'utf8');
    writeFileSync(path.join(dir, 'index.html'), page.replace('</title>', '</title><meta name="build" content="2">'));
    const worker = readFileSync(path.join(dir, 'sw.js'), 'utf8');
    const bumped = worker.replace(/const VERSION = '([0-9a-f]+)'/, "const VERSION = 'feedfacefeedface'");
    assert.notEqual(bumped, worker, 'sw.js has no build hash to change');
    writeFileSync(path.join(dir, 'sw.js'), bumped);

    // A visit finds the new worker (the browser looks on every navigation;
    // update() only saves the test from waiting for its timing), which caches
    // the new build and drops the old one.
    await p.reload();
    await p.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    const start = Date.now();
    let names = [];
    while (Date.now() - start < 30000) {
      names = await p.evaluate(() => caches.keys());
      if (names.join() === 'islefall-feedfacefeedface') break;
      await p.waitForTimeout(100);
    }
    assert.deepEqual(names, ['islefall-feedfacefeedface'], 'the new build did not replace the cached one');
    await p.reload();
    assert.equal(await p.evaluate(() => document.querySelector('meta[name=build]')?.content), '2');
    assert.notDeepEqual(first.names, ['islefall-feedfacefeedface']);
  } finally {
    await phone.close();
    await new Promise((resolve) => second.close(resolve));
    rmSync(dir, { recursive: true, force: true });
  }
});

// A round left to play itself breaks trees and blocks every second, each a
// haptic tap. Until a finger has touched the page the browser refuses them
// (and says so on the console each time), so none may reach it; after one
// tap they do, never two within a tenth of a second (closer taps are one
// buzz to the hand, and each call costs a frame). The page is only watched,
// never evaluated in, until the tap: an evaluation counts as the person's
// gesture.
test('no vibration is asked for before the first touch, and taps vibrate after it, spaced', async () => {
  const phone = await browser.newContext({ viewport: PHONE, deviceScaleFactor: DPR, isMobile: true, hasTouch: true });
  await phone.addInitScript(() => {
    const real = navigator.vibrate ? navigator.vibrate.bind(navigator) : () => false;
    navigator.vibrate = (pattern) => {
      console.log(`test: vibrate ${performance.now()}`);
      return real(pattern);
    };
  });
  const p = await phone.newPage();
  let vibrations = 0, playing = false;
  const times = [];
  p.on('console', (msg) => {
    const text = msg.text();
    if (text.startsWith('test: vibrate ')) {
      ++vibrations;
      times.push(Number(text.slice('test: vibrate '.length)));
    }
    if (text.startsWith('{') && text.includes('"event":"state"') && text.includes('"Playing"')) playing = true;
  });
  const waitFor = async (done, timeout) => {
    for (const start = Date.now(); !done() && Date.now() - start < timeout;) await new Promise((r) => setTimeout(r, 100));
  };
  try {
    await p.goto(`${origin}/index.html?seed=7&autoplay&events`);
    await waitFor(() => playing, 60000);
    assert.ok(playing, 'the round did not start');
    await p.waitForTimeout(8000);  // a round's first breaks come a few seconds in
    assert.equal(vibrations, 0, 'the page asked for vibrations before any touch');
    await p.touchscreen.tap(5, PHONE.height / 2);
    await waitFor(() => vibrations > 0, 20000);
    assert.ok(vibrations > 0, 'no vibration after a tap');
    await waitFor(() => vibrations >= 12, 30000);
    times.sort((a, b) => a - b);
    for (let i = 1; i < times.length; ++i)
      assert.ok(times[i] - times[i - 1] >= 99, `two vibrations ${(times[i] - times[i - 1]).toFixed(1)} ms apart`);
  } finally {
    await phone.close();
  }
});

// How much of a frame the game's own work takes on a mid-range phone: the
// CPU slowed 4x, a round under way, each frame one 60 Hz frame of game time.
// The figure is printed for people against the 8 ms budget. It is not held
// to a limit yet: a round's frame work is still several times the budget
// (physics and building the frame), and a limit three times the budget, far
// enough above it for a busy machine, goes in once the work is under it.
test('a round on a slowed phone CPU: the work per frame', async () => {
  const phone = await browser.newContext({ viewport: PHONE, deviceScaleFactor: DPR, isMobile: true, hasTouch: true });
  const p = await phone.newPage();
  const q = (what) => p.evaluate((w) => JSON.parse(window.Module.ccall('isle_query', 'string', ['string'], [w])), what);
  try {
    await p.goto(`${origin}/index.html?seed=7&autoplay`);
    await p.waitForFunction(() => typeof window.isleFirstFrameMs === 'number', null, { timeout: 60000 });
    await p.waitForFunction(() => JSON.parse(window.Module.ccall('isle_query', 'string', ['string'], ['state'])).state === 'Playing',
                            null, { timeout: 20000 });
    const cdp = await phone.newCDPSession(p);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await p.waitForTimeout(1000);  // past the round's first frames, which build the island
    // Each frame one 60 Hz frame of game time: software GL draws far slower
    // than a phone, and a slow frame would otherwise catch up several steps.
    await q('frames:steady');
    await p.waitForTimeout(6000);
    const frames = await q('frames');
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    assert.equal((await q('state')).state, 'Playing', 'the round ended while it was measured');
    console.log(`# phone CPU (4x slower): work per frame over ${frames.count} frames of a round: ` +
                `mean ${frames.meanMs.toFixed(1)} ms, 95th percentile ${frames.p95Ms.toFixed(1)} ms (budget 8 ms)`);
    assert.ok(frames.count > 10, `only ${frames.count} frames in 6 s`);
  } finally {
    await phone.close();
  }
});
