// The WebGL calls a round's frame makes in the page, for people (never asserted):
//   node bench/web_gl_calls.mjs [--seconds S] WWW [OTHER_WWW]
// loads the page as a phone (seed 7, the autoplayer pressing Play), wraps
// every method of the page's WebGL2 context so that each call is counted,
// and once the round is under way counts for S seconds (default 5). Prints
// the calls per animation frame, in all and by method, most first. Each
// call is a trip from the wasm through JavaScript and WebGL's checks, so
// the count is what the renderer's call-saving is judged by, steadier than
// any timing. With two folders, both are counted, side by side.
// Needs playwright-core in tests/web (scripts/setup --web) and a chromium on PATH.
import path from 'node:path';
import { checkBuilds, openRound } from './phone-page.mjs';

const args = process.argv.slice(2);
let seconds = 5;
const dirs = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--seconds') seconds = Number(args[++i]);
  else dirs.push(path.resolve(args[i]));
}
const chromiumPath = checkBuilds(dirs, dirs.length > 0 && dirs.length <= 2 && seconds > 0,
                                 'node bench/web_gl_calls.mjs [--seconds S] WWW [OTHER_WWW]');

// Runs in the page before its own scripts: counts calls by method, and
// animation frames, while window.__glCounting is set.
function countCalls() {
  const counts = {};
  window.__glCounts = counts;
  window.__glFrames = 0;
  window.__glCounting = false;
  const proto = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (!d || typeof d.value !== 'function' || name === 'constructor') continue;
    const original = d.value;
    proto[name] = function (...a) {
      if (window.__glCounting) counts[name] = (counts[name] || 0) + 1;
      return original.apply(this, a);
    };
  }
  // Extensions' methods (multi-draw) count too, by extension and method.
  const getExtension = proto.getExtension;
  proto.getExtension = function (extName) {
    const ext = getExtension.call(this, extName);
    if (ext && !ext.__counted) {
      ext.__counted = true;
      for (const name of Object.getOwnPropertyNames(Object.getPrototypeOf(ext))) {
        const original = ext[name];
        if (typeof original !== 'function' || name === 'constructor') continue;
        const label = `${extName}.${name}`;
        ext[name] = function (...a) {
          if (window.__glCounting) counts[label] = (counts[label] || 0) + 1;
          return original.apply(ext, a);
        };
      }
    }
    return ext;
  };
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    if (window.__glCounting) ++window.__glFrames;
    callback(t);
  });
}

async function run(dir) {
  const { page: p, close } = await openRound(dir, chromiumPath, { init: countCalls });
  try {
    await p.waitForTimeout(1000);  // past the round's first frames, which build the island
    await p.evaluate(() => { window.__glCounting = true; });
    await p.waitForTimeout(seconds * 1000);
    return await p.evaluate(() => {
      window.__glCounting = false;
      return { counts: window.__glCounts, frames: window.__glFrames };
    });
  } finally {
    await close();
  }
}

const results = [];
for (const dir of dirs) results.push(await run(dir));
const perFrame = (r, name) => (r.counts[name] || 0) / Math.max(r.frames, 1);
const total = (r) => Object.values(r.counts).reduce((x, y) => x + y, 0) / Math.max(r.frames, 1);
const names = [...new Set(results.flatMap((r) => Object.keys(r.counts)))]
  .sort((a, b) => perFrame(results[0], b) - perFrame(results[0], a));
for (let d = 0; d < dirs.length; ++d)
  console.log(`${dirs.length > 1 ? 'AB'[d] + ' ' : ''}${dirs[d]}: ${results[d].frames} frames, ` +
              `${total(results[d]).toFixed(1)} WebGL calls a frame`);
for (const name of names)
  console.log(`  ${name.padEnd(28)} ${results.map((r) => perFrame(r, name).toFixed(2).padStart(8)).join(' ')}`);
