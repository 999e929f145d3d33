// The page's modules link, and zudhost's page holds what join.cmake was to
// put in: the structure labels of the host's table, every one of them.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import { has, pageFixtures, program, samples } from './support.mjs';

// Every name a module imports must be one the other exports: as ES modules
// they fail to link otherwise; joined into the page it would be undefined.
test('the page module and all it imports load without a document', async () => {
  const page = await import('../../host/views/page/page.js');
  assert.equal(typeof page.start, 'function');
});

test('the page carries the labels of the host\'s table', { skip: !(has('zudhost') && has('page_fixtures')) && 'no zudhost in the build' }, () => {
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zudpagejoin-')), 'page.html');
  execFileSync(program('zudhost'), ['--html', out, path.join(samples(), 'sample.psd')]);
  const html = fs.readFileSync(out, 'utf8');
  const at = html.indexOf('<script id="zud-labels" type="application/json">');
  assert.ok(at > 0);
  const text = html.slice(html.indexOf('>', at) + 1, html.indexOf('</script>', at));
  const { labels } = pageFixtures();
  assert.ok(Object.keys(labels).length > 30);
  assert.deepEqual(JSON.parse(text), labels);
});
