// A round's work per frame in the page, for people (never asserted):
//   node bench/web_frame.mjs [--runs N] [--frames F] [--throttle R] WWW [OTHER_WWW]
// loads the page as a phone (seed 7, the autoplayer pressing Play), and from
// Play on, with each frame one 60 Hz frame of game time, lets 60 frames go
// by and records Chrome's trace over the next F (default 300): the same
// stretch of the same round every run, whatever the machine's speed. It
// prints two figures for each run:
//   - the page's own: wall time of the game's frame work (what the browser
//     test prints), mean and 95th percentile;
//   - the CPU time of each animation frame (the trace's thread time of the
//     frame callback), mean, median and 95th percentile.
// Wall time counts every moment the page's thread was not running because
// other programs were; on a shared, busy machine that swamps the game's own
// costs. Thread time leaves it out, so it compares builds on a loaded
// machine far more steadily (CPU throttling inflates it too, so compare
// throttled with throttled). With two folders (this build and another, say
// main's) each run loads both at the same time, so that both see the same
// load, and the ratios of the medians come last. --throttle R slows the CPU
// R times (default 1: none).
// Needs playwright-core in tests/web (scripts/setup --web) and a chromium on PATH.
import path from 'node:path';
import { checkBuilds, openRound } from './phone-page.mjs';

const args = process.argv.slice(2);
let runs = 4, frames = 300, throttle = 1;
const dirs = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else if (args[i] === '--frames') frames = Number(args[++i]);
  else if (args[i] === '--throttle') throttle = Number(args[++i]);
  else dirs.push(path.resolve(args[i]));
}
const chromiumPath = checkBuilds(dirs, dirs.length > 0 && dirs.length <= 2 && runs > 0 && frames > 0 && throttle >= 1,
                                 'node bench/web_frame.mjs [--runs N] [--frames F] [--throttle R] WWW [OTHER_WWW]');

const sorted = (a) => [...a].sort((x, y) => x - y);
const at = (s, f) => s[Math.min(s.length - 1, Math.floor(s.length * f))];
const mean = (a) => a.reduce((x, y) => x + y, 0) / a.length;
const median = (a) => at(sorted(a), 0.5);

async function run(dir) {
  const { browser, phone, page: p, query: q, close } = await openRound(dir, chromiumPath);
  try {
    await q('frames:steady');
    const cdp = await phone.newCDPSession(p);
    if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    const framesPast = (k) => p.waitForFunction(
        (n) => JSON.parse(window.Module.ccall('isle_query', 'string', ['string'], ['frames'])).count >= n, k,
        { timeout: 600000, polling: 100 });
    await framesPast(60);  // past the round's first frames, which build the island
    await q('frames:clear');
    await browser.startTracing(p, { categories: ['devtools.timeline'] });
    await framesPast(frames);
    const trace = JSON.parse((await browser.stopTracing()).toString());
    const page = await q('frames');
    const cpu = sorted(trace.traceEvents.filter((e) => e.name === 'FireAnimationFrame' && e.ph === 'X' && e.tdur >= 0)
                                        .sort((a, b) => a.ts - b.ts).slice(0, frames).map((e) => e.tdur / 1000));
    if (cpu.length === 0) throw new Error('the trace holds no animation frames');
    return { wallMean: page.meanMs, wallP95: page.p95Ms, frames: page.count,
             cpuMean: mean(cpu), cpuMedian: at(cpu, 0.5), cpuP95: at(cpu, 0.95) };
  } finally {
    await close();
  }
}

const results = dirs.map(() => []);
for (let i = 0; i < runs; ++i) {
  const rs = await Promise.all(dirs.map((dir) => run(dir)));
  for (let d = 0; d < dirs.length; ++d) {
    const r = rs[d];
    results[d].push(r);
    console.log(`${dirs.length > 1 ? 'AB'[d] + ' ' : ''}run ${i + 1}: ${r.frames} frames; page wall mean ${r.wallMean.toFixed(1)} ms, ` +
                `p95 ${r.wallP95.toFixed(1)} ms; frame CPU mean ${r.cpuMean.toFixed(2)} ms, median ` +
                `${r.cpuMedian.toFixed(2)} ms, p95 ${r.cpuP95.toFixed(2)} ms`);
  }
}
const summary = (rs) => ({ cpuMean: median(rs.map((r) => r.cpuMean)), cpuP95: median(rs.map((r) => r.cpuP95)),
                           wallMean: median(rs.map((r) => r.wallMean)), wallP95: median(rs.map((r) => r.wallP95)) });
const s = results.map(summary);
for (let d = 0; d < dirs.length; ++d)
  console.log(`${dirs.length > 1 ? 'AB'[d] + ' ' : ''}${dirs[d]}: medians of the runs: frame CPU mean ${s[d].cpuMean.toFixed(2)} ms, ` +
              `p95 ${s[d].cpuP95.toFixed(2)} ms; page wall mean ${s[d].wallMean.toFixed(1)} ms, p95 ${s[d].wallP95.toFixed(1)} ms`);
if (dirs.length === 2)
  console.log(`A / B: frame CPU mean ${(s[0].cpuMean / s[1].cpuMean).toFixed(3)}, p95 ${(s[0].cpuP95 / s[1].cpuP95).toFixed(3)}; ` +
              `page wall mean ${(s[0].wallMean / s[1].wallMean).toFixed(3)}, p95 ${(s[0].wallP95 / s[1].wallP95).toFixed(3)}`);
