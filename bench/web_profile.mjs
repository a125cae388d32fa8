// Where a round's frame time goes in the page, for people (never asserted):
//   node bench/web_profile.mjs [--seconds S] [--throttle R] [--out FILE] [--focus NAME] WWW
// loads the page as a phone (seed 7, the autoplayer pressing Play), advances
// each frame one 60 Hz frame of game time once the round is under way, and
// samples the page's thread with the DevTools CPU profiler for S seconds
// (default 12; --throttle R slows the CPU R times, default 4). It prints:
//   - each function's time with its callees, per frame, over all frames;
//   - the same over the slowest tenth of frames against the middle ones
//     (what makes the slow frames slow);
//   - the call tree under --focus (a name or its beginning; default the world's frame), 3 levels.
// Function names need a build that keeps them: configure a separate folder,
//   cmake --preset web -B build/webprof -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs
// (the code is the same; only the wasm's name section is kept). --out saves
// the raw profile (Chrome's DevTools opens it as a .cpuprofile).
// Sampling costs some time of its own: compare profiles with profiles.
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { checkBuilds, openRound } from './phone-page.mjs';

const args = process.argv.slice(2);
let seconds = 12, throttle = 4, out = null, focus = 'isle::World::Frame(float)', dir = null;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--seconds') seconds = Number(args[++i]);
  else if (args[i] === '--throttle') throttle = Number(args[++i]);
  else if (args[i] === '--out') out = args[++i];
  else if (args[i] === '--focus') focus = args[++i];
  else dir = path.resolve(args[i]);
}
const chromiumPath = checkBuilds(dir ? [dir] : [], dir && seconds > 0 && throttle >= 1,
                                 'node bench/web_profile.mjs [--seconds S] [--throttle R] [--out FILE] [--focus NAME] WWW');

async function record() {
  const { phone, page: p, query: q, close } = await openRound(dir, chromiumPath);
  try {
    const cdp = await phone.newCDPSession(p);
    if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    await p.waitForTimeout(1000);  // past the round's first frames, which build the island
    await q('frames:steady');
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
    await p.waitForTimeout(seconds * 1000);
    const { profile } = await cdp.send('Profiler.stop');
    return { profile, frames: await q('frames') };
  } finally {
    await close();
  }
}

const { profile, frames } = await record();
if (out) writeFileSync(out, JSON.stringify(profile));

const byId = new Map(profile.nodes.map((n) => [n.id, n]));
const parent = new Map();
for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
const stacks = new Map();  // node id -> function names, innermost first
const stackOf = (id) => {
  let s = stacks.get(id);
  if (!s) {
    s = [];
    for (let i = id; i !== undefined; i = parent.get(i)) s.push(byId.get(i).callFrame.functionName || '(anonymous)');
    stacks.set(id, s);
  }
  return s;
};

// Samples inside the page's frame callback, grouped into frames: a frame is
// a run of consecutive samples under the callback.
const frameFn = 'isle::(anonymous namespace)::Frame(void*)';
const perFrame = [];
let current = null;
for (let k = 0; k < profile.samples.length; ++k) {
  const s = stackOf(profile.samples[k]);
  const dt = profile.timeDeltas[k] / 1000;
  const at = s.indexOf(frameFn);
  if (at < 0) {
    if (current) perFrame.push(current);
    current = null;
    continue;
  }
  if (!current) current = { ms: 0, fns: new Map() };
  current.ms += dt;
  for (const f of new Set(s.slice(0, at))) current.fns.set(f, (current.fns.get(f) || 0) + dt);
}
if (current) perFrame.push(current);
if (perFrame.length === 0) {
  console.error(`no samples under ${frameFn}: is this a build with function names?`);
  process.exit(1);
}
perFrame.sort((a, b) => a.ms - b.ms);
const averaged = (fs) => {
  const m = new Map();
  for (const f of fs) for (const [k, v] of f.fns) m.set(k, (m.get(k) || 0) + v / fs.length);
  return m;
};
const n = perFrame.length;
const all = averaged(perFrame);
const slow = averaged(perFrame.slice(Math.floor(n * 0.9)));
const middle = averaged(perFrame.slice(Math.floor(n * 0.3), Math.ceil(n * 0.7)));
const meanMs = perFrame.reduce((a, f) => a + f.ms, 0) / n;
const cut = (s) => (s.length > 100 ? s.slice(0, 100) : s);

console.log(`page's own figure: ${frames.count} frames, mean ${frames.meanMs.toFixed(1)} ms, p95 ${frames.p95Ms.toFixed(1)} ms`);
console.log(`sampled: ${n} frames, mean ${meanMs.toFixed(2)} ms, median ${perFrame[n >> 1].ms.toFixed(2)} ms, ` +
            `p95 ${perFrame[Math.min(n - 1, Math.floor(n * 0.95))].ms.toFixed(2)} ms (the profiler's own cost included)`);
console.log('\nms per frame with callees, all frames:');
for (const [k, v] of [...all].sort((a, b) => b[1] - a[1]).slice(0, 40)) console.log(`${v.toFixed(2).padStart(8)}  ${cut(k)}`);
console.log('\nslowest tenth against the middle frames (ms per frame: slow, middle):');
for (const k of [...slow.keys()].sort((a, b) => (slow.get(b) - (middle.get(b) || 0)) - (slow.get(a) - (middle.get(a) || 0)))
                                   .slice(0, 40))
  console.log(`${slow.get(k).toFixed(2).padStart(8)} ${(middle.get(k) || 0).toFixed(2).padStart(8)}  ${cut(k)}`);

// The call tree under the focus, in ms per frame.
const tree = { ms: 0, kids: new Map() };
for (let k = 0; k < profile.samples.length; ++k) {
  const s = stackOf(profile.samples[k]);
  const at = s.findIndex((name) => name.startsWith(focus));
  if (at < 0) continue;
  let node = tree;
  for (let i = at; i >= 0 && at - i < 4; --i) {
    if (!node.kids.has(s[i])) node.kids.set(s[i], { ms: 0, kids: new Map() });
    node = node.kids.get(s[i]);
    node.ms += profile.timeDeltas[k] / 1000 / n;
  }
}
console.log(`\ncall tree under ${focus} (ms per frame, over 0.1):`);
const show = (node, depth) => {
  for (const [k, v] of [...node.kids].sort((a, b) => b[1].ms - a[1].ms)) {
    if (v.ms < 0.1) continue;
    console.log(`${'  '.repeat(depth)}${v.ms.toFixed(2).padStart(7)}  ${cut(k)}`);
    show(v, depth + 1);
  }
};
show(tree, 0);
