// Reading the embedded tree: its items in stream order with parent, depth and
// children; what the tree shows of a part; the item that covers an offset.
import assert from 'node:assert/strict';
import test from 'node:test';
import { flattenTree, parseOffset, partText, pathOf, posText, smallestAt } from '../../host/views/page/tree.js';

const node = (label, offset, size, children) => ({ kind: 'node', label, offset, size, children: [...children, { kind: 'end' }] });
const field = (label, offset, size, parts = []) => ({ kind: 'field', label, offset, size, parts });
const doc = {
  tree: { kind: 'root', label: 'a.psd', children: [
    node('Header', 0, 26, [field('Signature', 0, 4), field('Version', 4, 2)]),
    node('Section', 26, 10, [node('Inner', 26, 6, [field('Length', 26, 4)]), field('Data', 32, 4)]),
    field('Tail', 36, 2),
  ] },
};

test('the tree flattens in stream order with parents, depths and children, end records left out', () => {
  const items = flattenTree(doc);
  assert.deepEqual(items.map((it) => [it.j.label, it.parent, it.depth]), [
    ['a.psd', -1, 0], ['Header', 0, 1], ['Signature', 1, 2], ['Version', 1, 2], ['Section', 0, 1],
    ['Inner', 4, 2], ['Length', 5, 3], ['Data', 4, 2], ['Tail', 0, 1],
  ]);
  assert.deepEqual(items[4].kids, [5, 7]);
  assert.equal(pathOf(items, 6), 'a.psd › Section › Inner');
  assert.deepEqual(flattenTree({}), []);
});

test('a deep tree flattens without running out of stack', () => {
  let j = field('leaf', 0, 1);
  for (let i = 0; i < 20000; i++) j = node('n' + i, 0, 1, [j]);
  const items = flattenTree({ tree: j });
  assert.equal(items.length, 20001);
  assert.equal(items[20000].depth, 20000);
});

test('the smallest item covers an offset; an offset no item covers has none', () => {
  const items = flattenTree(doc);
  const at = (o) => (smallestAt(items, o) < 0 ? null : items[smallestAt(items, o)].j.label);
  assert.deepEqual([0, 5, 27, 30, 33, 37, 38, 1000].map(at), ['Signature', 'Version', 'Length', 'Inner', 'Data', 'Tail', null, null]);
});

test('parts and positions read as in the tree', () => {
  const cases = [
    [{ text: 'Hue' }, '= Hue'],
    [{ note: 'odd' }, '! odd'],
    [{ type: 'chars', value: 'name' }, '"name"'],
    [{ type: 'x32', value: '0x3842494D', chars: '8BIM' }, "0x3842494D '8BIM'"],
    [{ type: 'u32', value: 7 }, '7'],
    [{ type: 'chars', value: null, recordBytes: '00E4FF' }, '[00 E4 FF]'],
  ];
  for (const [part, want] of cases) assert.equal(partText(part), want, JSON.stringify(part));
  assert.equal(posText({ offset: 26, size: 10 }), '@26 (0x1A) +10');
  assert.equal(posText({}), '');
});

test('an offset is decimal or hex, and nothing else', () => {
  const cases = [['24', 24], [' 0x18 ', 24], ['0X1a', 26], ['$1A', 26], ['0x', NaN], ['-1', NaN], ['1e3', NaN], ['', NaN], ['12a', NaN]];
  for (const [text, want] of cases) assert.ok(Object.is(parseOffset(text), want), JSON.stringify(text));
});
