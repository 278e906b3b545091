// Small helpers for comparing outputs.
import { existsSync, readFileSync } from 'node:fs';

// The first line where two texts differ, both sides shown.
export function firstDifference(expected, actual) {
  const a = expected.split('\n');
  const b = actual.split('\n');
  for (let i = 0; i < Math.max(a.length, b.length); i++) {
    if (a[i] !== b[i]) {
      const show = (s) => (s === undefined ? '(end)' : JSON.stringify(s.length > 300 ? s.slice(0, 300) + '…' : s));
      return `line ${i + 1}: native ${show(a[i])}, browser ${show(b[i])}`;
    }
  }
  return 'the same';
}

// NAME<TAB>REASON rows ('#' starts a comment line) as a Map.
export function readExceptions(path) {
  const rows = new Map();
  if (!existsSync(path)) return rows;
  for (const line of readFileSync(path, 'utf8').split('\n')) {
    if (!line.trim() || line.startsWith('#')) continue;
    const [name, ...reason] = line.split('\t');
    rows.set(name.trim(), reason.join(' ').trim());
  }
  return rows;
}
