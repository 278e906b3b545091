// Figures of the web build in Debian's chromium, served by nginx with the
// committed site rules on loopback, RUNS runs each, median [min-max]:
//   download     bytes on the wire (gzip where nginx compresses) for the
//                program (the page, its scripts and the WebAssembly) and the
//                font on the first visit; lesson 1: its modules and every
//                file of its folder as nginx sends them, and what the page
//                fetches in the first 4 s of its menu (Volume6/ content);
//   first frame  navigation start to the page's "tally-first-frame" mark
//                (set after its first frame is drawn), else to the end of the
//                first animation-frame callback that drew on a canvas, cold (a fresh profile) and warm (the same page
//                loaded again: HTTP cache and service worker);
//   drag frame   main-thread time (performance.now around each animation-
//                frame callback) of the frames that drew while a tile of
//                ACTIVITY is dragged at 1920x1080;
//   memory       the page's renderer process (PSS, from /proc) and the
//                JavaScript heap with the WebAssembly memory, in the
//                activity after the drag.
//
//   node bench/web/measure.mjs        (after scripts/web and scripts/build)
// Settings (environment): RUNS=5 ACTIVITY=Volume6/lession1/game2.tmod
//   TILE="139 559" (stage point of the dragged tile, as bench/host/) MOVES=120
import { readdirSync, readFileSync, statSync, existsSync } from 'node:fs';
import { join, relative } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serviceWorkerReady } from '../../tests/web/lib/automation.mjs';
import { launch } from '../../tests/web/lib/browser.mjs';
import { startNginx } from '../../tests/web/lib/nginx.mjs';
import { webBuildDir } from '../../tests/web/lib/paths.mjs';
import { stageToPage } from '../../tests/web/lib/stage.mjs';

const runs = Number(process.env.RUNS || 5);
const activity = process.env.ACTIVITY || 'Volume6/lession1/game2.tmod';
const [tileX, tileY] = (process.env.TILE || '139 559').split(' ').map(Number);
const moves = Number(process.env.MOVES || 120);
if (!existsSync(join(webBuildDir, 'index.html'))) {
  console.error(`no web build in ${webBuildDir}: scripts/web first`);
  process.exit(1);
}

// Times every animation-frame callback and counts the canvas drawing calls
// made in it; the first callback that drew the stage is the first frame.
const instrument = () => {
  const frames = (window.__frames = []);
  let drawing = 0;
  for (const name of ['fill', 'stroke', 'fillText', 'drawImage', 'putImageData']) {
    const original = CanvasRenderingContext2D.prototype[name];
    CanvasRenderingContext2D.prototype[name] = function (...args) {
      drawing++;
      return original.apply(this, args);
    };
  }
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) =>
    raf((t) => {
      const before = drawing, start = performance.now();
      try {
        callback(t);
      } finally {
        const end = performance.now();
        if (drawing > before) {
          frames.push({ end, ms: end - start });
          if (window.__firstFrame === undefined) window.__firstFrame = end;
        }
      }
    });
};

const stats = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return { median: v[Math.floor(v.length / 2)], min: v[0], max: v[v.length - 1], p95: v[Math.floor(v.length * 0.95)] };
};
const show = (s, unit, digits = 0) =>
  `${s.median.toFixed(digits)} [${s.min.toFixed(digits)}–${s.max.toFixed(digits)}] ${unit}`;

// Bytes as nginx sends them, from the site rules' list of compressed types.
const compressed = /\.(html|js|wasm|json|webmanifest|tmod|css|svg)$/;
function onTheWire(file) {
  const body = readFileSync(file);
  return compressed.test(file) && body.length >= 512 ? gzipSync(body, { level: 6 }).length : body.length;
}
function walk(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? walk(join(dir, e.name)) : [join(dir, e.name)],
  );
}

let renderers = 0;
const server = await startNginx(webBuildDir);

// The first visit: what goes over the wire, and the cold and warm first frame.
const sizes = { program: 0, font: 0, other: 0 };
const cold = [], warm = [];
for (let run = 0; run < runs; run++) {
  const browser = await launch({ viewport: { width: 1920, height: 1080 } });
  await browser.context.addInitScript(instrument);
  const page = await browser.context.newPage();
  const responses = [];
  page.on('requestfinished', (r) => responses.push(r));
  for (const [list, label] of [[cold, 'cold'], [warm, 'warm']]) {
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.__firstFrame !== undefined, null, { timeout: 30000 });
    // performance.now() counts from the navigation's start. The page's own
    // mark of its first frame where it sets one, else the first drawing
    // frame seen.
    list.push(
      await page.evaluate(() => {
        const mark = performance.getEntriesByName('tally-first-frame')[0];
        return mark ? mark.startTime : window.__firstFrame;
      }),
    );
    if (label === 'cold' && run === 0) {
      // Let the service worker finish keeping the course before measuring.
      await serviceWorkerReady(page);
      for (const r of responses) {
        const { responseBodySize, responseHeadersSize } = await r.sizes();
        const path = new URL(r.url()).pathname;
        const key = /\.(html|js|wasm)$/.test(path) || path === '/' ? 'program' : /\.woff2$/.test(path) ? 'font' : 'other';
        sizes[key] += responseBodySize + responseHeadersSize;
      }
    }
  }
  await browser.close();
}

// Lesson 1 as nginx sends it: its modules, and every file of its folder
// (the sounds too, which the page fetches only when they play).
const lessonDir = join(walk(webBuildDir).find((f) => /lession1\/caidan\.tmod$/.test(f)), '..');
let lessonModules = 0, lessonAll = 0;
for (const f of walk(lessonDir)) {
  lessonAll += onTheWire(f);
  if (f.endsWith('.tmod')) lessonModules += onTheWire(f);
}
// What the page fetches when lesson 1's menu is opened by itself, in its
// first 4 s (the menu, its introduction, the prefetched modules).
let lessonOpened = 0;
{
  const browser = await launch();
  const page = await browser.context.newPage();
  const finished = [];
  page.on('requestfinished', (r) => finished.push(r));
  await page.goto(`${server.url}index.html?module=Volume6/lession1/caidan.tmod`);
  await page.waitForTimeout(4000);
  for (const r of finished) {
    if (!new URL(r.url()).pathname.startsWith('/content/Volume6/')) continue;
    const { responseBodySize, responseHeadersSize } = await r.sizes();
    lessonOpened += responseBodySize + responseHeadersSize;
  }
  await browser.close();
}

// The drag at 1920x1080, and memory in the activity.
const drag = [], rss = [], heap = [];
for (let run = 0; run < runs; run++) {
  const browser = await launch({ viewport: { width: 1920, height: 1080 } });
  await browser.context.addInitScript(instrument);
  const page = await browser.context.newPage();
  await page.goto(`${server.url}index.html?module=${activity}`);
  await page.waitForFunction(() => window.__firstFrame !== undefined, null, { timeout: 30000 });
  await page.waitForTimeout(1500);
  const at = async (x, y) => {
    const p = await stageToPage(page, { x, y });
    return [p.x, p.y];
  };
  await page.mouse.move(...(await at(tileX, tileY)));
  await page.mouse.down();
  const since = await page.evaluate(() => performance.now());
  for (let i = 0; i < moves; i++) {
    const dx = 300 * Math.sin((i / moves) * Math.PI * 4);
    await page.mouse.move(...(await at(tileX + 200 + dx, tileY - 150)));
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  }
  await page.mouse.up();
  const frames = await page.evaluate((t) => window.__frames.filter((f) => f.end > t).map((f) => f.ms), since);
  drag.push(...frames);
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const m = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((x) => [x.name, x.value]));
  const wasm = await page.evaluate(() => {
    let bytes = 0;
    for (const v of Object.values(window)) {
      if (v && v.HEAP8 instanceof Int8Array) bytes = Math.max(bytes, v.HEAP8.buffer.byteLength);
    }
    if (window.HEAP8 instanceof Int8Array) bytes = Math.max(bytes, window.HEAP8.buffer.byteLength);
    return bytes;
  });
  heap.push((m.JSHeapTotalSize || 0) / 1e6 + wasm / 1e6);
  rss.push(rendererRss(browser.profile));
  await browser.close();
}
await server.stop();

// The page's renderer process in the browser that runs on PROFILE: the
// largest renderer's PSS in MB (the others hold the blank first tab and
// chromium's spare renderer).
function rendererRss(profile) {
  const procs = readdirSync('/proc').filter((p) => /^\d+$/.test(p));
  const info = new Map();
  for (const pid of procs) {
    try {
      const cmd = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      const ppid = Number(readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
      info.set(Number(pid), { cmd, ppid });
    } catch {}
  }
  const root = [...info].find(([, p]) => p.cmd.includes(profile) && !p.cmd.includes('--type='));
  if (!root) return NaN;
  const inTree = (pid) => {
    for (let p = pid; p && info.has(p); p = info.get(p).ppid) if (p === root[0]) return true;
    return false;
  };
  // PSS: shared pages (the zygote's, the libraries') counted by share.
  let kb = 0, count = 0;
  for (const [pid, p] of info) {
    if (!inTree(pid) || !p.cmd.includes('--type=renderer')) continue;
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    const pss = Number((rollup.match(/^Pss:\s+(\d+)/m) || [0, 0])[1]);
    kb = Math.max(kb, pss);
    count++;
  }
  renderers = count;
  return kb / 1024;
}

const kb = (b) => `${(b / 1024).toFixed(0)} KB`;
console.log(`runs: ${runs}, activity ${activity}, ${moves} pointer moves`);
console.log(`download, program (page, scripts, WebAssembly), gzip: ${kb(sizes.program)}`);
console.log(`download, font: ${kb(sizes.font)}; the rest of the first visit: ${kb(sizes.other)}`);
console.log(`download, lesson 1: its modules ${kb(lessonModules)}, every file of its folder ${kb(lessonAll)} (as nginx sends them); fetched in the first 4 s of its menu: ${kb(lessonOpened)}`);
console.log(`first frame, cold: ${show(stats(cold), 'ms')}`);
console.log(`first frame, warm: ${show(stats(warm), 'ms')}`);
const d = stats(drag);
console.log(`drag frame main-thread time at 1920x1080: median ${d.median.toFixed(2)} ms, 95th percentile ${d.p95.toFixed(2)} ms, max ${d.max.toFixed(2)} ms (${drag.length} drawn frames)`);
console.log(`memory in the activity: the page's renderer PSS ${show(stats(rss), 'MB', 1)} (the largest of ${renderers} renderers), JS heap + WebAssembly memory ${show(stats(heap), 'MB', 1)}`);
