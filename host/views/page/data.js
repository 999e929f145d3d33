// The page's data source: what it shows of one file. zudhost's page carries
// it in the page itself (embeddedSource); another page may build the same
// shape from elsewhere (a worker's tree, a File read on demand), and every
// other module reads the file through it alone:
//   lang, texts   zudhost's own texts, in the language of the page
//   labels        the labels the host knows the plug-in's structures by
//                 ({FileHeader: "File header section", ...}: host/views/structure_labels.h)
//   doc           the analysed document, as zudhost --json writes it
//   size          the file's size in bytes
//   whole         whether the source holds every byte of the file
//   byteAt(o)     the byte at offset o, or -1 when the source does not hold it
//   bytes(o, n)   the bytes [o, o + n) as a Uint8Array, or null unless it holds them all
//   thumbnail     {resource, offset, size, base64} of the document's thumbnail, or null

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
  return { lang: data.lang || 'en', texts: data.texts || {}, labels, doc: data.doc, size, whole, byteAt, bytes, thumbnail: data.thumbnail || null };
}

// The source of the page this script stands in.
export function readEmbedded(document) {
  const json = (id) => JSON.parse(document.getElementById(id).textContent);
  return embeddedSource(json('zud-data'), json('zud-labels'));
}
