// The worker of the browser page: zudhost compiled to WebAssembly (the
// script above this one) runs here, on the files the page hands over. The
// files are mounted read-only under /in; the analysis reads from them what
// it asks for, slice by slice (FileReaderSync on File.slice), never a file
// whole (at most 8 MiB of it is kept at a time). Messages:
//   {id, op: 'mount', files: [{name, file}]}   name: the path below /in
//   {id, op: 'run', args: [...], page: bool}   one zudhost command line
// and each answer is {id, ok, ...} (a run: status, out (bytes), err (text),
// page (the bytes of /out/page.html when asked for), ms). With page:
// 'apart' (a run of zudhost --page-apart /out/page) the page comes as what
// that wrote: {shell, data, tables, json}, the page without its data, its
// data object without the tree and the file's bytes, and the tree's tables
// and its items' JSON (host/views/item_tables.h): the app's page reads the
// items as it shows them and the bytes from the File.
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
  let page = null;
  if (wantPage === 'apart') {
    const [shell, data, tables, json] = ['page.html', 'data.json', 'items.bin', 'items.json'].map((n) => takeFile(m, '/out/page/' + n));
    if (shell && data && tables && json) page = { shell, data, tables, json };
  } else if (wantPage) {
    page = takeFile(m, '/out/page.html');
  }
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
      const moved = !r.page ? [] : r.page instanceof Uint8Array ? [r.page.buffer] : Object.values(r.page).map((b) => b.buffer);
      self.postMessage({ id, ok: true, ...r }, [r.out.buffer, ...moved]);
    } else {
      throw new Error('unknown request ' + op);
    }
  } catch (e) {
    self.postMessage({ id, ok: false, error: String(e && e.stack || e) });
  }
};
