// Where the browser for the page's tests and benches is: $ISLEFALL_CHROMIUM,
// or the first of the usual names on PATH; null when there is none.
import { execFileSync } from 'node:child_process';

export function findChromium() {
  if (process.env.ISLEFALL_CHROMIUM) return process.env.ISLEFALL_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // try the next name
    }
  }
  return null;
}
