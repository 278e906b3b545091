// Where the sources and the builds are, from this file's place in the tree.
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const sourceDir = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
// The web build (scripts/web) and the native build (scripts/build); either
// may be moved by TALLY_WEB_BUILD / TALLY_BUILD.
export const webBuildDir = process.env.TALLY_WEB_BUILD || join(sourceDir, 'build-web');
export const nativeBuildDir = process.env.TALLY_BUILD || join(sourceDir, 'build');
