// Debian's chromium, headless, driven by playwright-core: a fresh profile,
// nothing fetched in the background, no sandbox only when run as root
// (chromium refuses to start its sandbox as root).
import { mkdtempSync, rmSync, accessSync, constants } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

// The chromium on PATH, or null.
export function chromiumPath() {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    const candidate = join(dir || '.', 'chromium');
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {}
  }
  return null;
}

// playwright-core adds --headless itself (headless: true).
const flags = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// Resolves to { browser, close() }: a persistent context on a fresh
// user-data folder (chromium's --user-data-dir), removed on close.
export async function launch({ viewport = { width: 1024, height: 768 }, hasTouch = false } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'tally-chromium-'));
  const root = Boolean(process.getuid && process.getuid() === 0);
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    // playwright-core passes --no-sandbox unless the sandbox is asked for.
    chromiumSandbox: !root,
    args: flags,
    viewport,
    hasTouch,
    deviceScaleFactor: 1,
    serviceWorkers: 'allow',
  });
  return {
    context,
    profile,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
