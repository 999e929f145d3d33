// The tree written apart (zudhost --page-apart) read as the browser page
// reads it: the same items as the document's nested tree, each item's JSON
// the document's, and only the items asked for read.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import { embeddedSource, fileSource } from '../../host/views/page/data.js';
import { findDocument } from '../../host/views/page/layers.js';
import { findHits } from '../../host/views/page/search.js';
import { flattenTree, pathOf, PIECE, readTables, smallestAt, tableTree } from '../../host/views/page/tree.js';
import { has, pageFixtures, program, samples } from './support.mjs';

const ready = has('zudhost') && has('make_fixtures') && has('ZUD_KX3.zud') && has('page_fixtures');
const skip = !ready && 'no zudhost in the build';
const corpus = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../../shared/corpus');

// What --page-apart writes for `file` ({data, tables, json}), or null when it shows no tree.
function apart(file, extra = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zudapart-'));
  try {
    spawnSync(program('zudhost'), ['--page-apart', dir, ...extra, '--', file], { stdio: 'ignore' });
    if (!fs.existsSync(path.join(dir, 'items.bin'))) return null;
    const read = (name) => fs.readFileSync(path.join(dir, name));
    const bin = read('items.bin');
    return { page: read('page.html').toString(), data: JSON.parse(read('data.json')),
             tables: bin.buffer.slice(bin.byteOffset, bin.byteOffset + bin.length), json: new Uint8Array(read('items.json')) };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
const jsonDoc = (file, extra = []) => JSON.parse(spawnSync(program('zudhost'), ['--json', ...extra, '--', file], { maxBuffer: 1 << 30 }).stdout.toString());
// An item of the nested tree as the tables give its JSON: its children left out.
const withoutChildren = (j) => (j.children ? { ...j, children: [] } : j);

// The items of both forms, the same item by item.
function assertSameTree(apartItems, items, what) {
  assert.equal(apartItems.length, items.length, what + ': the number of items');
  for (const [i, it] of items.entries()) {
    const t = apartItems[i];
    assert.deepEqual([t.parent, t.depth, t.kids, t.label, t.offset, t.size], [it.parent, it.depth, it.kids, it.label, it.offset, it.size],
                     `${what}: item ${i}'s place`);
    assert.deepEqual(t.j, withoutChildren(it.j), `${what}: item ${i}'s JSON`);
  }
}

test('every corpus file\'s tree apart is its document\'s, item by item, and so is the rest of its page\'s data', { skip: (skip || !fs.existsSync(corpus)) && 'no zudhost or no corpus' }, () => {
  const names = fs.readdirSync(corpus).sort();
  let compared = 0;
  for (const name of names) {
    const file = path.join(corpus, name);
    const doc = jsonDoc(file, ['--partial']), written = apart(file, ['--partial']);
    if (!doc.tree) { assert.equal(written, null, name + ' shows no tree, and none is written'); continue; }
    const tables = readTables(written.tables);
    const nested = flattenTree(doc);
    assertSameTree(tableTree(tables, written.json), nested, name);
    // Read all at once (as a search does), the items are the same.
    const all = tableTree(tables, written.json);
    all.readAll();
    assert.deepEqual(all.map((it) => it.json), nested.map((it) => withoutChildren(it.j)), name + ': the items read at once');
    assert.equal(tables.rollbacks, doc.rollbacks, name + ': rollbacks');
    // The page's data: the document without its tree, none of the file's bytes.
    const { tree, rollbacks, ...rest } = doc;
    const { tree: none, rollbacks: zero, ...restApart } = written.data.doc;
    assert.deepEqual([none, restApart], [null, rest], name + ': the document beside the tree');
    assert.deepEqual(written.data.bytes, { size: fs.statSync(file).size, ranges: [] }, name);
    compared++;
  }
  assert.ok(compared > 100, 'corpus files compared: ' + compared);
});

test('a cut file\'s tree apart is its partial tree', { skip }, () => {
  const dir = samples();
  const whole = fs.readFileSync(path.join(dir, 'sample.psd'));
  const cut = path.join(dir, 'cut.psd');
  fs.writeFileSync(cut, whole.subarray(0, whole.length >> 1));
  assert.equal(apart(cut), null, 'without --partial a failed analysis writes nothing');
  const doc = jsonDoc(cut, ['--partial']), written = apart(cut, ['--partial']);
  assert.equal(written.data.doc.complete, false);
  assertSameTree(tableTree(readTables(written.tables), written.json), flattenTree(doc), 'cut.psd');
});

test('the page\'s panels read the tree apart as the nested one, and read only the items they ask for', { skip }, () => {
  const file = path.join(samples(), 'sample.psd');
  const written = apart(file);
  const bytes = fs.readFileSync(file);
  const labels = pageFixtures().labels;
  const nested = embeddedSource({ doc: jsonDoc(file), bytes: { size: bytes.length, ranges: [[0, bytes.toString('base64')]] } }, labels);
  const blob = new Blob([bytes]);
  const source = fileSource(written.data, labels, blob, { tables: written.tables, json: written.json });
  const items = source.items;
  const parsed = () => items.filter((it) => it.json !== null).length;
  // The root's children, as the tree draws them: only their JSON is read.
  const shown = items[0].kids.map((k) => items[k].j.label);
  assert.deepEqual(shown, nested.items[0].kids.map((k) => nested.items[k].j.label));
  assert.equal(parsed(), shown.length);
  // The bytes under a click, a path: the tables and the labels only.
  const at = smallestAt(items, 30);
  assert.equal(at, smallestAt(nested.items, 30));
  assert.equal(pathOf(items, at), pathOf(nested.items, at));
  // The layers, and a search, find the same.
  const { layers, ...head } = findDocument(items, { ...source, bytes: nested.bytes });
  const { layers: wantLayers, ...wantHead } = findDocument(nested.items, nested);
  assert.deepEqual(head, wantHead);
  assert.ok(layers.length > 0);
  assert.deepEqual(layers.map((l) => [l.id, l.name, l.kind, l.rect]), wantLayers.map((l) => [l.id, l.name, l.kind, l.rect]));
  assert.deepEqual(findHits(items, 'layer 1'), findHits(nested.items, 'layer 1'));
  assert.equal(source.doc.rollbacks, nested.doc.rollbacks);
});

test('the tree apart read a piece at a time, as the page does when idle, ends with every item read as the document has it', { skip }, () => {
  const file = path.join(samples(), 'sample.psd');
  const written = apart(file);
  const nestedItems = flattenTree(jsonDoc(file));
  const items = tableTree(readTables(written.tables), written.json);
  const root = items[0].j;  // read on its own first
  assert.equal(items.readWhile(() => false), false, 'no time: nothing read');
  assert.deepEqual(items.filter((it) => it.json !== null).length, 1);
  let asked = 0;
  assert.equal(items.readWhile(() => asked++ < 1), items.length <= PIECE, 'one piece read');
  while (!items.readWhile(() => true));
  assert.equal(items.readWhile(() => true), true);
  assert.equal(items[0].j, root, 'an item read before keeps its object');
  assertSameTree(items, nestedItems, 'sample.psd');
});
