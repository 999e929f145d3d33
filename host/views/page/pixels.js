// Channel data decoded by the rules of zudhost --images (host/images): raw,
// PackBits rows, zip with and without prediction, at 1, 8, 16 and 32 bits a
// sample, to one byte a pixel; the limits are those of its channel decoder,
// and nothing is allocated before the stored bytes can justify it. Then the
// color modes to RGBA, and what an item of the tree stands for as an image.

export const MAX_PREVIEW = 16 << 20;  // pixels
// The most a zlib stream can grow, and a PackBits byte pair.
export const ZLIB_RATIO = 1032;
export const PACKBITS_RATIO = 64;

// A channel's shape: {width, height, depth (bits a sample), rowCount (bytes
// of a PackBits row count: 2, or 4 in large documents)}.
export const rowBytes = (s) => (s.depth === 1 ? (s.width + 7) >> 3 : s.width * (s.depth >> 3));

// Throws, with the reason in the words of `tr` (texts.js), unless `size`
// bytes in `compression` can hold the first `keep` of `planes` planes of
// shape `s`.
export function justify(s, compression, size, planes, keep, tr) {
  if (![1, 8, 16, 32].includes(s.depth)) throw new Error(tr('depthNotDecoded', s.depth));
  if (!(s.width > 0 && s.height > 0) || !(keep > 0 && keep <= planes)) throw new Error(tr('imageEmpty'));
  if (s.width * s.height > MAX_PREVIEW) throw new Error(tr('tooLargeToPreview', s.width, s.height));
  const need = rowBytes(s) * s.height * keep, table = s.height * planes * s.rowCount;
  const fits = compression === 0 ? size >= need
             : compression === 1 ? size >= table && (size - table) * PACKBITS_RATIO + s.height * keep * 128 >= need
             : compression === 2 || compression === 3 ? size * ZLIB_RATIO + 1024 >= need : null;
  if (fits === null) throw new Error(tr('compressionUnknown', compression));
  if (!fits) throw new Error(planes > 1 ? tr('cannotHoldChannels', size, s.width, s.height, planes) : tr('cannotHold', size, s.width, s.height));
}

// The first `want` bytes a zlib stream unpacks to.
export async function inflate(src, want, tr) {
  const out = new Uint8Array(want);
  let got = 0;
  const reader = new Blob([src]).stream().pipeThrough(new DecompressionStream('deflate')).getReader();
  let damaged = false;
  try {
    while (got < want) {
      const { value, done } = await reader.read();
      if (done) break;
      const n = Math.min(value.length, want - got);
      out.set(value.subarray(0, n), got);
      got += n;
    }
  } catch (e) {
    damaged = got < want;
  }
  reader.cancel().catch(() => {});
  if (damaged) throw new Error(tr('zipDamaged'));
  if (got < want) throw new Error(tr('zipEndsEarly'));
  return out;
}

// Zip prediction stores each sample as its difference to the one before it
// in the row; 32-bit rows also hold their floats' bytes one byte plane after
// another.
function unpredict(plane, s) {
  const rb = rowBytes(s), w = s.width;
  const tmp = new Uint8Array(s.depth === 32 ? rb : 0);
  for (let y = 0; y < s.height; y++) {
    const r = plane.subarray(y * rb, (y + 1) * rb);
    if (s.depth === 16) {
      let prev = 0;
      for (let x = 0; x < w; x++) { prev = (prev + (r[2 * x] << 8 | r[2 * x + 1])) & 0xFFFF; r[2 * x] = prev >> 8; r[2 * x + 1] = prev & 255; }
    } else {
      for (let i = 1; i < rb; i++) r[i] = (r[i] + r[i - 1]) & 255;
      if (s.depth === 32) { for (let x = 0; x < w; x++) for (let b = 0; b < 4; b++) tmp[4 * x + b] = r[b * w + x]; r.set(tmp); }
    }
  }
}

// The first `keep` of `planes` planes of shape `s` stored in `src` (the
// bytes after the compression word) as 8-bit planes of width × height:
// 16 bits by their high byte, 32-bit floats clamped to 0..1, 1 bit as 0
// (set) or 255.
export async function decodePlanes(src, compression, s, planes, keep, tr) {
  justify(s, compression, src.length, planes, keep, tr);
  const rb = rowBytes(s), plane = rb * s.height;
  let raw;
  if (compression === 0) raw = src.subarray(0, plane * keep);
  else if (compression === 1) {
    raw = new Uint8Array(plane * keep);
    let at = s.height * planes * s.rowCount;
    for (let row = 0; row < s.height * keep; row++) {
      let count = 0;
      for (let k = 0; k < s.rowCount; k++) count = count * 256 + src[row * s.rowCount + k];
      if (count > src.length - at) throw new Error(tr('rowPastData', row + 1));
      let i = at, o = row * rb;
      const end = at + count, rowEnd = o + rb;
      while (i < end && o < rowEnd) {
        const n = src[i++];
        if (n < 128) { const run = n + 1; if (end - i < run || rowEnd - o < run) { o = -1; break; } raw.set(src.subarray(i, i + run), o); i += run; o += run; }
        else if (n > 128) { const run = 257 - n; if (i >= end || rowEnd - o < run) { o = -1; break; } raw.fill(src[i++], o, o + run); o += run; }
      }
      if (o !== rowEnd) throw new Error(tr('rowShort', row + 1, rb));
      at = end;
    }
  } else {
    raw = await inflate(src, plane * keep, tr);
    if (compression === 3 && s.depth !== 1) for (let p = 0; p < keep; p++) unpredict(raw.subarray(p * plane, (p + 1) * plane), s);
  }
  const out = [], view = new DataView(raw.buffer, raw.byteOffset, raw.byteLength);
  for (let p = 0; p < keep; p++) {
    const o8 = new Uint8Array(s.width * s.height), base = p * plane;
    for (let y = 0; y < s.height; y++) {
      const r = base + y * rb, o = y * s.width;
      if (s.depth === 8) o8.set(raw.subarray(r, r + s.width), o);
      else if (s.depth === 16) for (let x = 0; x < s.width; x++) o8[o + x] = raw[r + 2 * x];
      else if (s.depth === 1) for (let x = 0; x < s.width; x++) o8[o + x] = (raw[r + (x >> 3)] >> (7 - (x & 7))) & 1 ? 0 : 255;
      else for (let x = 0; x < s.width; x++) { const f = view.getFloat32(r + 4 * x); o8[o + x] = f > 0 ? (f < 1 ? Math.floor(f * 255 + 0.5) : 255) : 0; }
    }
    out.push(o8);
  }
  return out;
}

// The color channels of a mode: RGB and Lab 3, CMYK 4, the others 1 (gray).
export const colorCount = (mode) => (mode === 3 || mode === 9 ? 3 : mode === 4 ? 4 : 1);
const gamma = (v) => (v <= 0.0031308 ? 12.92 * v : 1.055 * Math.pow(v, 1 / 2.4) - 0.055);
const toByte = (v) => (!(v > 0) ? 0 : v >= 1 ? 255 : Math.floor(v * 255 + 0.5));

// n pixels of 8-bit planes `color` (and `alpha`, or opaque) in color mode
// `mode` as RGBA; an indexed image through `palette` (768 bytes).
export function toRgba(mode, color, alpha, n, palette) {
  const out = new Uint8ClampedArray(n * 4), absent = mode === 4 ? 255 : 0;
  const at = (c, i) => (color[c] ? color[c][i] : absent);
  const finv = (t) => (t > 6 / 29 ? t * t * t : 3 * (6 / 29) * (6 / 29) * (t - 4 / 29));
  for (let i = 0; i < n; i++) {
    const o = 4 * i;
    if (mode === 3) { out[o] = at(0, i); out[o + 1] = at(1, i); out[o + 2] = at(2, i); }
    else if (mode === 4) { const k = at(3, i); for (let c = 0; c < 3; c++) out[o + c] = Math.floor((at(c, i) * k + 127) / 255); }
    else if (mode === 9) {
      const L = at(0, i) * 100 / 255, fy = (L + 16) / 116, fx = fy + (at(1, i) - 128) / 500, fz = fy - (at(2, i) - 128) / 200;
      const X = 0.96422 * finv(fx), Y = finv(fy), Z = 0.82521 * finv(fz);
      out[o] = toByte(gamma(3.1338561 * X - 1.6168667 * Y - 0.4906146 * Z));
      out[o + 1] = toByte(gamma(-0.9787684 * X + 1.9161415 * Y + 0.0334540 * Z));
      out[o + 2] = toByte(gamma(0.0719453 * X - 0.2289914 * Y + 1.4052427 * Z));
    } else if (mode === 2) {
      const x = at(0, i);
      for (let c = 0; c < 3; c++) out[o + c] = palette && 256 * c + x < palette.length ? palette[256 * c + x] : 0;
    } else out[o] = out[o + 1] = out[o + 2] = at(0, i);
    out[o + 3] = alpha ? alpha[i] : 255;
  }
  return out;
}

// {what, run} for the image item `id` stands for (the composite, a layer or
// one of its channels; inside them too), where run() resolves to {width,
// height, rgba}; null when it stands for none. `doc` is findDocument's.
export function imageOf(doc, items, source, id, tr) {
  if (!doc.ok) return null;
  // The bytes [o, o + n): read from the file when the source reads on demand.
  const bytesAt = async (o, n) => (source.read ? source.read(o, n) : source.bytes(o, n));
  const shapeOf = (w, h) => ({ width: w, height: h, depth: doc.depth, rowCount: doc.version === 2 ? 4 : 2 });
  async function decodeChannel(c, s) {
    if (c.offset < 0 || c.length < 2) throw new Error(tr('channelNoData', c.id));
    const head = await bytesAt(c.offset, 2);
    if (!head) throw new Error(tr('channelNotCarried', c.id));
    const compression = head[0] << 8 | head[1];
    justify(s, compression, c.length - 2, 1, 1, tr);
    const src = await bytesAt(c.offset + 2, c.length - 2);
    if (!src) throw new Error(tr('bytesNotCarried'));
    return (await decodePlanes(src, compression, s, 1, 1, tr))[0];
  }
  async function composite() {
    const s = shapeOf(doc.width, doc.height), n = colorCount(doc.mode);
    if (doc.composite < 0) throw new Error(tr('noImageData'));
    const head = await bytesAt(doc.composite, 2);
    if (!head) throw new Error(tr('imageNotCarried'));
    const compression = head[0] << 8 | head[1];
    justify(s, compression, source.size - doc.composite - 2, doc.channels, n, tr);
    const src = await bytesAt(doc.composite + 2, source.size - doc.composite - 2);
    if (!src) throw new Error(tr('bytesNotCarried'));
    const planes = await decodePlanes(src, compression, s, doc.channels, n, tr);
    return { width: s.width, height: s.height, rgba: toRgba(doc.mode, planes, null, s.width * s.height, doc.palette) };
  }
  async function layerImage(layer) {
    const s = shapeOf(layer.rect.right - layer.rect.left, layer.rect.bottom - layer.rect.top);
    const color = [], n = colorCount(doc.mode);
    let alpha = null;
    for (const c of layer.channels) {
      if (c.id === -1 && !alpha) alpha = await decodeChannel(c, s);
      else if (c.id >= 0 && c.id < n && !color[c.id]) color[c.id] = await decodeChannel(c, s);
    }
    return { width: s.width, height: s.height, rgba: toRgba(doc.mode, color, alpha, s.width * s.height, doc.palette) };
  }
  async function channelImage(layer, c) {
    const r = c.id === -2 && layer.mask ? layer.mask : layer.rect;
    const s = shapeOf(r.right - r.left, r.bottom - r.top);
    const plane = await decodeChannel(c, s);
    return { width: s.width, height: s.height, rgba: toRgba(1, [plane], null, s.width * s.height) };
  }
  for (let p = id; p >= 0; p = items[p].parent) {
    if (items[p].label === source.labels.ImageData) return { what: tr('imageComposite'), run: composite };
    const layer = doc.layers.find((x) => x.id === p);
    if (!layer) continue;
    const ch = layer.channels.find((c) => c.item === id || items[id].parent === c.item);
    const name = layer.name || tr('imageLayer', layer.index);
    if (ch) return { what: tr('imageChannel', ch.id, name), run: () => channelImage(layer, ch) };
    return { what: tr('imageLayerNamed', layer.index, layer.name), run: () => layerImage(layer) };
  }
  return null;
}
