// What the page benchmarks share: checking the builds they are given, and
// opening the page in headless Chromium as a phone (390 x 844 at DPR 3,
// touch) with seed 7 and the autoplayer pressing Play, up to the round's
// start. Needs playwright-core in tests/web (scripts/setup --web) and a
// chromium on PATH.
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { startServer } from '../scripts/serve-web.mjs';
import { findChromium } from '../tests/web/find-chromium.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../tests/web/package.json'));
const { chromium } = require('playwright-core');

// Exits with the usage line when `ok` is false or a folder holds no web
// build, and with a hint when there is no chromium; returns chromium's path.
export function checkBuilds(dirs, ok, usage) {
  if (!ok) {
    console.error(`usage: ${usage}`);
    process.exit(2);
  }
  for (const dir of dirs) {
    if (!existsSync(path.join(dir, 'index.html'))) {
      console.error(`no web build in ${dir}`);
      process.exit(2);
    }
  }
  const chromiumPath = findChromium();
  if (!chromiumPath) {
    console.error('no chromium on PATH: install Debian\'s chromium (scripts/setup --web)');
    process.exit(2);
  }
  return chromiumPath;
}

// Serves `dir`, loads the page as a phone and waits for the round to start.
// `init` runs in the page before its own scripts. The caller calls close().
export async function openRound(dir, chromiumPath, { init } = {}) {
  const server = await startServer({ root: dir, port: 0 });
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--disable-quic', '--disable-default-apps',
           // Extra switches for an experiment, e.g. ISLE_CHROMIUM_ARGS='--js-flags=--no-liftoff'.
           ...(process.env.ISLE_CHROMIUM_ARGS || '').split(' ').filter(Boolean)],
  });
  const close = async () => {
    await browser.close();
    await new Promise((resolve) => server.close(resolve));
  };
  try {
    const phone = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                             isMobile: true, hasTouch: true });
    const page = await phone.newPage();
    if (init) await page.addInitScript(init);
    const query = (what) =>
      page.evaluate((w) => JSON.parse(window.Module.ccall('isle_query', 'string', ['string'], [w])), what);
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html?seed=7&autoplay`);
    await page.waitForFunction(() => typeof window.isleFirstFrameMs === 'number', null, { timeout: 60000 });
    await page.waitForFunction(
        () => JSON.parse(window.Module.ccall('isle_query', 'string', ['string'], ['state'])).state === 'Playing',
        null, { timeout: 20000 });
    return { browser, phone, page, query, close };
  } catch (e) {
    await close();
    throw e;
  }
}
