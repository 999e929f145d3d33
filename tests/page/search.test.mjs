// The search finds an item by what zudhost names or reads where the plug-in
// does not, as well as by its label, values and offset.
import assert from 'node:assert/strict';
import test from 'node:test';
import { findHits } from '../../host/views/page/search.js';
import { flattenTree } from '../../host/views/page/tree.js';

const doc = {
  tree: { kind: 'root', label: 'a.psd', children: [
    { kind: 'node', label: 'Unkown key', offset: 130, size: 16, hostName: 'Txt2', children: [{ kind: 'end' }] },
    { kind: 'field', label: 'ID', offset: 38, size: 2, parts: [{ type: 'u16', format: 0, value: 1061 }], hostName: 'Caption digest' },
    { kind: 'field', label: 'Unkown data', offset: 768, size: 4, hostValue: '11 colors, transparent index 3' },
    { kind: 'field', label: 'Unicode layer name', offset: 532, size: 32, hostText: 'UnicodeNameäää' },
  ] },
};

test('host names, host values and host texts are found, in any case', () => {
  const items = flattenTree(doc);
  const found = (q) => findHits(items, q).hits.map((id) => items[id].j.label);
  assert.deepEqual(found('txt2'), ['Unkown key']);
  assert.deepEqual(found('Caption DIGEST'), ['ID']);
  assert.deepEqual(found('transparent index 3'), ['Unkown data']);
  assert.deepEqual(found('namEäää'), ['Unicode layer name']);
  assert.deepEqual(found('1061'), ['ID']);
  assert.deepEqual(found('nothing like it'), []);
});
