// What the web tests need before they run. Each test skips (exit code 77,
// one line) only when chromium or Emscripten cannot be had on this machine;
// a missing web build where Emscripten is installed is a failure.
import { existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { chromiumPath } from './browser.mjs';
import { nginxInstalled } from './nginx.mjs';
import { sourceDir, webBuildDir } from './paths.mjs';

export const SKIP = 77;

function emscriptenInstalled() {
  try {
    execFileSync('sh', ['-c', 'command -v emcc'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

export function requireWebSetup(name) {
  if (!chromiumPath()) {
    console.log(`${name}: skipped: chromium is not installed (Debian package chromium)`);
    process.exit(SKIP);
  }
  if (!existsSync(join(webBuildDir, 'index.html'))) {
    if (!emscriptenInstalled()) {
      console.log(`${name}: skipped: Emscripten is not installed (Debian package emscripten), so there is no web build`);
      process.exit(SKIP);
    }
    if (!existsSync(join(sourceDir, 'scripts/web'))) {
      console.log(`${name}: skipped: this tree has no web build (scripts/web)`);
      process.exit(SKIP);
    }
    console.log(`FAIL: ${name}: no web build in ${webBuildDir} (scripts/web makes it)`);
    process.exit(1);
  }
  if (!nginxInstalled()) {
    console.log(`FAIL: ${name}: nginx is not installed (scripts/setup --tests installs it)`);
    process.exit(1);
  }
}
