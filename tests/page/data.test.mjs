// The embedded data source: the parts of the file the page carries, and
// nothing it does not.
import assert from 'node:assert/strict';
import test from 'node:test';
import { BLOCK, BLOCKS_KEPT, embeddedSource, fileSource } from '../../host/views/page/data.js';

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

// A file of `n` bytes, byte i being i * 7 + (i >> 16) modulo 256, and how often it was read.
function countedFile(n) {
  const bytes = new Uint8Array(n);
  for (let i = 0; i < n; i++) bytes[i] = (i * 7 + (i >> 16)) & 255;
  const blob = new Blob([bytes]);
  const file = { size: n, reads: 0, slice: (a, b) => { file.reads++; return blob.slice(a, b); } };
  return { bytes, file };
}

test('a file source holds no byte before it is read, and the bytes of the file once loaded', async () => {
  const { bytes, file } = countedFile(3 * BLOCK + 100);
  const source = fileSource({ lang: 'ja', texts: {}, doc: {}, thumbnail: null }, { a: 'b' }, file);
  assert.equal(source.size, 3 * BLOCK + 100);
  assert.equal(source.whole, true, 'every byte can be had');
  assert.equal(source.lang, 'ja');
  assert.equal(source.byteAt(5), -1);
  assert.equal(source.bytes(BLOCK - 2, 4), null);
  // Rows across a block's end: both blocks read, and nothing read again once they are there.
  await source.load(BLOCK - 2, 4);
  assert.equal(file.reads, 2);
  assert.equal(source.load(BLOCK - 2, 4), null, 'nothing left to load');
  assert.deepEqual(Array.from(source.bytes(BLOCK - 2, 4)), Array.from(bytes.subarray(BLOCK - 2, BLOCK + 2)));
  assert.equal(source.byteAt(2 * BLOCK), -1, 'a block not asked for');
  // The last block is short; nothing is read past the file.
  await source.load(3 * BLOCK + 90, 50);
  assert.equal(source.byteAt(3 * BLOCK + 99), bytes[3 * BLOCK + 99]);
  assert.equal(source.byteAt(3 * BLOCK + 100), -1);
  assert.equal(source.bytes(3 * BLOCK + 90, 11), null);
  // read() goes to the file for any range.
  assert.deepEqual(Array.from(await source.read(2 * BLOCK + 10, 5)), Array.from(bytes.subarray(2 * BLOCK + 10, 2 * BLOCK + 15)));
  assert.equal(await source.read(3 * BLOCK + 90, 11), null);
});

test("a file source's prepare reads the blocks of the small items, in runs, and keeps them", async () => {
  const { bytes, file } = countedFile((BLOCKS_KEPT + 40) * BLOCK);
  const source = fileSource({ doc: {} }, {}, file);
  // Items as the tree has them: an offset and a size, -1 where there is none.
  const items = [{ offset: 10, size: 4 }, { offset: BLOCK + 3, size: 2 },  // blocks 0 and 1: one run
                 { offset: 20 * BLOCK, size: 8 },                          // block 20
                 { offset: 30 * BLOCK, size: 5 * BLOCK },                  // too large to prepare
                 { offset: -1, size: -1 }];
  await source.prepare(items);
  assert.equal(file.reads, 2, 'two runs of blocks');
  assert.deepEqual(Array.from(source.bytes(BLOCK + 3, 2)), Array.from(bytes.subarray(BLOCK + 3, BLOCK + 5)));
  assert.deepEqual(Array.from(source.bytes(20 * BLOCK, 8)), Array.from(bytes.subarray(20 * BLOCK, 20 * BLOCK + 8)));
  assert.equal(source.byteAt(30 * BLOCK), -1);
  // Blocks read for the hex view come and go, the last BLOCKS_KEPT of them kept; the prepared ones stay.
  for (let i = 2; i < BLOCKS_KEPT + 40; i++) if (i !== 20) await source.load(i * BLOCK, 1);
  assert.equal(source.byteAt(20 * BLOCK + 1), bytes[20 * BLOCK + 1]);
  assert.equal(source.byteAt(0), bytes[0]);
  assert.equal(source.byteAt(2 * BLOCK), -1, 'the first block loaded is gone');
  assert.equal(source.byteAt((BLOCKS_KEPT + 39) * BLOCK), bytes[(BLOCKS_KEPT + 39) * BLOCK]);
});
