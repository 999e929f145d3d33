// zudhost's texts on the page, and the decoding of the file's text.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';
import { esc, pascalString, printable, translator, unicodeString, utf16Units } from '../../host/views/page/texts.js';
import { pageFixtures, has } from './support.mjs';

test('a text fills its places, and an unknown name stands for itself', () => {
  const tr = translator({ showMore: 'show {0} more of {1}', plain: 'Layers' });
  assert.equal(tr('showMore', 400, 1200), 'show 400 more of 1200');
  assert.equal(tr('plain'), 'Layers');
  assert.equal(tr('missing'), 'missing');
  assert.equal(esc('<b a="1">&</b>'), '&lt;b a=&quot;1&quot;&gt;&amp;&lt;/b&gt;');
});

test('a Unicode string: its count, its units, trailing zeros dropped, never past its bytes', () => {
  const cases = [
    [[0, 0, 0, 2, 0, 0x41, 0, 0xE4], 'Aä'],
    [[0, 0, 0, 2, 0xD8, 0x3D, 0xDE, 0], '😀'],
    [[0, 0, 0, 3, 0, 0x41, 0, 0, 0, 0], 'A'],
    [[0, 0, 0, 9, 0x65, 0xE5, 0x67, 0x2C], '日本'],
    [[0xFF, 0xFF, 0xFF, 0xFF, 0, 0x42], 'B'],
    [[0, 0, 0, 0], ''],
  ];
  for (const [bytes, want] of cases) assert.equal(unicodeString(Uint8Array.from(bytes)), want, JSON.stringify(bytes));
  assert.equal(unicodeString(Uint8Array.from([0, 0, 1])), null);
  assert.equal(unicodeString(null), null);
});

test('a Pascal string as Windows-1252; the inspector\'s ASCII and UTF-16 units', () => {
  assert.equal(pascalString(Uint8Array.from([4, 0x61, 0xE4, 0x80, 0x9F, 0x7A])), 'aä€Ÿ');
  assert.equal(pascalString(Uint8Array.from([9, 0x61])), 'a', 'a length past the bytes');
  assert.equal(pascalString(null), '');
  assert.equal(printable(Uint8Array.from([0x38, 0x42, 0x00, 0x7F, 0x7E])), '8B..~');
  assert.equal(utf16Units(Uint8Array.from([0, 0x41, 0xD8, 0x3D, 0, 0x0A, 0x30, 0x42, 0x99])), 'A..あ');
});

// Every text the page asks for by name is a row of the host text table.
test('every text the page names is in the host text table', { skip: !has('page_fixtures') && 'no page_fixtures in the build' }, () => {
  const { texts } = pageFixtures();
  const dir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../host/views/page');
  const named = new Set();
  for (const file of fs.readdirSync(dir)) {
    const text = fs.readFileSync(path.join(dir, file), 'utf8');
    if (file.endsWith('.js')) for (const m of text.matchAll(/\btr\('([A-Za-z0-9]+)'/g)) named.add(m[1]);
    if (file.endsWith('.html')) for (const m of text.matchAll(/data-(?:text|placeholder|label|title|alt)="([A-Za-z0-9]+)"/g)) named.add(m[1]);
  }
  // Names looked up through a table of the module's own.
  for (const file of ['layers.js', 'inspector.js', 'tree_view.js']) {
    const text = fs.readFileSync(path.join(dir, file), 'utf8');
    for (const m of text.matchAll(/(?:Text|rowNames|kind) = \{([^}]*)\}/g)) for (const v of m[1].matchAll(/'([a-z][A-Za-z0-9]+)'/g)) if (/[A-Z]/.test(v[1])) named.add(v[1]);
  }
  assert.ok(named.size > 60, 'the names are found: ' + named.size);
  const missing = [...named].filter((n) => !(n in texts));
  assert.deepEqual(missing, []);
});
