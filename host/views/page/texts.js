// zudhost's own texts on the page, and the decoding of the file's text.

// tr(name, a0, a1, ...): the text `name` of the table zudhost gives the page,
// its {0}, {1} filled with the arguments; the name itself when the table has
// no such text.
export function translator(texts) {
  return (name, ...args) => String(texts[name] ?? name).replace(/\{(\d)\}/g, (m, i) => String(args[Number(i)]));
}

// Fills the page's fixed texts from the table: data-text the content,
// data-placeholder, data-label (aria-label), data-title and data-alt their
// attributes.
export function fillTexts(root, tr) {
  const attributes = { placeholder: 'placeholder', label: 'aria-label', title: 'title', alt: 'alt' };
  for (const el of root.querySelectorAll('[data-text]')) el.textContent = tr(el.dataset.text);
  for (const [key, attribute] of Object.entries(attributes))
    for (const el of root.querySelectorAll('[data-' + key + ']')) el.setAttribute(attribute, tr(el.dataset[key]));
}

// Text for HTML: the file's text never becomes markup.
export const esc = (s) => String(s).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);

// Bytes as ASCII, '.' for every byte that is not a printable character.
export const printable = (bytes) => Array.from(bytes, (x) => (x >= 0x20 && x < 0x7f ? String.fromCharCode(x) : '.')).join('');

// UTF-16BE code units as text, '.' for controls and for halves of surrogate
// pairs (the inspector shows the units as they stand).
export function utf16Units(bytes) {
  let out = '';
  for (let i = 0; i + 1 < bytes.length; i += 2) {
    const c = bytes[i] << 8 | bytes[i + 1];
    out += c >= 0x20 && (c < 0xD800 || c > 0xDFFF) ? String.fromCharCode(c) : '.';
  }
  return out;
}

const utf16be = new TextDecoder('utf-16be');
// Windows-1252 where it differs from Latin-1 (0x80 to 0x9F; the five bytes it
// leaves undefined stand for themselves), spelt out: not every TextDecoder
// of 'windows-1252' (Node's) knows them.
const CP1252_80 = '€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F\x90‘’“”•–—˜™š›œ\x9DžŸ';
export const windows1252 = (bytes) => Array.from(bytes, (b) => (b >= 0x80 && b < 0xA0 ? CP1252_80[b - 0x80] : String.fromCharCode(b))).join('');

// A Unicode string as the file stores it: a big-endian 32-bit count of UTF-16
// units, then the units (as many as the bytes hold), trailing zeros dropped.
export function unicodeString(bytes) {
  if (!bytes || bytes.length < 4) return null;
  const count = ((bytes[0] << 24) >>> 0) + (bytes[1] << 16) + (bytes[2] << 8) + bytes[3];
  const n = Math.min(count, (bytes.length - 4) >> 1);
  return utf16be.decode(bytes.subarray(4, 4 + 2 * n)).replace(/\0+$/, '');
}

// A Pascal string (a length byte, then the characters) as Windows-1252.
export const pascalString = (bytes) => (bytes && bytes.length ? windows1252(bytes.subarray(1, 1 + bytes[0])) : '');
