// What the page's tests share: the build's programs and the fixtures they write.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { embeddedSource } from '../../host/views/page/data.js';

export const buildDir = process.env.ZUD_BUILD_DIR || path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../build');
export const program = (name) => path.join(buildDir, name);
export const has = (name) => fs.existsSync(program(name));

// The channel cases, the page's English texts and the structure labels, as
// page_fixtures writes them.
let fixtures = null;
export function pageFixtures() {
  return fixtures || (fixtures = JSON.parse(execFileSync(program('page_fixtures'), { maxBuffer: 64 << 20 }).toString()));
}

export const fromHex = (hex) => Uint8Array.from((hex.match(/../g) || []).map((h) => parseInt(h, 16)));

// The sample files of make_fixtures, in a folder of their own.
export function samples() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zudpagetest-'));
  execFileSync(program('make_fixtures'), [dir], { stdio: 'ignore' });
  return dir;
}

// A data source as the page has it, of `file`: its tree from zudhost --json,
// all its bytes carried.
export function sourceOf(file, extra = []) {
  const doc = JSON.parse(execFileSync(program('zudhost'), ['--json', ...extra, file]).toString());
  const bytes = fs.readFileSync(file);
  return embeddedSource({ lang: 'en', texts: {}, doc, bytes: { size: bytes.length, ranges: [[0, bytes.toString('base64')]] }, thumbnail: null },
                        pageFixtures().labels);
}
