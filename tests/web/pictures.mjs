// The same pictures: every built module's first screen (after its first
// second and a half, as tests/screens/ shoots them) drawn by the browser's
// canvas against the native render. A pair passes when the mean absolute
// difference is at most 2 levels and no 8x8 box differs by more than 40 on
// average. Text is the one documented exception to the box limit: the
// browser rasterizes glyphs itself (unhinted, its own anti-aliasing), so the
// boxes that meet a text field (the script's `texts` lines, padded by a few
// pixels) count in the mean but not in the box limit. Failing pairs are
// saved in OUT as NAME.native.png, NAME.web.png and NAME.diff.png.
//
//   node pictures.mjs TALLY CONTENT NATIVE_SHOTS OUT
//
// NATIVE_SHOTS holds the activity modules' native shots
// (lesson<N>_<kind>_v<V>.png, from tests/screens/); the lesson browser and
// each lesson's menu, which it does not hold, are rendered here natively.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { launch } from './lib/browser.mjs';
import { startNginx } from './lib/nginx.mjs';
import { webBuildDir } from './lib/paths.mjs';
import { requireWebSetup } from './lib/skip.mjs';
import { onAutomationPages, run, screenshot } from './lib/automation.mjs';
import { comparePictures, dataUrlOf, bufferOf } from './lib/pixels.mjs';

import { limits } from './lib/limits.mjs';
const script = 'tick\nwait 1500\nscreenshot shot.png\ntexts\n';
// Text fields' boxes from a run's `texts` lines: "text X Y WIDTH HEIGHT".
const textBoxes = (output) =>
  output
    .split('\n')
    .filter((line) => line.startsWith('text '))
    .map((line) => line.split(' ').slice(1).map(Number))
    .map(([x, y, width, height]) => ({ x, y, width, height }));

requireWebSetup('web_pictures');
const [tally, content, nativeShots, out] = process.argv.slice(2).map((a) => resolve(a));
rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });

// NAME, MODULE and the native PNG for every module of the table.
const rows = [];
for (const file of readdirSync(nativeShots).filter((f) => f.endsWith('.png')).sort()) {
  const m = file.match(/^lesson(\d+)_(\w+?)_v\d+\.png$/);
  if (m) rows.push({ name: file.slice(0, -4), module: `Volume6/lession${m[1]}/${m[2]}.tmod`, native: join(nativeShots, file) });
}
if (rows.length === 0) {
  console.log(`FAIL: no native module shots in ${nativeShots}`);
  process.exit(1);
}
const extra = [{ name: 'start', module: 'start.tmod' }];
for (let lesson = 1; existsSync(join(content, `Volume6/lession${lesson}/caidan.tmod`)); lesson++) {
  extra.push({ name: `lesson${lesson}_caidan`, module: `Volume6/lession${lesson}/caidan.tmod` });
}
const work = mkdtempSync(join(tmpdir(), 'tally-pictures-'));
for (const row of extra) {
  const dir = join(work, row.name);
  mkdirSync(dir);
  execFileSync(tally, ['--headless', '--content', content, '--script', '-', row.module], { cwd: dir, input: script, stdio: ['pipe', 'ignore', 'inherit'] });
  rows.push({ ...row, native: join(dir, 'shot.png') });
}

const server = await startNginx(webBuildDir);
const browser = await launch();
const failures = [];
await onAutomationPages(browser, server.url, rows, async (page, row) => {
  const nativeUrl = dataUrlOf(readFileSync(row.native));
  let webUrl = null, result = null, problem = null, broken = false;
  try {
    const output = await run(page, script, { module: row.module, seed: 0 });
    webUrl = await screenshot(page, 'shot.png');
    if (!webUrl) problem = 'the page stored no screenshot';
    else result = await comparePictures(page, nativeUrl, webUrl, { textBoxes: textBoxes(output) });
  } catch (e) {
    problem = e.message;
    broken = true;
  }
  if (result && result.size !== result.webSize) problem = `the browser's picture is ${result.webSize}, the native one ${result.size}`;
  else if (result && (result.mean > limits.mean || result.worstBox > limits.box)) {
    problem = `mean difference ${result.mean.toFixed(2)}, worst 8x8 box outside text ${result.worstBox.toFixed(1)} at (${result.worstAt?.x}, ${result.worstAt?.y})`;
  }
  if (problem) {
    failures.push(row.name);
    console.log(`FAIL: ${row.name} (${row.module}): ${problem}`);
    writeFileSync(join(out, `${row.name}.native.png`), readFileSync(row.native));
    if (webUrl) writeFileSync(join(out, `${row.name}.web.png`), bufferOf(webUrl));
    if (result) writeFileSync(join(out, `${row.name}.diff.png`), bufferOf(result.diffUrl));
  } else {
    console.log(`ok: ${row.name}: mean ${result.mean.toFixed(2)}, worst box ${result.worstBox.toFixed(1)} outside text, ${result.textWorst.toFixed(1)} on text`);
  }
  if (broken) throw new Error(problem);
});
await browser.close();
await server.stop();
rmSync(work, { recursive: true, force: true });
console.log(`web pictures: ${rows.length - failures.length} passed, ${failures.length} failed (failing pairs in ${out})`);
process.exit(failures.length ? 1 : 0);
