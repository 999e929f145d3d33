// The data inspector: the bytes at an offset read as numbers and text.
import { esc, printable, utf16Units } from './texts.js';
import { hexNum } from './tree.js';

// The numbers up to 16 bytes `b` begin with: [{k, be, le}] for u8 to i64,
// f32, f64 and 16.16 fixed point, big- and little-endian ('–' where there
// are too few bytes), then the four-character code, ASCII and UTF-16BE as
// {k, text}.
export function inspectBytes(b) {
  const n = b.length;
  const view = new DataView(b.buffer, b.byteOffset, n);
  const rows = [];
  const both = (k, size, get) => rows.push({ k, be: size <= n ? String(get(false)) : '–', le: size <= n ? String(get(true)) : '–' });
  both('u8', 1, () => view.getUint8(0));
  both('i8', 1, () => view.getInt8(0));
  both('u16', 2, (le) => view.getUint16(0, le));
  both('i16', 2, (le) => view.getInt16(0, le));
  both('u32', 4, (le) => view.getUint32(0, le));
  both('i32', 4, (le) => view.getInt32(0, le));
  both('u64', 8, (le) => view.getBigUint64(0, le));
  both('i64', 8, (le) => view.getBigInt64(0, le));
  both('f32', 4, (le) => view.getFloat32(0, le));
  both('f64', 8, (le) => view.getFloat64(0, le));
  both('16.16 fixed', 4, (le) => view.getInt32(0, le) / 65536);
  rows.push({ k: 'fourcc', text: n >= 4 ? "'" + printable(b.subarray(0, 4)) + "'" : '–' });
  rows.push({ k: 'ascii', text: printable(b) });
  rows.push({ k: 'utf16be', text: utf16Units(b) });
  return rows;
}

// The rows named in words; the others by their format's name (u8, ASCII, ...).
const rowNames = { '16.16 fixed': 'inspectFixed', fourcc: 'inspectFourCc', ascii: 'ASCII', utf16be: 'UTF-16BE' };

// A number for the table: where its cell is short of room it wraps before
// its exponent first.
const number = (text) => esc(text).replace(/e([+-]\d+)$/, '<wbr><span class="exp">e$1</span>');

// The inspector in `at` (its heading line) and `table`; returns
// inspect(offset), which shows the bytes of `source` at `offset`.
export function startInspector(at, table, source, tr) {
  return function inspect(offset) {
    const n = Math.max(0, Math.min(16, source.size - offset));
    const b = source.bytes(offset, n);
    // A source that reads on demand shows them once they are read (unless another offset is shown by then).
    const coming = !b && source.load ? source.load(offset, n) : null;
    if (coming) coming.then(() => { if (table.dataset.offset === String(offset)) inspect(offset); }, () => {});
    at.textContent = tr('inspectAt', offset, hexNum(offset)) + (b ? '' : tr('inspectNotCarried'));
    table.dataset.offset = offset;
    if (!b) { table.innerHTML = ''; return; }
    let html = '<tr><th></th><th>' + esc(tr('bigEndian')) + '</th><th>' + esc(tr('littleEndian')) + '</th></tr>';
    for (const r of inspectBytes(b)) {
      const name = esc(rowNames[r.k] ? tr(rowNames[r.k]) : r.k);
      html += '<tr data-k="' + r.k + '"><th>' + name + '</th>' +
              ('text' in r ? '<td colspan="2">' + esc(r.text) + '</td>' : '<td>' + number(r.be) + '</td><td>' + number(r.le) + '</td>') + '</tr>';
    }
    table.innerHTML = html;
  };
}
