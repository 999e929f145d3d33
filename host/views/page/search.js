// The search over labels, values, texts, notes and offsets.
import { esc } from './texts.js';
import { hexNum, partText, pathOf, posText } from './tree.js';

export const MAX_HITS = 200;

// What an item is found by, in lower case (kept on the item once made).
export function searchText(it) {
  if (it.search === null || it.search === undefined) {
    let s = it.j.label;
    for (const p of it.j.parts || []) s += '\n' + partText(p);
    if (typeof it.j.hostText === 'string') s += '\n' + it.j.hostText;
    // What zudhost names or reads where the plug-in does not.
    if (typeof it.j.hostName === 'string') s += '\n' + it.j.hostName;
    if (typeof it.j.hostValue === 'string') s += '\n' + it.j.hostValue;
    if (typeof it.j.offset === 'number') s += '\n@' + it.j.offset + '\n' + hexNum(it.j.offset);
    it.search = s.toLowerCase();
  }
  return it.search;
}

// {hits, total}: the ids of the first `max` items that hold `query`, and how
// many hold it in all; no hits for an empty query.
export function findHits(items, query, max = MAX_HITS) {
  const q = query.trim().toLowerCase();
  const hits = [];
  let total = 0;
  if (!q) return { hits, total };
  // A tree read on demand reads all its items at once (tree.js).
  if (items.readAll) items.readAll();
  for (const it of items) if (searchText(it).includes(q)) { if (hits.length < max) hits.push(it.id); total++; }
  return { hits, total };
}

// The search box `input` and its list of hits `results`: typing searches,
// Enter steps to the next hit, a click on a hit selects it.
export function startSearch(input, results, items, tr, select, selected) {
  let hits = [], timer = 0;
  function run() {
    const found = findHits(items, input.value);
    hits = found.hits;
    if (!input.value.trim()) { results.hidden = true; results.innerHTML = ''; return; }
    let html = '<div class="count">' + esc(tr('matches', found.total)) + (found.total > MAX_HITS ? esc(tr('firstShown', MAX_HITS)) : '') + '</div>';
    for (const id of hits) {
      const j = items[id].j;
      html += '<div class="hit" data-id="' + id + '"><b>' + esc(j.label) + '</b> ' + esc((j.parts || []).map(partText).join(' ')) +
              ' <span style="color:var(--dim)">' + esc(posText(j)) + ' · ' + esc(pathOf(items, id)) + '</span></div>';
    }
    results.innerHTML = html;
    results.hidden = false;
  }
  input.addEventListener('input', () => { clearTimeout(timer); timer = setTimeout(run, 150); });
  input.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter') return;
    clearTimeout(timer);
    run();
    if (hits.length) select(hits[(hits.indexOf(selected()) + 1) % hits.length]);
  });
  results.addEventListener('click', (e) => {
    const hit = e.target.closest('.hit');
    if (hit) select(Number(hit.dataset.id));
  });
}
