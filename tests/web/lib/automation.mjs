// The page's automation (docs/web.md): index.html?automation=1 exposes
// window.tally, whose run(script, {module, seed}) gives the text that
// `tally --headless --seed SEED --script - MODULE` prints.
import { cpus } from 'node:os';

// A scenario's module, seed and kiosk option from its
// "# tally: [--seed N] [--kiosk] [MODULE]" line
// (tests/scenarios/run_scenario.sh reads the same line).
export function scenarioArgs(scriptText) {
  const line = scriptText.match(/^# tally: (.*)$/m);
  const words = line ? line[1].trim().split(/\s+/) : [];
  let seed = 0;
  let module = 'examples/example.tmod';
  let kiosk = false;
  for (let i = 0; i < words.length; i++) {
    if (words[i] === '--seed') seed = Number(words[++i]);
    else if (words[i] === '--kiosk') kiosk = true;
    else module = words[i];
  }
  return { module, seed, kiosk };
}


// Opens the automation page in PAGE and waits until it is ready.
export async function openAutomation(page, baseUrl, { timeout = 60000 } = {}) {
  await page.goto(`${baseUrl}index.html?automation=1`);
  await page.waitForFunction(() => window.tally, null, { timeout });
  await page.evaluate(() => window.tally.ready);
}

// Runs SCRIPT on MODULE with SEED; resolves to the output text followed by
// "exit CODE" (the run's window.tally.exitCode), as run_scenario.sh adds it
// to the native output. Screenshots the script takes stay in
// window.tally.screenshots.
export async function run(page, script, { module, seed = 0, kiosk = false }, { timeout = 60000 } = {}) {
  let timer;
  try {
    return await Promise.race([
      page.evaluate(
        async ([s, o]) => (await window.tally.run(s, o)) + `exit ${window.tally.exitCode}\n`,
        [script, { module, seed, kiosk }],
      ),
      new Promise((_, fail) => {
        timer = setTimeout(() => fail(new Error(`no answer in ${timeout / 1000} s`)), timeout);
      }),
    ]);
  } finally {
    clearTimeout(timer);
  }
}

// The PNG data URL of a screenshot a script took, or null.
export async function screenshot(page, name) {
  return await page.evaluate((n) => (window.tally.screenshots || {})[n] || null, name);
}

// Resolves once the page's service worker (if it registered one) is active;
// true when there is one.
export async function serviceWorkerReady(page) {
  return await page.evaluate(async () => {
    if (!navigator.serviceWorker) return false;
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration) return false;
    await navigator.serviceWorker.ready;
    return true;
  });
}

// Runs EACH(page, item) for every item on a few automation pages of one
// browser at once (at most 4, at most one a processor); each page keeps its
// program loaded from one item to the next. A page whose run throws is
// replaced for the items after it; EACH reports its own failures.
export async function onAutomationPages(browser, baseUrl, items, each) {
  const count = Math.max(1, Math.min(4, cpus().length, items.length));
  let next = 0;
  const worker = async () => {
    const page = await browser.context.newPage();
    page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
    await openAutomation(page, baseUrl);
    while (next < items.length) {
      const item = items[next++];
      try {
        await each(page, item);
      } catch (e) {
        await page.close().catch(() => {});
        return worker();
      }
    }
    await page.close();
  };
  await Promise.all(Array.from({ length: count }, worker));
}
