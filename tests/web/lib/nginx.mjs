// Debian's nginx on a loopback port, serving a web build folder with the
// committed site rules (packaging/web/tally.nginx.conf) included as they
// stand. Runs in the foreground as a single process of the caller's user, its
// logs and temporary files in a fresh folder.
import { spawn } from 'node:child_process';
import { mkdtempSync, writeFileSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { sourceDir } from './paths.mjs';

export const siteRules = join(sourceDir, 'packaging/web/tally.nginx.conf');

const nginxBinary = ['/usr/sbin/nginx', '/usr/bin/nginx'].find(existsSync);

export function nginxInstalled() {
  return Boolean(nginxBinary);
}

function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.on('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

function mainConfig(prefix, port, root) {
  return `daemon off;
master_process off;
pid ${prefix}/nginx.pid;
error_log ${prefix}/error.log warn;
events { worker_connections 256; }
http {
  include /etc/nginx/mime.types;
  default_type application/octet-stream;
  sendfile on;
  access_log off;
  client_body_temp_path ${prefix}/client_body;
  proxy_temp_path ${prefix}/proxy;
  fastcgi_temp_path ${prefix}/fastcgi;
  uwsgi_temp_path ${prefix}/uwsgi;
  scgi_temp_path ${prefix}/scgi;
  server {
    listen 127.0.0.1:${port};
    server_name localhost;
    root ${root};
    include ${siteRules};
  }
}
`;
}

async function answers(url) {
  try {
    await fetch(url, { method: 'HEAD' });
    return true;
  } catch {
    return false;
  }
}

// Starts nginx on ROOT; resolves to { url, stop() } once it answers.
export async function startNginx(root) {
  const prefix = mkdtempSync(join(tmpdir(), 'tally-nginx-'));
  const port = await freePort();
  const config = join(prefix, 'nginx.conf');
  writeFileSync(config, mainConfig(prefix, port, resolve(root)));
  const child = spawn(nginxBinary, ['-p', prefix, '-e', join(prefix, 'error.log'), '-c', config], {
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (chunk) => (stderr += chunk));
  let exited = null;
  child.on('exit', (code) => (exited = code));
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100 && exited === null; i++) {
    if (await answers(url)) {
      const stop = () =>
        new Promise((done) => {
          if (exited !== null) return done();
          child.once('exit', () => {
            rmSync(prefix, { recursive: true, force: true });
            done();
          });
          child.kill('SIGQUIT');
        });
      return { url, stop };
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  child.kill('SIGKILL');
  let log = '';
  try {
    log = readFileSync(join(prefix, 'error.log'), 'utf8');
  } catch {}
  rmSync(prefix, { recursive: true, force: true });
  throw new Error(`nginx did not start on port ${port}: ${stderr}${log}`);
}
