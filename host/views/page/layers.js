// The document's layers and images as the tree shows them, found by the
// plug-in's labels (the source's, host/views/structure_labels.h) and read
// from the file's bytes at the offsets the tree gives; and the Layers panel.
import { esc, pascalString, unicodeString } from './texts.js';

// The keys of the blocks that make a layer an adjustment or fill layer.
export const ADJUSTMENTS = ['levl', 'curv', 'brit', 'blnc', 'hue ', 'hue2', 'selc', 'thrs', 'nvrt', 'post', 'mixr', 'grdm',
                            'phfl', 'expA', 'vibA', 'clrL', 'blwh', 'SoCo', 'GdFl', 'PtFl'];

// Reading the tree: children by the start of their label, numbers from the
// file's bytes under a field.
export function treeReader(items, source) {
  const label = (id) => items[id].label;
  const kids = (id) => items[id].kids;
  const child = (id, head) => kids(id).find((k) => label(k).startsWith(head));
  // The first item below `id`, in stream order, whose label starts with `head`.
  function find(id, head) {
    for (const k of kids(id)) {
      if (label(k).startsWith(head)) return k;
      const below = find(k, head);
      if (below !== undefined) return below;
    }
    return undefined;
  }
  const ranged = (id) => id !== undefined && items[id].offset >= 0 && items[id].size >= 0;
  const bytesOf = (id) => (ranged(id) ? source.bytes(items[id].offset, items[id].size) : null);
  // The big-endian number the file holds at a field (up to 8 bytes), or null.
  function num(id) {
    if (!ranged(id) || items[id].size < 1 || items[id].size > 8) return null;
    const b = bytesOf(id);
    if (!b) return null;
    let v = 0;
    for (const x of b) v = v * 256 + x;
    return v;
  }
  const signed = (id, bits) => { const v = num(id); return v === null ? null : v >= 2 ** (bits - 1) ? v - 2 ** bits : v; };
  const fourcc = (id) => { const b = ranged(id) ? source.bytes(items[id].offset, 4) : null; return b ? String.fromCharCode(...b) : ''; };
  // The big-endian number in the first 4 bytes of an item of 4 bytes or more, or null.
  const first32 = (id) => {
    const b = ranged(id) && items[id].size >= 4 ? source.bytes(items[id].offset, 4) : null;
    return b ? b[0] * 2 ** 24 + (b[1] << 16) + (b[2] << 8) + b[3] : null;
  };
  return { label, kids, child, find, ranged, bytesOf, num, signed, fourcc, first32 };
}

// What a layer is, from its section divider and the tagged blocks it carries.
export function kindOf(layer) {
  const has = (k) => layer.blocks[k] !== undefined;
  if (layer.section === 1 || layer.section === 2) return 'group';
  if (layer.section === 3) return 'end of group';
  if (has('TySh') || has('tySh')) return 'text';
  if (has('SoLd') || has('PlLd') || has('SoLE')) return 'smart object';
  // A shape layer keeps its fill in its vector stroke content block.
  if (has('vscg')) return 'shape';
  if (ADJUSTMENTS.some(has)) return 'adjustment';
  return 'pixel';
}

// The document: {ok, version, channels, height, width, depth, mode, palette,
// layers: [{id, index, rect, channels: [{id, item, offset, length}], mask,
// hidden, blocks, name, section, kind}], composite (the offset of the image
// data's compression word, or -1)}. `ok` is false when the tree shows no
// file header to read.
export function findDocument(items, source) {
  const doc = { ok: false, layers: [], composite: -1, palette: null };
  if (!items.length) return doc;
  const t = treeReader(items, source);
  const { label, kids, child, ranged, num, signed, fourcc } = t;
  const L = source.labels;
  const header = child(0, L.FileHeader);
  if (header === undefined) return doc;
  const f = (h) => num(child(header, h));
  Object.assign(doc, { version: f(L.Version), channels: f(L.Channels), height: f(L.Rows), width: f(L.Columns),
                       depth: f(L.Depth), mode: f(L.Mode) });
  if ([doc.version, doc.channels, doc.height, doc.width, doc.depth, doc.mode].some((v) => v === null)) return doc;
  doc.ok = true;
  const colors = child(0, L.ColorModeData);
  const colorData = colors !== undefined ? child(colors, L.ColorData) : undefined;
  if (ranged(colorData)) doc.palette = t.bytesOf(colorData);
  const lms = child(0, L.LayerAndMask);
  // The layer info section, and those of 16 and 32 bits inside tagged blocks beside it.
  const sections = [];
  for (const k of lms !== undefined ? kids(lms) : []) {
    if (label(k).startsWith(L.LayerInfo)) sections.push(k);
    else for (const kk of kids(k)) if (label(kk).startsWith(L.LayerInfo)) sections.push(kk);
  }
  for (const section of sections) {
    const structure = child(section, L.LayerStructure);
    if (structure === undefined) continue;
    const data = child(section, L.ChannelImageData);
    let at = ranged(data) ? items[data].offset : -1;
    for (const rec of kids(structure)) {
      if (!label(rec).startsWith(L.LayerRecord)) continue;
      const layer = { id: rec, index: Number(label(rec).slice(L.LayerRecord.length, -1)), channels: [], blocks: {} };
      const r = (h) => signed(child(rec, h), 32);
      layer.rect = { top: r(L.LayerTop), left: r(L.LayerLeft), bottom: r(L.LayerBottom), right: r(L.LayerRight) };
      for (const info of kids(rec)) {
        if (!label(info).startsWith(L.ChannelInfo)) continue;
        const cid = signed(child(info, L.ChannelId), 16), length = num(child(info, L.ChannelLength));
        if (cid === null || length === null) continue;
        layer.channels.push({ id: cid, item: info, offset: at, length });
        if (at >= 0) at += length;
      }
      const mask = child(rec, L.LayerMask);
      if (mask !== undefined && num(child(mask, L.MaskSize)) >= 20) {
        const m = (h) => signed(child(mask, h), 32);
        layer.mask = { top: m(L.MaskTop), left: m(L.MaskLeft), bottom: m(L.MaskBottom), right: m(L.MaskRight) };
      }
      layer.hidden = ((num(child(rec, L.LayerFlags)) || 0) & 2) !== 0;
      // Tagged blocks: nodes with a signature and a key.
      for (const k of kids(rec)) {
        const key = child(k, L.BlockKey), sig = child(k, L.BlockSignature);
        if (key !== undefined && sig !== undefined) layer.blocks[fourcc(key)] = k;
      }
      layer.name = layerName(t, L, rec, layer.blocks.luni);
      const divider = layer.blocks.lsct !== undefined ? layer.blocks.lsct : layer.blocks.lsdk;
      layer.section = divider !== undefined ? dividerType(t, L, divider) : 0;
      layer.kind = kindOf(layer);
      doc.layers.push(layer);
    }
  }
  const image = child(0, L.ImageData);
  const compression = image !== undefined ? child(image, L.Compression) : undefined;
  if (ranged(compression)) doc.composite = items[compression].offset;
  return doc;
}

// The type of a section divider block: its "Type", or where the analysis
// does not dissect the block (a nested divider, lsdk) the first 4 bytes of
// its data; 0 when neither is there.
function dividerType(t, L, block) {
  const type = t.child(block, L.SectionType);
  if (type !== undefined) return t.num(type) || 0;
  return t.first32(t.child(block, L.PlainData)) || 0;
}

// The Unicode name when the layer has one, else its Pascal name.
function layerName(t, L, rec, luni) {
  const field = luni !== undefined ? t.child(luni, L.UnicodeLayerName) : undefined;
  const unicode = unicodeString(t.bytesOf(field));
  return unicode !== null ? unicode : pascalString(t.bytesOf(t.find(rec, L.LayerName)));
}

// The layers top down, indented by the groups the section dividers make:
// the HTML of each row, in the order shown (a name cut short by the panel
// shows whole on hover).
export function layerRows(doc, tr) {
  let depth = 0;
  const rows = [];
  for (let i = doc.layers.length - 1; i >= 0; i--) {
    const layer = doc.layers[i];
    if (layer.kind === 'end of group') { depth = Math.max(0, depth - 1); continue; }
    rows.push('<div class="lyr" data-layer="' + i + '" style="padding-left:' + (8 + depth * 14) + 'px"><span class="eye' +
              (layer.hidden ? ' off" title="' + esc(tr('layerHidden')) + '">○' : '" title="' + esc(tr('layerVisible')) + '">●') + '</span><span title="' + esc(layer.name) + '" class="lname">' +
              (layer.kind === 'group' ? '▾ ' : '') + esc(layer.name) + '</span><span class="kind">' + esc(tr(layerKindText[layer.kind])) + '</span></div>');
    if (layer.kind === 'group') depth++;
  }
  return rows;
}

// The name of the text of each kind.
export const layerKindText = { group: 'layerGroup', text: 'layerText', 'smart object': 'layerSmartObject', shape: 'layerShape', adjustment: 'layerAdjustment',
                               pixel: 'layerPixel' };

// Lists the layers in `pane`; a click on one calls `select(id)` with its
// record. Only the rows in sight are drawn (over a spacer as tall as all of
// them), so that thousands of layers cost what a screenful does.
export function startLayers(pane, doc, tr, select) {
  let on = -1;  // the layer shown
  if (!doc.layers.length) {
    const none = document.createElement('div');
    none.className = 'none';
    none.textContent = tr(doc.ok ? 'noLayers' : 'notDocument');
    pane.appendChild(none);
  } else {
    const rows = layerRows(doc, tr);
    const list = document.createElement('div'), drawn = document.createElement('div');
    list.className = 'lyrList';
    drawn.className = 'lyrRows';
    list.appendChild(drawn);
    pane.appendChild(list);
    // The rows' height, from the first one drawn.
    drawn.innerHTML = rows[0];
    const rowH = Math.max(1, drawn.firstElementChild.offsetHeight || 19);
    list.style.height = rows.length * rowH + 'px';
    let pending = false;
    const draw = () => {
      pending = false;
      const top = Math.max(0, pane.scrollTop - list.offsetTop);
      const first = Math.min(rows.length - 1, Math.floor(top / rowH));
      const count = Math.ceil((pane.clientHeight || 800) / rowH) + 2;
      drawn.style.transform = 'translateY(' + first * rowH + 'px)';
      drawn.innerHTML = rows.slice(first, first + count).join('');
      const shown = on >= 0 ? drawn.querySelector('.lyr[data-layer="' + on + '"]') : null;
      if (shown) shown.classList.add('on');
    };
    pane.addEventListener('scroll', () => { if (!pending) { pending = true; requestAnimationFrame(draw); } });
    window.addEventListener('resize', () => { if (!pending) { pending = true; requestAnimationFrame(draw); } });
    draw();
  }
  pane.addEventListener('click', (e) => {
    const d = e.target.closest('.lyr');
    if (d) select(doc.layers[Number(d.dataset.layer)].id);
  });
  // Marks the layer of record `id` (when it is one) as the one shown.
  return (id) => {
    const was = pane.querySelector('.lyr.on');
    if (was) was.classList.remove('on');
    on = doc.layers.findIndex((l) => l.id === id);
    if (on >= 0) { const d = pane.querySelector('.lyr[data-layer="' + on + '"]'); if (d) d.classList.add('on'); }
  };
}
