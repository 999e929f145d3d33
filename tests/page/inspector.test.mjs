// The inspector's numbers, against Node's own readers of the same bytes.
import assert from 'node:assert/strict';
import test from 'node:test';
import { inspectBytes } from '../../host/views/page/inspector.js';

const rows = (bytes) => Object.fromEntries(inspectBytes(bytes).map((r) => [r.k, 'text' in r ? r.text : [r.be, r.le]]));

test('the numbers at an offset, big- and little-endian', () => {
  const b = Buffer.from([0x80, 0x00, 0x00, 0x08, 0x3F, 0xF0, 0x00, 0x01, 0x41, 0x42, 0x43, 0x44, 0x00, 0x41, 0x30, 0x42]);
  const r = rows(new Uint8Array(b));
  const want = {
    u8: ['128', '128'], i8: ['-128', '-128'],
    u16: [String(b.readUInt16BE()), String(b.readUInt16LE())], i16: [String(b.readInt16BE()), String(b.readInt16LE())],
    u32: [String(b.readUInt32BE()), String(b.readUInt32LE())], i32: [String(b.readInt32BE()), String(b.readInt32LE())],
    u64: [String(b.readBigUInt64BE()), String(b.readBigUInt64LE())], i64: [String(b.readBigInt64BE()), String(b.readBigInt64LE())],
    f32: [String(b.readFloatBE()), String(b.readFloatLE())], f64: [String(b.readDoubleBE()), String(b.readDoubleLE())],
    '16.16 fixed': [String(b.readInt32BE() / 65536), String(b.readInt32LE() / 65536)],
    fourcc: "'....'", ascii: '....?...ABCD.A0B', utf16be: '\u8000.\u3FF0.䅂䍄Aあ',
  };
  assert.deepEqual(r, want);
});

test('a number the bytes are too few for is a dash', () => {
  const r = rows(Uint8Array.from([1, 2, 3]));
  assert.deepEqual([r.u8, r.u16, r.u32, r.u64, r.f32], [['1', '1'], ['258', '513'], ['–', '–'], ['–', '–'], ['–', '–']]);
  assert.equal(r.fourcc, '–');
  assert.equal(rows(new Uint8Array(0)).u8[0], '–');
});

test('bytes that stand inside a larger buffer are read where they stand', () => {
  const whole = Uint8Array.from([9, 9, 0, 0, 0, 7]);
  assert.deepEqual(rows(whole.subarray(2)).u32, ['7', '117440512']);
});
