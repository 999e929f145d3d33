// The document the Layers and Pixels panels read from the plug-in's tree of
// the sample files (make_fixtures) and the file's bytes.
import assert from 'node:assert/strict';
import path from 'node:path';
import test from 'node:test';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import { findDocument, kindOf, layerRows } from '../../host/views/page/layers.js';
import { imageOf } from '../../host/views/page/pixels.js';
import { translator } from '../../host/views/page/texts.js';
import { flattenTree } from '../../host/views/page/tree.js';
import { has, program, samples, sourceOf } from './support.mjs';

const ready = has('zudhost') && has('make_fixtures') && has('ZUD_KX3.zud') && has('page_fixtures');

test('the sample document: its header, its layer and the layer\'s pixels', { skip: !ready && 'no zudhost in the build' }, async () => {
  const source = sourceOf(path.join(samples(), 'sample.psd'));
  const items = flattenTree(source.doc);
  const doc = findDocument(items, source);
  assert.equal(doc.ok, true);
  assert.deepEqual([doc.version, doc.channels, doc.width, doc.height, doc.depth, doc.mode], [1, 3, 8, 4, 8, 3]);
  assert.equal(doc.layers.length, 1);
  const layer = doc.layers[0];
  assert.deepEqual([layer.name, layer.kind, layer.hidden, layer.index], ['Layer 1', 'pixel', false, 1]);
  assert.deepEqual(layer.rect, { top: 0, left: 0, bottom: 4, right: 8 });
  assert.deepEqual(layer.channels.map((c) => c.id), [-1, 0, 1, 2]);
  assert.ok(doc.composite > 0);
  const image = imageOf(doc, items, source, layer.id, translator({}));
  const r = await image.run();
  assert.deepEqual([r.width, r.height, ...r.rgba.subarray(0, 4)], [8, 4, 64, 128, 192, 0]);
});

test('a tree that is no document gives no layers', { skip: !ready && 'no zudhost in the build' }, () => {
  const source = sourceOf(path.join(samples(), 'sample.aco'));
  const doc = findDocument(flattenTree(source.doc), source);
  assert.deepEqual([doc.ok, doc.layers.length], [false, 0]);
});

test('a layer\'s kind from its section divider and its blocks', () => {
  const cases = [
    [{ section: 1, blocks: { TySh: 1 } }, 'group'], [{ section: 2, blocks: {} }, 'group'], [{ section: 3, blocks: {} }, 'end of group'],
    [{ section: 0, blocks: { TySh: 1 } }, 'text'], [{ section: 0, blocks: { PlLd: 1 } }, 'smart object'],
    [{ section: 0, blocks: { vscg: 1, vsms: 1, vstk: 1 } }, 'shape'], [{ section: 0, blocks: { vscg: 1, TySh: 1 } }, 'text'],
    [{ section: 0, blocks: { levl: 1 } }, 'adjustment'], [{ section: 0, blocks: { SoCo: 1 } }, 'adjustment'],
    [{ section: 0, blocks: { luni: 1 } }, 'pixel'],
  ];
  for (const [layer, want] of cases) assert.equal(kindOf(layer), want, JSON.stringify(layer));
});

// Nested groups: the dividers inside a group are blocks the plug-in leaves
// undissected ("lsdk"), whose type is the first 4 bytes of their data.
const rowsOf = (doc) => [...layerRows(doc, (k) => k).join('').matchAll(/padding-left:(\d+)px.*?class="lname">(?:▾ )?([^<]*)<\/span><span class="kind">([^<]*)/g)]
  .map((m) => m[2] + ' ' + m[3] + ' @' + m[1]);

test('a group in a group: its undissected dividers open and close it', { skip: !has('truth_fixtures') && 'no truth_fixtures in the build' }, () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zudpagenested-'));
  execFileSync(program('truth_fixtures'), [dir]);
  const source = sourceOf(path.join(dir, 'nested.psd'));
  const doc = findDocument(flattenTree(source.doc), source);
  assert.deepEqual(doc.layers.map((l) => l.kind), ['end of group', 'end of group', 'pixel', 'group', 'group']);
  assert.deepEqual(rowsOf(doc), ['Outer layerGroup @8', 'Inner layerGroup @22', 'Leaf layerPixel @36']);
  // A name the panel cuts short shows whole on hover.
  assert.match(layerRows(doc, (k) => k)[2], /<span title="Leaf" class="lname">Leaf</);
});

const corpus = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../../shared/corpus');
const nested = path.join(corpus, 'psd-agpsd-nested-src.psd');
test('a real document of ten nested groups', { skip: (!ready || !fs.existsSync(nested)) && 'no zudhost or no corpus' }, () => {
  const source = sourceOf(nested);
  const doc = findDocument(flattenTree(source.doc), source);
  assert.equal(doc.layers.filter((l) => l.kind === 'end of group').length, 10);
  const rows = rowsOf(doc);
  assert.deepEqual(rows.slice(0, 3), ['Folder1 layerGroup @8', 'Folder2 layerGroup @22', 'Folder3 layerGroup @36']);
  assert.deepEqual(rows.slice(-3), ['Folder10 layerGroup @134', 'Layer10 (#00) layerPixel @148', 'Layer1 (#ff) layerPixel @8']);
});
