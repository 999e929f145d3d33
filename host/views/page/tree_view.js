// The tree on the page: rows built as their nodes are opened (BATCH at a
// time), and the details of the selected item.
import { esc } from './texts.js';
import { hexNum, partText, posText, spaced } from './tree.js';

const BATCH = 400;

// The tree of `items` (flattenTree's) drawn into `el`; `onSelect(id)` is
// called for a click on a row. View state (el, kidsEl, open, shown) is kept
// on the items.
export function createTreeView(el, items, tr, onSelect) {
  function rowOf(id) {
    const it = items[id], j = it.j;
    const div = document.createElement('div');
    div.className = 'item ' + j.kind;
    div.dataset.id = id;
    div.setAttribute('role', 'treeitem');
    const line = document.createElement('div');
    line.className = 'line';
    line.style.paddingLeft = (4 + it.depth * 16) + 'px';
    let html = '<span class="tog">' + (it.kids.length ? '▸' : '') + '</span><span class="label">' + esc(j.label) + '</span>';
    for (const p of j.parts || []) {
      const cls = 'text' in p ? 'txt' : 'note' in p ? 'note' : 'val';
      html += '<span class="' + cls + '">' + esc(partText(p)) + '</span>';
    }
    if (typeof j.hostText === 'string') html += '<span class="val host" title="' + esc(tr('hostRead')) + '">"' + esc(j.hostText) + '"</span>';
    if (typeof j.hostName === 'string') html += '<span class="txt host" title="' + esc(tr('hostNamed')) + '">[' + esc(j.hostName) + ']</span>';
    if (typeof j.hostValue === 'string') html += '<span class="txt host" title="' + esc(tr('hostValue')) + '">[' + esc(j.hostValue) + ']</span>';
    html += '<span class="pos">' + esc(posText(j)) + '</span>';
    line.innerHTML = html;
    div.appendChild(line);
    if (it.kids.length) {
      it.kidsEl = document.createElement('div');
      it.kidsEl.className = 'kids';
      it.kidsEl.setAttribute('role', 'group');
      it.kidsEl.hidden = true;
      div.appendChild(it.kidsEl);
      div.setAttribute('aria-expanded', 'false');
    }
    it.el = div;
    return div;
  }
  // Shows the children up to `upTo` (at least one batch more).
  function showKids(it, upTo) {
    const target = Math.min(it.kids.length, Math.max(upTo || 0, it.shown + BATCH));
    const more = it.kidsEl.lastElementChild && it.kidsEl.lastElementChild.classList.contains('more') ? it.kidsEl.lastElementChild : null;
    if (more) more.remove();
    const frag = document.createDocumentFragment();
    for (; it.shown < target; it.shown++) frag.appendChild(rowOf(it.kids[it.shown]));
    if (it.shown < it.kids.length) {
      const m = document.createElement('div');
      m.className = 'more';
      m.style.paddingLeft = (20 + (it.depth + 1) * 16) + 'px';
      m.textContent = tr('showMore', Math.min(BATCH, it.kids.length - it.shown), it.kids.length - it.shown);
      m.addEventListener('click', (e) => { e.stopPropagation(); showKids(it); });
      frag.appendChild(m);
    }
    it.kidsEl.appendChild(frag);
  }
  function setOpen(id, open) {
    const it = items[id];
    if (!it.kids.length || !it.el) return;
    it.open = open;
    if (open && it.shown === 0) showKids(it);
    it.kidsEl.hidden = !open;
    it.el.setAttribute('aria-expanded', String(open));
    it.el.querySelector('.tog').textContent = open ? '▾' : '▸';
  }
  // Makes an item's row exist and be visible.
  function reveal(id) {
    const chain = [];
    for (let p = items[id].parent; p >= 0; p = items[p].parent) chain.unshift(p);
    for (const p of chain) if (!items[p].open) setOpen(p, true);
    for (let k = 1; k <= chain.length; k++) {
      const parent = items[chain[k - 1]], child = k < chain.length ? chain[k] : id;
      const index = parent.kids.indexOf(child);
      if (index >= parent.shown) showKids(parent, index + 1);
    }
  }
  let marked = -1;
  // Marks `id` (or nothing, for -1) as the selected row and brings it into sight.
  function mark(id) {
    if (marked >= 0 && items[marked].el) items[marked].el.classList.remove('selected');
    marked = id;
    if (id < 0) return;
    reveal(id);
    items[id].el.classList.add('selected');
    items[id].el.querySelector('.line').scrollIntoView({ block: 'nearest' });
  }
  // The rows of the items a failed analysis left open, marked.
  function markStopped() {
    if (items.length < 2) return;
    reveal(items.length - 1);
    for (let p = items.length - 1; p >= 0; p = items[p].parent) if (items[p].el) items[p].el.classList.add('stopped');
  }
  // The ids of the rows in sight, top down.
  const rowsInSight = () => Array.from(el.querySelectorAll('.item')).filter((r) => r.offsetParent !== null).map((r) => Number(r.dataset.id));

  if (items.length) {
    el.appendChild(rowOf(0));
    setOpen(0, true);
  }
  el.addEventListener('click', (e) => {
    const row = e.target.closest('.item');
    if (!row || e.target.closest('.more')) return;
    const id = Number(row.dataset.id);
    if (e.target.classList.contains('tog')) setOpen(id, !items[id].open);
    else onSelect(id);
  });
  el.addEventListener('dblclick', (e) => {
    const row = e.target.closest('.item');
    if (row && !e.target.classList.contains('tog')) setOpen(Number(row.dataset.id), !items[Number(row.dataset.id)].open);
  });
  return { setOpen, reveal, mark, markStopped, rowsInSight };
}

// The rows of the details table of item `j`, as HTML.
export function detailRows(j, tr) {
  const row = (name, value, cls) => '<tr' + (cls ? ' class="' + cls + '"' : '') + '><td>' + esc(tr(name)) + '</td>' + value + '</tr>';
  const kind = { root: 'itemRoot', node: 'itemNode', field: 'itemField' }[j.kind];
  let rows = row('kind', '<td>' + esc(kind ? tr(kind) : j.kind) + (j.kind === 'field' ? '' : ', ' + esc(tr('level')) + ' ' + j.level) + '</td>');
  if (typeof j.offset === 'number') rows += row('offset', '<td class="mono">' + j.offset + ' (' + hexNum(j.offset) + ')' + (j.offset64 ? ', ' + esc(tr('bit64')) : '') + '</td>');
  if (typeof j.size === 'number') rows += row('size', '<td class="mono">' + j.size + ' (' + hexNum(j.size) + ')</td>');
  for (const p of j.parts || []) {
    if ('text' in p) rows += row('text', '<td>' + esc(p.text) + '</td>');
    else if ('note' in p) rows += row('note', '<td>' + esc(p.note) + '</td>');
    else {
      rows += row('value', '<td class="mono">' + esc(partText(p)) + ' <span style="color:var(--dim)">(' + esc(p.type) + ', ' + esc(tr('format')) + ' ' + p.format +
                  (p.encoding ? ', ' + esc(tr('encoding')) + ' ' + esc(p.encoding) : '') + ')</span></td>');
      rows += row('recordBytes', '<td class="mono">' + esc(spaced(p.recordBytes || '')) + '</td>', 'recordBytes');
    }
  }
  if (typeof j.hostText === 'string') rows += row('value', '<td>"' + esc(j.hostText) + '" <span class="host">(' + esc(tr('hostRead')) + ')</span></td>', 'hostText');
  if (typeof j.hostName === 'string') rows += row('text', '<td>' + esc(j.hostName) + ' <span class="host">(' + esc(tr('hostNamed')) + ')</span></td>', 'hostName');
  if (typeof j.hostValue === 'string') rows += row('value', '<td>' + esc(j.hostValue) + ' <span class="host">(' + esc(tr('hostValue')) + ')</span></td>', 'hostValue');
  if (typeof j.fileBytes === 'string') rows += row('fileBytes', '<td class="mono">' + esc(spaced(j.fileBytes)) + (j.size > j.fileBytes.length / 2 ? ' …' : '') + '</td>', 'fileBytes');
  return rows;
}

// Fills the details panel: the path, the title and the rows.
export function showDetails(el, path, title, rows) {
  el.innerHTML = '<div class="path">' + esc(path) + '</div><div class="title">' + esc(title) + '</div><table>' + rows + '</table>';
}
