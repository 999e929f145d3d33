// The worker of the browser page: zudhost compiled to WebAssembly (the
// script above this one) runs here, on the files the page hands over. The
// files are mounted read-only under /in; the analysis reads from them what
// it asks for, slice by slice (FileReaderSync on File.slice), never a file
// whole (at most 8 MiB of it is kept at a time). Messages:
//   {id, op: 'mount', files: [{name, file}]}   name: the path below /in
//   {id, op: 'run', args: [...], page: bool}   one zudhost command line
// and each answer is {id, ok, ...} (a run: status, out (bytes), err (text),
// page (the bytes of /out/page.html when asked for), ms). With page:
// 'split' the page comes as its shell (the page with no data) and its data
// object without the file's bytes (their ranges left empty): the app's page
// reads those from the File.
/* global createZudhost */
'use strict';
// Each synchronous read of a File costs far more than its bytes do, and an
// analysis reads the head of a file more than once (the support test, then the
// analysis): reads go through a few blocks of 1 MiB kept of the file last read.
const kBlock = 1 << 20, kBlocksKept = 8;
let cachedFile = null, blocks = new Map();
function block(file, index) {
  if (file !== cachedFile) { cachedFile = file; blocks = new Map(); }
  let bytes = blocks.get(index);
  if (bytes) { blocks.delete(index); blocks.set(index, bytes); return bytes; }
  bytes = new Uint8Array(new FileReaderSync().readAsArrayBuffer(file.slice(index * kBlock, (index + 1) * kBlock)));
  blocks.set(index, bytes);
  if (blocks.size > kBlocksKept) blocks.delete(blocks.keys().next().value);
  return bytes;
}
function readThroughBlocks(stream, buffer, offset, length, position) {
  const file = stream.node.contents, end = Math.min(position + length, stream.node.size);
  let at = position;
  while (at < end) {
    const b = block(file, Math.floor(at / kBlock)), from = at % kBlock;
    const n = Math.min(end - at, b.length - from);
    if (n <= 0) break;
    buffer.set(b.subarray(from, from + n), offset + (at - position));
    at += n;
  }
  return Math.max(0, at - position);
}

const ready = createZudhost({ print: () => {}, printErr: () => {} }).then((m) => {
  if (typeof FileReaderSync === 'function') m.FS.filesystems.WORKERFS.stream_ops.read = readThroughBlocks;
  // A file written in memory (the page, the output) grows by doubling: past
  // 1 MiB emscripten's own growth is an eighth at a time, which copies a page
  // of 50 MB some 400 MB over.
  m.FS.filesystems.MEMFS.expandFileStorage = (node, wanted) => {
    const had = node.contents ? node.contents.length : 0;
    if (had >= wanted) return;
    const grown = new Uint8Array(Math.max(wanted, had * 2, 256));
    if (node.usedBytes > 0) grown.set(node.contents.subarray(0, node.usedBytes));
    node.contents = grown;
  };
  m.FS.mkdir('/in');
  m.FS.mkdir('/out');
  // Tables as wide as their longest rows: the page wraps nothing.
  m.ENV.COLUMNS = '4000';
  return m;
});
let mounted = false;

function mount(m, files) {
  if (mounted) m.FS.unmount('/in');
  m.FS.mount(m.FS.filesystems.WORKERFS, { blobs: files.map((f) => ({ name: f.name, data: f.file })) }, '/in');
  mounted = true;
  m.FS.chdir('/in');
}

function readAndRemove(m, path, encoding) {
  let data = null;
  try { data = m.FS.readFile(path, encoding ? { encoding } : {}); } catch (e) { return null; }
  m.FS.unlink(path);
  return data;
}

// The page zudhost wrote, as {shell, data}: its data object (the text of
// <script id="zud-data">) cut out, and in that the ranges of the file's bytes
// emptied. A JSON text quotes every '"' in its strings, so the keys searched
// for are found only where they are keys of the object itself.
const ascii = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
function indexOf(bytes, what, from) {
  const first = what[0];
  for (let i = bytes.indexOf(first, from); i >= 0 && i + what.length <= bytes.length; i = bytes.indexOf(first, i + 1)) {
    let k = 1;
    while (k < what.length && bytes[i + k] === what[k]) k++;
    if (k === what.length) return i;
  }
  return -1;
}
// The last `what` that starts in [from, before).
function lastIndexOf(bytes, what, before, from) {
  const first = what[0];
  for (let i = bytes.lastIndexOf(first, before - 1); i >= from; i = bytes.lastIndexOf(first, i - 1)) {
    let k = 1;
    while (k < what.length && bytes[i + k] === what[k]) k++;
    if (k === what.length) return i;
    if (i === 0) break;
  }
  return -1;
}
// (The end tag in two pieces: this script is itself inside a script element.)
const kDataOpen = ascii('<script id="zud-data" type="application/json">'), kDataClose = ascii('<' + '/script>');
const kRanges = ascii(',"ranges":['), kThumbnail = ascii(']},"thumbnail":');
function splitPage(page) {
  const open = indexOf(page, kDataOpen, 0);
  if (open < 0) throw new Error('the page has no data');
  const start = open + kDataOpen.length, end = indexOf(page, kDataClose, start);
  // The object ends {..., "bytes": {"size": N, "ranges": [...]}, "thumbnail": ...}: only base64 and
  // numbers follow the ranges' key, so it is the last one, found from the end.
  const ranges = end < 0 ? -1 : lastIndexOf(page, kRanges, end, start);
  const thumbnail = ranges >= 0 ? indexOf(page, kThumbnail, ranges) : -1;
  if (thumbnail < 0 || thumbnail > end) throw new Error('the page\'s data is not as zudhost writes it');
  // The pieces are handed over as places in the page, not copied: the shell
  // is [0, start) and [end, ...), the data [start, cut) and [thumbnail, end).
  return { bytes: page, start, cut: ranges + kRanges.length, thumbnail, end };
}

// The bytes of a file in memory, taken as they are (not copied), and the file removed.
function takeFile(m, path) {
  let node;
  try { node = m.FS.lookupPath(path).node; } catch (e) { return null; }
  const bytes = node.contents ? node.contents.subarray(0, node.usedBytes) : new Uint8Array(0);
  m.FS.unlink(path);
  return bytes;
}

function run(m, args, wantPage) {
  const argv = ['zudhost', ...args];
  const strings = argv.map((a) => m.allocateUTF8(a));
  const table = m._malloc(4 * strings.length);
  strings.forEach((p, i) => m.HEAPU32[(table >> 2) + i] = p);
  const outPath = m.allocateUTF8('/out/stdout'), errPath = m.allocateUTF8('/out/stderr');
  const start = performance.now();
  const status = m._zudhost_run(argv.length, table, outPath, errPath);
  const ms = performance.now() - start;
  for (const p of [...strings, table, outPath, errPath]) m._free(p);
  const out = readAndRemove(m, '/out/stdout') || new Uint8Array(0);
  const err = readAndRemove(m, '/out/stderr', 'utf8') || '';
  let page = wantPage ? takeFile(m, '/out/page.html') : null;
  if (page && wantPage === 'split') page = splitPage(page);
  return { status, out, err, page, ms };
}

self.onmessage = async (event) => {
  const { id, op } = event.data;
  try {
    const m = await ready;
    if (op === 'mount') {
      mount(m, event.data.files);
      self.postMessage({ id, ok: true });
    } else if (op === 'run') {
      const r = run(m, event.data.args, event.data.page);
      // The bytes move to the page, not copied.
      const moved = !r.page ? [] : [(r.page.bytes || r.page).buffer];
      self.postMessage({ id, ok: true, ...r }, [r.out.buffer, ...moved]);
    } else {
      throw new Error('unknown request ' + op);
    }
  } catch (e) {
    self.postMessage({ id, ok: false, error: String(e && e.stack || e) });
  }
};
