// The committed nginx rules (packaging/web/tally.nginx.conf) and the family's
// server (scripts/serve) on a small folder of their own: the types the
// browser needs, compression where it pays and only there, and answers that
// are checked again before a kept copy is used (304 on a second ask).
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { request } from 'node:http';
import { startNginx } from './lib/nginx.mjs';
import { sourceDir } from './lib/paths.mjs';

const folder = mkdtempSync(join(tmpdir(), 'tally-site-'));
const text = 'Tally '.repeat(2000);
const files = {
  'index.html': `<!doctype html><title>${text}</title>`,
  'tally.js': `// ${text}`,
  'tally.wasm': Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]), Buffer.alloc(4000)]),
  'manifest.webmanifest': `{"name": "${text.slice(0, 900)}"}`,
  'content/start.tmod': Buffer.alloc(4000, 7),
  'content/Sounds/a.mp3': Buffer.alloc(4000, 1),
  'font.woff2': Buffer.alloc(4000, 2),
};
for (const [name, body] of Object.entries(files)) {
  const path = join(folder, name);
  mkdirSync(join(path, '..'), { recursive: true });
  writeFileSync(path, body);
}

// A raw GET (no automatic decompression): status, headers.
function get(url, headers = {}) {
  return new Promise((done, fail) => {
    const req = request(url, { headers }, (res) => {
      res.resume();
      res.on('end', () => done({ status: res.statusCode, headers: res.headers }));
    });
    req.on('error', fail);
    req.end();
  });
}

const failures = [];
const check = (what, ok) => ok || failures.push(what);

// Each row: file, type, compressed by nginx.
const rows = [
  ['index.html', 'text/html', true],
  ['tally.js', 'application/javascript', true],
  ['tally.wasm', 'application/wasm', true],
  ['manifest.webmanifest', 'application/manifest+json', true],
  ['content/start.tmod', 'application/octet-stream', true],
  ['content/Sounds/a.mp3', 'audio/mpeg', false],
  ['font.woff2', 'font/woff2', false],
];

const nginx = await startNginx(folder);
for (const [name, type, compressed] of rows) {
  const r = await get(nginx.url + name, { 'Accept-Encoding': 'gzip' });
  check(`nginx ${name}: status ${r.status}`, r.status === 200);
  check(`nginx ${name}: type ${r.headers['content-type']}, not ${type}`, (r.headers['content-type'] || '').startsWith(type));
  check(`nginx ${name}: compressed ${r.headers['content-encoding'] === 'gzip'}, wanted ${compressed}`, (r.headers['content-encoding'] === 'gzip') === compressed);
  check(`nginx ${name}: Cache-Control ${r.headers['cache-control']}`, r.headers['cache-control'] === 'no-cache');
  check(`nginx ${name}: no X-Content-Type-Options nosniff`, r.headers['x-content-type-options'] === 'nosniff');
  const plain = await get(nginx.url + name);
  const again = await get(nginx.url + name, plain.headers.etag ? { 'If-None-Match': plain.headers.etag } : {});
  check(`nginx ${name}: asked again with its ETag, status ${again.status}, not 304`, again.status === 304);
}
check('nginx /: the index page', (await get(nginx.url)).status === 200);
check('nginx: a missing file is 404', (await get(nginx.url + 'no/such.tmod')).status === 404);
await nginx.stop();

// The family's server: the same types and the same revalidation.
const port = await new Promise((done) => {
  const s = createServer().listen(0, '127.0.0.1', () => {
    const p = s.address().port;
    s.close(() => done(p));
  });
});
const serve = spawn(join(sourceDir, 'scripts/serve'), [String(port), folder], { stdio: ['ignore', 'pipe', 'pipe'] });
await new Promise((done) => serve.stdout.once('data', done));
const base = `http://127.0.0.1:${port}/`;
for (const [name, type] of rows.filter(([n]) => !n.endsWith('.tmod'))) {
  const r = await get(base + name);
  check(`serve ${name}: status ${r.status}`, r.status === 200);
  check(`serve ${name}: type ${r.headers['content-type']}, not ${type}`, (r.headers['content-type'] || '').startsWith(type === 'application/javascript' ? 'text/javascript' : type));
  check(`serve ${name}: Cache-Control ${r.headers['cache-control']}`, r.headers['cache-control'] === 'no-cache');
  const again = await get(base + name, { 'If-Modified-Since': r.headers['last-modified'] });
  check(`serve ${name}: asked again, status ${again.status}, not 304`, again.status === 304);
}
serve.kill('SIGINT');
rmSync(folder, { recursive: true, force: true });

for (const f of failures) console.log(`FAIL: ${f}`);
console.log(`web site rules: ${failures.length ? 'failed' : 'ok'}`);
process.exit(failures.length ? 1 : 0);
