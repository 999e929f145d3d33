// The page: the panels of one data source (see data.js) put together. The
// test and the bench reach it through window.zudPage and window.zudImages.
import { createHexView } from './hex.js';
import { startInspector } from './inspector.js';
import { findDocument, startLayers } from './layers.js';
import { imageOf } from './pixels.js';
import { startSearch } from './search.js';
import { fillTexts, translator } from './texts.js';
import { hasRange, hexNum, parseOffset, pathOf, smallestAt } from './tree.js';
import { createTreeView, detailRows, showDetails } from './tree_view.js';

export function start(document, source) {
  const $ = (id) => document.getElementById(id);
  const doc = source.doc, tr = translator(source.texts);
  document.documentElement.lang = source.lang;
  fillTexts(document, tr);
  const items = source.items;

  // ---- Header, banner, report, thumbnail ----
  $('meta').textContent = tr('meta', source.size, Math.max(0, items.length - 1)) + (source.whole || source.size === 0 ? '' : tr('bytesNear'));
  let stopOffset = -1;
  if (!doc.complete) {
    const stop = doc.stop || {};
    stopOffset = typeof stop.offset === 'number' ? stop.offset : -1;
    const banner = $('banner');
    banner.hidden = false;
    banner.textContent = tr('stopped') + (stopOffset >= 0 ? tr('stoppedAt', stopOffset + ' (' + hexNum(stopOffset) + ')') : '') +
                         ': ' + (stop.message || tr('unknownReason')) + (typeof stop.fileEnds === 'number' ? ' (' + tr('endsAt', stop.fileEnds, stop.reading) + ')' : '');
    const show = document.createElement('button');
    show.textContent = tr('showWhere');
    show.addEventListener('click', showStop);
    banner.appendChild(show);
  }
  $('report').textContent = typeof doc.report === 'string' ? doc.report : tr('noReport');
  // What the plug-in warned of, and the descriptor blocks the guard rolled back.
  const warned = (doc.warnings || []).slice();
  if (doc.rollbacks > 0) warned.push(tr('rollbacks', doc.rollbacks));
  if (warned.length) {
    const w = $('warnings');
    w.hidden = false;
    w.textContent = tr('warnings') + ': ' + warned.join(' · ');
  }
  if (source.thumbnail) {
    const t = source.thumbnail;
    $('thumb').hidden = false;
    $('thumbImg').src = 'data:image/jpeg;base64,' + t.base64;
    $('thumbCaption').textContent = tr('thumbnailCaption', t.resource, t.size, t.offset);
    $('thumbImg').addEventListener('click', () => selectRange(t.offset, t.size, tr('thumbnailData')));
  }

  // ---- The tree, the details and the hex view ----
  let inspect = null;  // the data inspector's, once it is there
  const tree = createTreeView($('tree'), items, tr, (id) => select(id));
  const hex = createHexView($('hex'), $('hexSpacer'), $('hexRows'), source, stopOffset, (o) => {
    // A click on a byte selects the smallest item that covers it and inspects that very byte.
    const best = smallestAt(items, o);
    if (best >= 0) select(best);
    if (inspect) inspect(o);
  });
  let selected = -1;
  const selectHooks = [];  // called with the id of each selected item
  function select(id) {
    tree.mark(id);
    selected = id;
    const j = items[id].j;
    showDetails($('details'), pathOf(items, id), j.label, detailRows(j, tr));
    if (hasRange(j)) hex.scrollTo(j.offset, j.offset, j.offset + j.size);
    else hex.highlight(-1, -1);
    for (const hook of selectHooks) hook(id);
  }
  function selectRange(offset, size, title) {
    tree.mark(-1);
    selected = -1;
    showDetails($('details'), '', title, '<tr><td>' + tr('offset') + '</td><td class="mono">' + offset + ' (' + hexNum(offset) + ')</td></tr><tr><td>' +
                tr('size') + '</td><td class="mono">' + size + '</td></tr>');
    hex.scrollTo(offset, offset, offset + size);
  }
  function showStop() {
    // The innermost item the analysis reached, and the offset where it stopped.
    if (items.length > 1) select(items.length - 1);
    if (stopOffset >= 0) hex.scrollTo(stopOffset, selected >= 0 && hasRange(items[selected].j) ? hex.start : -1, hex.end);
  }
  startSearch($('search'), $('results'), items, tr, select, () => selected);
  // Keys in the tree: up and down move, right opens, left closes or goes to the parent.
  document.addEventListener('keydown', (e) => {
    if (e.target === $('search') || e.target === $('zudGoto') || selected < 0) return;
    const rows = tree.rowsInSight();
    const at = rows.indexOf(selected);
    if (e.key === 'ArrowDown' && at + 1 < rows.length) select(rows[at + 1]);
    else if (e.key === 'ArrowUp' && at > 0) select(rows[at - 1]);
    else if (e.key === 'ArrowRight') tree.setOpen(selected, true);
    else if (e.key === 'ArrowLeft') { if (items[selected].open) tree.setOpen(selected, false); else if (items[selected].parent >= 0) select(items[selected].parent); }
    else return;
    e.preventDefault();
  });
  if (!doc.complete) tree.markStopped();
  window.zudPage = { items, select, setOpen: tree.setOpen, reveal: tree.reveal, byteAt: source.byteAt, fileSize: source.size, selectHooks,
                     scrollHexTo: hex.scrollTo, selected: () => selected };

  // ---- Layers, pixels and the data inspector ----
  // A page made without them (data-panels="off" on its root) is what the
  // bench compares their cost with.
  const panelsStarted = performance.now();
  if (document.documentElement.dataset.panels === 'off') {
    for (const id of ['zudLayers', 'zudImgRow', 'zudNav']) $(id).remove();
    return;
  }
  inspect = startInspector($('zudInspAt'), $('zudInspTable'), source, tr);
  const model = { ok: false, layers: [], composite: -1, palette: null };
  let markLayer = () => {};
  const canvas = $('zudCanvas'), cap = $('zudPixCap');
  let showing = 0, shown = null;
  async function showPixels(id) {
    const image = imageOf(model, items, source, id, tr);
    markLayer(id);
    const ticket = ++showing;
    if (!image) { canvas.hidden = true; cap.textContent = tr('noPixels'); canvas.dataset.state = 'none'; return; }
    cap.textContent = tr('decoding', image.what);
    canvas.dataset.state = 'busy';
    try {
      const r = await image.run();
      if (ticket !== showing) return;
      shown = r;
      canvas.width = r.width; canvas.height = r.height;
      canvas.getContext('2d').putImageData(new ImageData(r.rgba, r.width, r.height), 0, 0);
      canvas.hidden = false;
      canvas.dataset.state = 'shown';
      cap.textContent = image.what + ': ' + r.width + ' × ' + r.height;
    } catch (e) {
      if (ticket !== showing) return;
      canvas.hidden = true;
      canvas.dataset.state = 'error';
      cap.textContent = image.what + ': ' + e.message;
    }
  }
  selectHooks.push((id) => {
    const j = items[id].j;
    if (typeof j.offset === 'number') inspect(j.offset);
    showPixels(id);
  });

  // Go to an offset; the next field the plug-in left undissected.
  function goTo(text) {
    const o = parseOffset(text);
    if (!(o >= 0 && o < source.size)) { $('zudInspAt').textContent = tr('noOffset', text); return false; }
    const id = smallestAt(items, o);
    if (id >= 0) select(id);
    hex.scrollTo(o, o, o + 1);
    inspect(o);
    return true;
  }
  $('zudGoto').addEventListener('keydown', (e) => { if (e.key === 'Enter') goTo(e.target.value); });
  const undissected = (id) => items[id].label.startsWith(source.labels.UnknownData) || items[id].label === source.labels.PlainData;
  function nextUndissected() {
    for (let k = 1; k <= items.length; k++) {
      const id = (selected + k + items.length) % items.length;
      if (id > 0 && undissected(id)) { select(id); return id; }
    }
    return -1;
  }
  $('zudNext').addEventListener('click', nextUndissected);
  // The layers are found and listed once the page is open (after its load
  // event, which they would hold back); `setupMs` is what that and the
  // panels' start took, `ready` resolves after it (the bench and the test read
  // them).
  // A source that reads on demand reads the small items' bytes first (the
  // layers are read from them), from now on, while the page is drawn. (A
  // File that cannot be read leaves them to what is at hand.)
  const prepared = source.prepare ? source.prepare(items).catch(() => {}) : null;
  const api = { doc: model, goTo, nextUndissected, inspect, imageOf: (id) => imageOf(model, items, source, id, tr), shown: () => shown, setupMs: 0 };
  const t0 = performance.now();
  const whenOpen = (fn) => (document.readyState === 'complete' ? setTimeout(fn, 0)
                                                                : window.addEventListener('load', () => setTimeout(fn, 0), { once: true }));
  api.ready = new Promise((resolve) => whenOpen(async () => {
    await prepared;
    const t = performance.now();
    Object.assign(model, findDocument(items, source));
    markLayer = startLayers($('zudLayers'), model, tr, select);
    api.setupMs = performance.now() - t + (t0 - panelsStarted);
    resolve();
    // A tree read as it is shown is read whole while the page is idle, so
    // that the first search finds its items' JSON at hand.
    if (items.readWhile && window.requestIdleCallback) {
      const idle = (deadline) => { if (!items.readWhile(() => deadline.timeRemaining() > 8)) requestIdleCallback(idle); };
      requestIdleCallback(idle);
    }
  }));
  window.zudImages = api;
}
