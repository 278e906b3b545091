// A child's path in a real browser, by touch: the course starts, lesson 1
// opens, game 1 is played wrong (a fail) and right (a cheer), on to game 2,
// back to the lesson's menu and back to the lesson browser; then with the
// network off the page is loaded again and lesson 1 opens once more from
// what the service worker kept.
//
// Where to touch comes from the native program: the same path run by
// `tally --headless` dumps every target before it is touched, so the test
// holds no coordinates. The debug log, which the page writes to its console,
// shows that each step happened and that nothing failed to load; the menu and the browser are checked against
// the native render of the same moment (the pictures test's limits).
//
//   node child_path.mjs TALLY CONTENT OUT
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { serviceWorkerReady } from './lib/automation.mjs';
import { launch } from './lib/browser.mjs';
import { startNginx } from './lib/nginx.mjs';
import { webBuildDir } from './lib/paths.mjs';
import { requireWebSetup } from './lib/skip.mjs';
import { comparePictures, dataUrlOf, bufferOf } from './lib/pixels.mjs';
import { limits } from './lib/limits.mjs';
import { stageToPage } from './lib/stage.mjs';

const pairs = [[0, 9], [1, 16], [2, 10], [3, 17], [4, 11], [5, 13], [6, 14], [7, 12], [8, 15]];
const openLesson1 = [
  { wait: 2600 },
  { tap: 'btnPage0' },
  { tap: 'btn0', expect: /lession1\/caidan\.tmod/, says: 'lesson 1 opens' },
];
const wrongInGame1 = [
  { tap: '**/a3', expect: /lession1\/game1\.tmod/, says: 'game 1 opens' },
  { tap: '**/host/btn0' },
  { tap: '**/host/btn10' },
  { tap: '**/host/btnCheck', expect: /Swfs\/cuo\d+\.tmod/, says: 'a wrong link fails' },
];
const path = [
  ...openLesson1,
  ...wrongInGame1,
  { wait: 2500 },
  { tap: '**/host/btnRestart' },
  ...pairs.flatMap(([a, b]) => [{ tap: `**/host/btn${a}` }, { tap: `**/host/btn${b}` }]),
  { tap: '**/host/btnCheck', expect: /Swfs\/dui\d+\.tmod/, says: 'every pair cheers' },
  { wait: 2500 },
  { tap: '**/host/btnNext', expect: /lession1\/game2\.tmod/, says: 'game 2 opens' },
  { tap: '**/host/btnReturn', shot: 'menu', says: "the lesson's menu is back" },
  { tap: '**/btnBack', shot: 'browser', says: 'the lesson browser is back' },
];
const settle = 2500;

requireWebSetup('web_child_path');
const [tally, content, out] = process.argv.slice(2).map((a) => resolve(a));
rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });

// The native run: every target's place, and the screens to compare with.
function nativeRun(steps, name) {
  const lines = [];
  for (const step of steps) {
    if (step.wait) lines.push(`wait ${step.wait}`);
    if (step.tap) lines.push(`dump @${step.tap}`, `click @${step.tap}`, 'wait 150');
    if (step.shot) lines.push(`wait ${settle}`, `screenshot ${step.shot}.png`, `echo texts ${step.shot}`, 'texts');
  }
  const dir = mkdtempSync(join(tmpdir(), `tally-path-${name}-`));
  const output = execFileSync(tally, ['--headless', '--seed', '1', '--content', content, '--script', '-', 'start.tmod'], {
    cwd: dir,
    input: lines.join('\n') + '\n',
    encoding: 'utf8',
  });
  const places = output
    .split('\n')
    .filter((l) => l.startsWith('dump '))
    .map((l) => {
      const { bounds } = JSON.parse(l.slice(l.indexOf('{')));
      return { x: bounds.x + bounds.width / 2, y: bounds.y + bounds.height / 2 };
    });
  // The text fields on each shot, where the box limit does not hold (pictures.mjs).
  const texts = {};
  let shot = null;
  for (const l of output.split('\n')) {
    if (l.startsWith('echo texts ')) texts[(shot = l.slice('echo texts '.length))] = [];
    else if (l.startsWith('text ') && shot) {
      const [x, y, width, height] = l.split(' ').slice(1).map(Number);
      texts[shot].push({ x, y, width, height });
    } else if (!l.startsWith('text ')) shot = null;
  }
  let k = 0;
  return { dir, texts, steps: steps.map((s) => (s.tap ? { ...s, at: places[k++] } : s)) };
}

const server = await startNginx(webBuildDir);
const browser = await launch({ hasTouch: true });
const page = await browser.context.newPage();
const log = [];
page.on('console', (m) => log.push(m.text()));
page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
const failures = [];

async function shown(pattern, since, timeout = 5000) {
  for (const end = Date.now() + timeout; Date.now() < end; await page.waitForTimeout(50)) {
    if (log.slice(since).some((l) => pattern.test(l))) return true;
  }
  return false;
}

async function walk(name, { steps, dir: nativeDir, texts }) {
  for (const step of steps) {
    if (step.wait) await page.waitForTimeout(step.wait);
    if (!step.tap) continue;
    const since = log.length;
    const { x, y } = await stageToPage(page, step.at);
    await page.touchscreen.tap(x, y);
    await page.waitForTimeout(150);
    if (step.expect && !(await shown(step.expect, since))) {
      failures.push(`${name}: ${step.says}: no debug-log line like ${step.expect} after touching @${step.tap}`);
    }
    if (step.shot) {
      await page.waitForTimeout(settle);
      const web = await page.locator('canvas').first().screenshot();
      const native = readFileSync(join(nativeDir, `${step.shot}.png`));
      const r = await comparePictures(page, dataUrlOf(native), dataUrlOf(web), { textBoxes: texts[step.shot] || [] });
      if (r.mean > limits.mean || r.worstBox > limits.box) {
        failures.push(`${name}: ${step.says}: the screen differs from the native one (mean ${r.mean.toFixed(2)}, worst box outside text ${r.worstBox.toFixed(1)})`);
        writeFileSync(join(out, `${name}_${step.shot}.native.png`), native);
        writeFileSync(join(out, `${name}_${step.shot}.web.png`), web);
        writeFileSync(join(out, `${name}_${step.shot}.diff.png`), bufferOf(r.diffUrl));
      }
    }
  }
}

const online = nativeRun(path, 'online');
const offline = nativeRun([...openLesson1, ...wrongInGame1], 'offline');
try {
  await page.goto(server.url);
  await walk('online', online);
  // The service worker must have the page under control before the network
  // goes away.
  await serviceWorkerReady(page);
  await browser.context.setOffline(true);
  await page.reload();
  await walk('offline', offline);
} catch (e) {
  failures.push(`the path broke off: ${e.message}`);
}
// Whatever went wrong on the way: a file the page could not fetch (online
// or from the service worker's copy), a module shown in a stand-in's place.
const trouble = [...new Set(log.filter((l) => /cannot fetch|cannot be shown|page error/.test(l)))];
if (trouble.length) failures.push(`the page's debug log: ${trouble.slice(0, 5).join('; ')}${trouble.length > 5 ? ' …' : ''}`);
writeFileSync(join(out, 'console.txt'), log.join('\n') + '\n');
await browser.close();
await server.stop();
rmSync(online.dir, { recursive: true, force: true });
rmSync(offline.dir, { recursive: true, force: true });
for (const f of failures) console.log(`FAIL: ${f}`);
console.log(failures.length ? `web child path: failed (the page's console in ${out}/console.txt)` : 'web child path: ok');
process.exit(failures.length ? 1 : 0);
