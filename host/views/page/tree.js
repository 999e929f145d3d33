// The analysed tree as the page reads it: the document's items flattened in
// stream order, each with its parent, depth and children, from zudhost
// --json's nested "tree" (flattenTree) or from the tables of a tree written
// apart (tableTree). Nothing here touches the page.
//
// Every item has one shape, whichever it comes from:
//   id, parent, depth   its place (parent -1 for the root)
//   kids                the ids of its children
//   j                   the item as the JSON gives it (a node's "children" aside)
//   label, offset, size its label, and its offset and size (-1 where it has none)
//   el, kidsEl, open, shown, search   what the views keep on it
// End records close their node and are no items of their own.

// An item of the nested tree: its JSON is at hand.
class JsonItem {
  constructor(id, j, parent, depth) {
    this.id = id; this.j = j; this.parent = parent; this.depth = depth; this.kids = [];
    this.el = null; this.kidsEl = null; this.open = false; this.shown = 0; this.search = null;
  }
  get label() { return this.j.label; }
  get offset() { return typeof this.j.offset === 'number' ? this.j.offset : -1; }
  get size() { return typeof this.j.size === 'number' ? this.j.size : -1; }
}

// [JsonItem], the root first. A tree of 300,000 items is flattened in one
// pass, each item made whole at once.
export function flattenTree(doc) {
  const items = [];
  if (!doc || !doc.tree) return items;
  const nodes = [doc.tree], parents = [-1];
  while (nodes.length) {
    const j = nodes.pop(), parent = parents.pop(), id = items.length;
    items.push(new JsonItem(id, j, parent, parent >= 0 ? items[parent].depth + 1 : 0));
    if (parent >= 0) items[parent].kids.push(id);
    const children = j.children;
    if (children) for (let i = children.length - 1; i >= 0; i--) if (children[i].kind !== 'end') { nodes.push(children[i]); parents.push(id); }
  }
  return items;
}

// The tables of a tree written apart (zudhost --page-apart's items.bin,
// host/views/item_tables.h), for N items in stream order:
//   u32 N, u32 rollbacks (the guard's rollback notes in the tree),
//   i32 parent[N], u32 end[N] (one past its last descendant),
//   f64 offset[N], f64 size[N] (-1: none), u32 sameLabel[N] (the first item
//   with the same label), u32 json[N + 1] (where each item's JSON starts in
//   items.json; item i's ends before json[i + 1] - 1)
// and items.json, the items' JSON as one JSON array.
export function readTables(buffer) {
  const head = new Uint32Array(buffer, 0, 2), n = head[0];
  let at = 8;
  const take = (Type, count) => { const a = new Type(buffer, at, count); at += count * Type.BYTES_PER_ELEMENT; return a; };
  return { count: n, rollbacks: head[1], parent: take(Int32Array, n), end: take(Uint32Array, n), offset: take(Float64Array, n),
           size: take(Float64Array, n), sameLabel: take(Uint32Array, n), json: take(Uint32Array, n + 1) };
}

// An item of a tree written apart: its place and range from the tables, its
// JSON read when it is first asked for. It holds only what it has read; what
// the views keep on it starts on the prototype (a tree of 300,000 items
// costs that much less to make and to collect).
class TableItem {
  constructor(tree, id) {
    this.tree = tree; this.id = id; this.json = null; this.children = null; this.labelText = null;
  }
  get parent() { return this.tree.tables.parent[this.id]; }
  get depth() { return this.tree.depth[this.id]; }
  get j() { return this.json || (this.json = this.tree.read(this.id)); }
  get kids() {
    if (!this.children) {
      const end = this.tree.tables.end, out = [];
      for (let k = this.id + 1; k < end[this.id]; k = end[k]) out.push(k);
      this.children = out;
    }
    return this.children;
  }
  get label() {
    if (this.labelText === null) {
      const same = this.tree.tables.sameLabel[this.id];
      this.labelText = same === this.id ? this.j.label : this.tree.items[same].label;
    }
    return this.labelText;
  }
  get offset() { return this.tree.tables.offset[this.id]; }
  get size() { return this.tree.tables.size[this.id]; }
}
Object.assign(TableItem.prototype, { el: null, kidsEl: null, open: false, shown: 0, search: null });

// [TableItem] of the tables (readTables) and the items' JSON (bytes). An
// item's JSON is parsed when it is first read, on its own: opening the tree
// reads only the items drawn (and one of each label). items.readAll() reads
// every item not read yet at once, as pieces of the one array (a search);
// items.readWhile reads them a piece at a time (the page, when it is idle).
export const PIECE = 4096;
export function tableTree(tables, json) {
  const utf8 = new TextDecoder();
  const at = tables.json;
  const n = tables.count, parent = tables.parent, depth = new Int32Array(n);
  for (let id = 1; id < n; id++) depth[id] = parent[id] >= 0 ? depth[parent[id]] + 1 : 0;
  const tree = { tables, depth, items: [] };
  tree.read = (id) => JSON.parse(utf8.decode(json.subarray(at[id], at[id + 1] - 1)));
  const items = tree.items;
  for (let id = 0; id < n; id++) items.push(new TableItem(tree, id));
  // The pieces before `next` are read whole.
  let next = 0;
  function readPiece(first) {
    const last = Math.min(n, first + PIECE);
    let k = first;
    while (k < last && items[k].json !== null) k++;
    if (k === last) return;
    const piece = JSON.parse('[' + utf8.decode(json.subarray(at[first], at[last] - 1)) + ']');
    for (let i = first; i < last; i++) if (items[i].json === null) items[i].json = piece[i - first];
  }
  // Reads the pieces not read yet while `more()` says so (the page's idle
  // time); true once every item is read.
  items.readWhile = (more) => {
    for (; next < n && more(); next += PIECE) readPiece(next);
    return next >= n;
  };
  items.readAll = () => { items.readWhile(() => true); };
  return items;
}

export const hexNum = (n) => '0x' + n.toString(16).toUpperCase();
export const hexByte = (b) => (b < 16 ? '0' : '') + b.toString(16).toUpperCase();
export const spaced = (hex) => (hex.match(/../g) || []).join(' ');
export const hasRange = (j) => typeof j.offset === 'number' && typeof j.size === 'number';
// Whether an item has both an offset and a size.
export const ranged = (it) => it.offset >= 0 && it.size >= 0;

// A value, text or note as the tree shows it.
export function partText(p) {
  if ('text' in p) return '= ' + p.text;
  if ('note' in p) return '! ' + p.note;
  if (p.value === null) return '[' + spaced(p.recordBytes || p.bytes || '') + ']';
  if (p.type === 'chars') return '"' + p.value + '"';
  if (p.type === 'x32' || p.type === 'x64') return p.value + " '" + p.chars + "'";
  return String(p.value);
}

export const posText = (j) => (typeof j.offset === 'number' ? '@' + j.offset + ' (' + hexNum(j.offset) + ')' : '') +
                              (typeof j.size === 'number' ? ' +' + j.size : '');

// The labels of an item's ancestors, outermost first.
export function pathOf(items, id) {
  const names = [];
  for (let p = items[id].parent; p >= 0; p = items[p].parent) names.unshift(items[p].label);
  return names.join(' › ');
}

// The smallest item that covers offset o (of equal sizes the last), or -1.
export function smallestAt(items, o) {
  let best = -1, bestSize = 0;
  for (const it of items) {
    const at = it.offset, size = it.size;
    if (at >= 0 && size >= 0 && o >= at && o < at + size && (best < 0 || size <= bestSize)) { best = it.id; bestSize = size; }
  }
  return best;
}

// The offset in `text`, decimal or hex (0x1A2B, $1A2B), or NaN.
export function parseOffset(text) {
  const t = text.trim().toLowerCase();
  return /^(0x|\$)[0-9a-f]+$/.test(t) ? parseInt(t.replace('$', '0x'), 16) : /^[0-9]+$/.test(t) ? parseInt(t, 10) : NaN;
}
