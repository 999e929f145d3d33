// The page's data source: what it shows of one file. zudhost's page carries
// it in the page itself (embeddedSource); another page may build the same
// shape from elsewhere (a worker's tree, a File read on demand), and every
// other module reads the file through it alone:
//   lang, texts   zudhost's own texts, in the language of the page
//   labels        the labels the host knows the plug-in's structures by
//                 ({FileHeader: "File header section", ...}: host/views/structure_labels.h)
//   doc           the analysed document, as zudhost --json writes it
//   items         its tree, flattened (tree.js)
//   size          the file's size in bytes
//   whole         whether the source holds every byte of the file
//   byteAt(o)     the byte at offset o, or -1 when the source does not hold it
//   bytes(o, n)   the bytes [o, o + n) as a Uint8Array, or null unless it holds them all
//   thumbnail     {resource, offset, size, base64} of the document's thumbnail, or null
// A source that reads its bytes on demand (fileSource) also has
//   load(o, n)    a promise that resolves once bytes(o, n) holds them, or null when it already does
//   read(o, n)    a promise of the bytes [o, o + n), or of null past the file
//   prepare(items) a promise that resolves once the small items' bytes are at hand

import { flattenTree, readTables, tableTree } from './tree.js';

// The bytes a base64 text stands for.
export function fromBase64(text) {
  const bin = atob(text);
  const out = new Uint8Array(bin.length);
  for (let i = 0; i < bin.length; i++) out[i] = bin.charCodeAt(i);
  return out;
}

// The source of the data object zudhost writes into the page:
// {lang, texts, doc, bytes: {size, ranges: [[offset, base64], ...]}, thumbnail},
// and of the structure labels. A range is decoded when a byte of it is first
// asked for.
export function embeddedSource(data, labels) {
  const size = data.bytes.size;
  const ranges = data.bytes.ranges.map(([start, b64]) => ({ start, b64, end: start + Math.ceil(b64.length / 4) * 3, bytes: null }));
  const rangeBytes = (r) => r.bytes || (r.bytes = fromBase64(r.b64));
  function byteAt(o) {
    let lo = 0, hi = ranges.length - 1;
    while (lo <= hi) {
      const mid = (lo + hi) >> 1, r = ranges[mid];
      if (o < r.start) hi = mid - 1;
      else if (o >= r.end) lo = mid + 1;
      else { const b = rangeBytes(r); return o - r.start < b.length ? b[o - r.start] : -1; }
    }
    return -1;
  }
  function bytes(offset, n) {
    if (!(offset >= 0 && n >= 0) || offset + n > size) return null;
    const out = new Uint8Array(n);
    for (let i = 0; i < n; i++) { const b = byteAt(offset + i); if (b < 0) return null; out[i] = b; }
    return out;
  }
  const whole = ranges.length === 1 && ranges[0].start === 0 && rangeBytes(ranges[0]).length === size;
  return { lang: data.lang || 'en', texts: data.texts || {}, labels, doc: data.doc, items: flattenTree(data.doc), size, whole, byteAt, bytes,
           thumbnail: data.thumbnail || null };
}

// The source of the page this script stands in.
export function readEmbedded(document) {
  const json = (id) => JSON.parse(document.getElementById(id).textContent);
  return embeddedSource(json('zud-data'), json('zud-labels'));
}

// The source of a tree without the file's bytes (the data object above with
// no ranges) and the File itself, whose bytes are read as they are asked for.
// The tree is the document's, or one written apart (`apart`: {tables, json},
// the ArrayBuffer of its tables and the bytes of its items' JSON; tree.js's
// readTables), whose items are read as they are shown. The bytes are read
// in blocks of BLOCK bytes, the last BLOCKS_KEPT of them kept (and those
// `prepare` reads, up to PREPARED_MAX bytes of them, for good). byteAt and
// bytes answer from the blocks at hand; load and read fetch.
export const BLOCK = 64 << 10;
export const BLOCKS_KEPT = 256;
export const PREPARED_MAX = 8 << 20;
export function fileSource(data, labels, file, apart) {
  const size = file.size;
  let items;
  if (apart) {
    const tables = readTables(apart.tables);
    items = tableTree(tables, apart.json);
    data.doc.rollbacks = tables.rollbacks;
  } else {
    items = flattenTree(data.doc);
  }
  const kept = new Map(), pinned = new Map(), coming = new Map();
  const blockAt = (i) => pinned.get(i) || kept.get(i);
  async function fetchBlock(i, pin) {
    const have = blockAt(i);
    if (have) { if (pin) pinned.set(i, have); return have; }
    let p = coming.get(i);
    if (!p) {
      p = file.slice(i * BLOCK, Math.min(size, (i + 1) * BLOCK)).arrayBuffer().then((b) => new Uint8Array(b));
      coming.set(i, p);
    }
    let bytes;
    try { bytes = await p; } finally { coming.delete(i); }
    if (pin) pinned.set(i, bytes);
    else if (!pinned.has(i)) {
      kept.delete(i);
      kept.set(i, bytes);
      if (kept.size > BLOCKS_KEPT) kept.delete(kept.keys().next().value);
    }
    return bytes;
  }
  function byteAt(o) {
    if (!(o >= 0 && o < size)) return -1;
    const b = blockAt(Math.floor(o / BLOCK));
    return b ? b[o % BLOCK] : -1;
  }
  function bytes(offset, n) {
    if (!(offset >= 0 && n >= 0) || offset + n > size) return null;
    const out = new Uint8Array(n);
    for (let at = offset; at < offset + n;) {
      const b = blockAt(Math.floor(at / BLOCK));
      if (!b) return null;
      const from = at % BLOCK, k = Math.min(offset + n - at, BLOCK - from);
      out.set(b.subarray(from, from + k), at - offset);
      at += k;
    }
    return out;
  }
  const blocksOf = (offset, n) => {
    const out = [];
    const end = Math.min(size, offset + n);
    for (let i = Math.floor(Math.max(0, offset) / BLOCK); i * BLOCK < end; i++) out.push(i);
    return out;
  };
  function load(offset, n) {
    const missing = blocksOf(offset, n).filter((i) => !blockAt(i));
    return missing.length ? Promise.all(missing.map((i) => fetchBlock(i, false))).then(() => undefined) : null;
  }
  async function read(offset, n) {
    if (!(offset >= 0 && n >= 0) || offset + n > size) return null;
    return new Uint8Array(await file.slice(offset, offset + n).arrayBuffer());
  }
  // The bytes of every item of at most 4 KiB (fields, small nodes): what the
  // panels read of the tree's numbers and names. The blocks are read in runs.
  async function prepare(items) {
    const want = new Set();
    for (const it of items) {
      const offset = it.offset, n = it.size;
      if (offset < 0 || n < 0 || n > 4096 || offset >= size) continue;
      const last = Math.floor((Math.min(size, offset + Math.max(1, n)) - 1) / BLOCK);
      for (let i = Math.floor(offset / BLOCK); i <= last; i++) want.add(i);
      if (want.size * BLOCK >= PREPARED_MAX) break;
    }
    const list = [...want].sort((a, b) => a - b);
    const runs = [];
    for (const i of list) {
      if (runs.length && runs[runs.length - 1][1] === i) runs[runs.length - 1][1] = i + 1;
      else runs.push([i, i + 1]);
    }
    await Promise.all(runs.map(async ([first, last]) => {
      const all = new Uint8Array(await file.slice(first * BLOCK, Math.min(size, last * BLOCK)).arrayBuffer());
      for (let i = first; i < last; i++) pinned.set(i, all.subarray((i - first) * BLOCK, (i - first + 1) * BLOCK));
    }));
  }
  return { lang: data.lang || 'en', texts: data.texts || {}, labels, doc: data.doc, items, size, whole: true, byteAt, bytes, load, read, prepare,
           thumbnail: data.thumbnail || null };
}
