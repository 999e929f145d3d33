// The embedded data source: the parts of the file the page carries, and
// nothing it does not.
import assert from 'node:assert/strict';
import test from 'node:test';
import { embeddedSource } from '../../host/views/page/data.js';

const b64 = (bytes) => Buffer.from(bytes).toString('base64');

test('the bytes of the carried ranges are at hand, those between them are not', () => {
  // 100 bytes, of which [0, 4) and [50, 55) are carried.
  const source = embeddedSource({ doc: {}, bytes: { size: 100, ranges: [[0, b64([1, 2, 3, 4])], [50, b64([5, 6, 7, 8, 9])]] } });
  assert.equal(source.size, 100);
  assert.equal(source.whole, false);
  assert.deepEqual([0, 3, 4, 49, 50, 54, 55, 99, 100, -1].map(source.byteAt), [1, 4, -1, -1, 5, 9, -1, -1, -1, -1]);
  assert.deepEqual(Array.from(source.bytes(51, 3)), [6, 7, 8]);
  assert.equal(source.bytes(53, 3), null, 'a range that runs past the carried bytes');
  assert.equal(source.bytes(98, 5), null, 'a range past the file');
  assert.deepEqual(Array.from(source.bytes(2, 0)), []);
  assert.equal(source.lang, 'en');
});

test('a file carried whole is whole', () => {
  const source = embeddedSource({ lang: 'ja', texts: { a: 'b' }, doc: {}, bytes: { size: 4, ranges: [[0, b64([9, 8, 7, 6])]] } });
  assert.equal(source.whole, true);
  assert.equal(source.lang, 'ja');
  assert.deepEqual(Array.from(source.bytes(0, 4)), [9, 8, 7, 6]);
  assert.equal(embeddedSource({ doc: {}, bytes: { size: 5, ranges: [[0, b64([9, 8, 7, 6])]] } }).whole, false);
});
