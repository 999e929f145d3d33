// The hex view: a spacer as tall as the file's rows (at most MAX_SPACER
// pixels) and only the rows in sight drawn over it.
import { esc } from './texts.js';
import { hexByte } from './tree.js';

export const ROW_H = 18;
export const PER_ROW = 16;
export const MAX_SPACER = 8000000;

// One row of the view as HTML: the offset, PER_ROW bytes (·· where the
// source does not hold them), the ASCII; [hlStart, hlEnd) highlighted and
// `stop` outlined.
export function hexRowHtml(source, row, hlStart, hlEnd, stop) {
  const base = row * PER_ROW;
  let line = '<div class="hr"><span class="o">' + base.toString(16).toUpperCase().padStart(8, '0') + '</span>';
  let ascii = '';
  for (let k = 0; k < PER_ROW; k++) {
    const o = base + k;
    if (o >= source.size) { line += '<span class="b">  </span>'; continue; }
    const b = source.byteAt(o);
    let cls = 'b' + (k === 7 ? ' gap' : '') + (b < 0 ? ' none' : '');
    if (o >= hlStart && o < hlEnd) cls += ' sel';
    if (o === stop) cls += ' stop';
    line += '<span class="' + cls + '" data-o="' + o + '">' + (b < 0 ? '··' : hexByte(b)) + '</span>';
    ascii += b < 0 ? ' ' : b >= 0x20 && b < 0x7f ? String.fromCharCode(b) : '.';
  }
  return line + '<span class="a">' + esc(ascii) + '</span></div>';
}

// The view in `hex` (with its `spacer` and `rowsEl`) of `source`;
// `onByte(offset)` is called for a click on a byte.
export function createHexView(hex, spacer, rowsEl, source, stop, onByte) {
  const totalRows = Math.max(1, Math.ceil(source.size / PER_ROW));
  const spacerH = Math.min(totalRows * ROW_H, MAX_SPACER);
  spacer.style.height = spacerH + 'px';
  const view = { start: -1, end: -1 };
  let pending = false;
  const visibleRows = () => Math.max(1, Math.floor(hex.clientHeight / ROW_H));
  const lastFirstRow = () => Math.max(0, totalRows - visibleRows());
  function firstRow() {
    const range = spacerH - hex.clientHeight;
    return range > 0 ? Math.min(lastFirstRow(), Math.round(hex.scrollTop / range * lastFirstRow())) : 0;
  }
  function draw() {
    pending = false;
    const first = firstRow(), count = visibleRows() + 1;
    let html = '';
    for (let r = first; r < Math.min(totalRows, first + count); r++) html += hexRowHtml(source, r, view.start, view.end, stop);
    rowsEl.style.transform = 'translateY(' + hex.scrollTop + 'px)';
    rowsEl.innerHTML = html;
    // A source that reads its bytes on demand reads those of the rows in
    // sight, and they are drawn again when they are there.
    const coming = source.load ? source.load(first * PER_ROW, count * PER_ROW) : null;
    if (coming) coming.then(requestDraw, () => {});  // a File that cannot be read shows ··
  }
  function requestDraw() {
    if (!pending) { pending = true; requestAnimationFrame(draw); }
  }
  view.highlight = (start, end) => { view.start = start; view.end = end; requestDraw(); };
  // Brings `offset` into sight (two rows below the top) and highlights [start, end).
  view.scrollTo = (offset, start, end) => {
    const row = Math.max(0, Math.floor(offset / PER_ROW) - 2);
    const range = spacerH - hex.clientHeight, last = lastFirstRow();
    hex.scrollTop = last > 0 && range > 0 ? Math.min(row, last) / last * range : 0;
    view.start = start; view.end = end;
    draw();
  };
  view.draw = draw;
  hex.addEventListener('scroll', requestDraw);
  window.addEventListener('resize', requestDraw);
  hex.addEventListener('click', (e) => {
    const b = e.target.closest('.b');
    if (b && b.dataset.o !== undefined) onByte(Number(b.dataset.o));
  });
  draw();
  return view;
}
