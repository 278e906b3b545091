// The scenario tests (tests/scenarios/NAME.script) in headless chromium
// through the page's automation, served by nginx with the committed site
// rules: each output must equal NAME.expected, the text the native program
// prints. A scenario listed in exceptions.tsv may differ (the reason is
// printed with its difference); one that now matches is reported so that its
// row can go. Outputs that differ are kept in OUT/NAME.out.
//
//   node scenarios.mjs SCENARIO_DIR OUT [NAME...]
import { readdirSync, readFileSync, mkdirSync, writeFileSync, rmSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from './lib/browser.mjs';
import { startNginx } from './lib/nginx.mjs';
import { webBuildDir } from './lib/paths.mjs';
import { requireWebSetup } from './lib/skip.mjs';
import { scenarioArgs, onAutomationPages, run } from './lib/automation.mjs';
import { firstDifference, readExceptions } from './lib/compare.mjs';

requireWebSetup('web_scenarios');
const [scenarioDir, out, ...only] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
const exceptions = readExceptions(join(here, 'exceptions.tsv'));

const names = readdirSync(scenarioDir)
  .filter((f) => f.endsWith('.script'))
  .map((f) => f.slice(0, -'.script'.length))
  .filter((n) => only.length === 0 || only.includes(n))
  .sort();
rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });

const server = await startNginx(webBuildDir);
const browser = await launch();
const results = [];
await onAutomationPages(browser, server.url, names, async (page, name) => {
  const script = readFileSync(join(scenarioDir, `${name}.script`), 'utf8');
  const expected = readFileSync(join(scenarioDir, `${name}.expected`), 'utf8');
  const result = { name, expected, actual: '(no output)\n' };
  results.push(result);
  try {
    result.actual = await run(page, script, scenarioArgs(script));
  } catch (e) {
    result.actual = `(no output: ${e.message})\n`;
    throw e;
  }
});
await browser.close();
await server.stop();

let passed = 0, failed = 0, excepted = 0;
for (const { name, expected, actual } of results.sort((a, b) => a.name.localeCompare(b.name))) {
  const reason = exceptions.get(name);
  if (actual === expected) {
    passed++;
    if (reason) console.log(`note: ${name} now gives the native output; its row in exceptions.tsv can go`);
    continue;
  }
  writeFileSync(join(out, `${name}.out`), actual);
  if (reason) {
    excepted++;
    console.log(`excepted: ${name} (${reason}): ${firstDifference(expected, actual)}`);
  } else {
    failed++;
    console.log(`FAIL: ${name}: ${firstDifference(expected, actual)}`);
  }
}
console.log(`web scenarios: ${passed} passed, ${failed} failed, ${excepted} excepted (outputs that differ in ${out})`);
process.exit(failed ? 1 : 0);
