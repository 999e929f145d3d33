// The analysed tree as the page reads it: the document's nested items
// (zudhost --json's "tree") flattened in stream order, each with its parent,
// depth and children. Nothing here touches the page.

// [{id, j, parent, depth, kids}], the root first; `j` is the item as the JSON
// gives it. End records close their node and are no items of their own.
// Every item is made with room for what the views keep on it (el, kidsEl,
// open, shown: the tree view's; search: the search's), so that all have one
// shape: a tree of 300,000 items is flattened in one pass, with no second
// one to add fields.
export function flattenTree(doc) {
  const items = [];
  if (!doc || !doc.tree) return items;
  const nodes = [doc.tree], parents = [-1];
  while (nodes.length) {
    const j = nodes.pop(), parent = parents.pop(), id = items.length;
    items.push({ id, j, parent, depth: parent >= 0 ? items[parent].depth + 1 : 0, kids: [],
                 el: null, kidsEl: null, open: false, shown: 0, search: null });
    if (parent >= 0) items[parent].kids.push(id);
    const children = j.children;
    if (children) for (let i = children.length - 1; i >= 0; i--) if (children[i].kind !== 'end') { nodes.push(children[i]); parents.push(id); }
  }
  return items;
}

export const hexNum = (n) => '0x' + n.toString(16).toUpperCase();
export const hexByte = (b) => (b < 16 ? '0' : '') + b.toString(16).toUpperCase();
export const spaced = (hex) => (hex.match(/../g) || []).join(' ');
export const hasRange = (j) => typeof j.offset === 'number' && typeof j.size === 'number';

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
  for (let p = items[id].parent; p >= 0; p = items[p].parent) names.unshift(items[p].j.label);
  return names.join(' › ');
}

// The smallest item that covers offset o (of equal sizes the last), or -1.
export function smallestAt(items, o) {
  let best = -1;
  for (const it of items) {
    const j = it.j;
    if (hasRange(j) && o >= j.offset && o < j.offset + j.size && (best < 0 || j.size <= items[best].j.size)) best = it.id;
  }
  return best;
}

// The offset in `text`, decimal or hex (0x1A2B, $1A2B), or NaN.
export function parseOffset(text) {
  const t = text.trim().toLowerCase();
  return /^(0x|\$)[0-9a-f]+$/.test(t) ? parseInt(t.replace('$', '0x'), 16) : /^[0-9]+$/.test(t) ? parseInt(t, 10) : NaN;
}
