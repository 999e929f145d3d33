// The browser page: opens files (picker, drag and drop, window.zudApp), has
// the worker analyse them with zudhost compiled to WebAssembly, and shows
// what zudhost shows: one file's page (as --html writes it, --partial's tree
// for a damaged file), two files' structure diff (--diff), many files' table
// (--summary), each row opening its file. Text from files goes into the page
// as text only (textContent), never as markup.
/* global zudAppTexts */
(() => {
  const $ = (id) => document.getElementById(id);
  let lang = 'en';
  const text = (key, ...args) => { const t = zudAppTexts[lang][key]; return typeof t === 'function' ? t(...args) : t; };

  // ---- The worker ----
  const workerUrl = URL.createObjectURL(new Blob([$('zud-worker').textContent], { type: 'text/javascript' }));
  const worker = new Worker(workerUrl);
  let nextId = 1;
  const waiting = new Map();
  worker.onmessage = (e) => {
    const w = waiting.get(e.data.id);
    if (!w) return;
    waiting.delete(e.data.id);
    e.data.ok ? w.resolve(e.data) : w.reject(new Error(e.data.error));
  };
  worker.onerror = (e) => { for (const w of waiting.values()) w.reject(new Error(e.message)); waiting.clear(); };
  function ask(message, transfer) {
    const id = nextId++;
    return new Promise((resolve, reject) => {
      waiting.set(id, { resolve, reject });
      worker.postMessage({ id, ...message }, transfer || []);
    });
  }
  // One zudhost command line in the worker, in the page's language. File names
  // come after '--': a file may be called like an option.
  let lastRunMs = 0;
  const run = (args, page) => ask({ op: 'run', args: ['--lang', lang, ...args], page: page || false }).then((r) => { lastRunMs = r.ms; return r; });

  // ---- What is open ----
  // entries: [{name, file}], name the path below the folder opened (or the file's name).
  let entries = [];
  let summaryEntries = null;  // the table's files while one of them is shown
  let view = null;            // 'page', 'diff', 'summary'

  function show(which) {
    view = which;
    if (which !== 'page') shownName = null;
    $('welcome').hidden = true;
    $('pageFrame').hidden = which !== 'page';
    $('diffView').hidden = which !== 'diff';
    $('summaryView').hidden = which !== 'summary';
    $('backBar').hidden = !(which === 'page' && summaryEntries);
  }
  function setMessages(lines) {
    const m = lines.filter((l) => l.trim() !== '').join('\n');
    $('messages').textContent = m;
    $('messages').hidden = m === '';
  }
  const status = (s) => { $('appStatus').textContent = s; };
  // Once the next frame is drawn; a page in the background draws none, and is done when its timers run.
  const nextFrame = (w) => Promise.race([new Promise((r) => w.requestAnimationFrame(() => w.requestAnimationFrame(r))),
                                         new Promise((r) => setTimeout(r, 200))]);

  // Names unique within one opening, as the worker mounts them.
  function normalise(files) {
    const seen = new Set();
    return Array.from(files, (f) => {
      const file = f.file || f;
      let name = (f.name && f.file ? f.name : file.webkitRelativePath || file.name).replace(/^\/+/, '');
      for (let i = 2; seen.has(name); i++) name = name.replace(/( \(\d+\))?$/, ` (${i})`);
      seen.add(name);
      return { name, file };
    });
  }

  async function mount(list) {
    await ask({ op: 'mount', files: list.map((e) => ({ name: e.name, file: e.file })) });
    entries = list;
  }

  // ---- One file: its page ----
  // The worker hands over the page zudhost writes with its data apart
  // (--page-apart): the page without its data, written into a frame; its
  // data without the tree and the file's bytes; and the tree as tables and
  // its items' JSON. The page's own modules are started on those (window.zudStart
  // in the frame) with the File: they read an item's JSON when they show it,
  // and the file's bytes as they show them.
  let shownName = null;  // the file whose page is shown
  async function showPage(entry) {
    shownName = entry.name;
    // A fresh frame for each page: the last one's memory goes with it (while
    // the worker runs), and a page the same as the last one still loads.
    const old = $('pageFrame');
    const frame = old.cloneNode(false);
    frame.removeAttribute('srcdoc');
    old.replaceWith(frame);
    let r = await run(['--page-apart', '/out/page', '--', entry.name], 'apart');
    // A damaged file's page is the tree as far as the analysis got.
    if (r.page === null && r.status !== 0) {
      const partial = await run(['--page-apart', '/out/page', '--partial', '--', entry.name], 'apart');
      if (partial.page !== null) r = partial;
    }
    setMessages([r.err]);
    if (r.page === null) {
      frame.hidden = true;
      view = 'page';
      return r;
    }
    show('page');
    const loaded = new Promise((resolve) => { frame.onload = resolve; });
    const d = frame.contentDocument;
    const p = r.page, utf8 = (bytes) => new TextDecoder().decode(bytes);
    d.open();
    d.write(utf8(p.shell));
    d.close();
    await loaded;
    frame.contentWindow.zudStart(JSON.parse(utf8(p.data)), entry.file, { tables: p.tables.byteOffset === 0 ? p.tables.buffer : p.tables.slice().buffer, json: p.json });
    listenForDrops(frame.contentWindow);
    // Drawn: the tree, and the layers once the bytes they are read from are there.
    const panels = frame.contentWindow.zudImages;
    if (panels) await panels.ready;
    await nextFrame(frame.contentWindow);
    status(text('analysed', entry.name, r.ms));
    return r;
  }

  // ---- Two files: the diff ----
  function diffLine(line) {
    const el = document.createElement('span');
    el.textContent = line + '\n';
    const kind = line[0];
    if (line.startsWith('@@')) el.className = 'hunk';
    else if (kind === '-' && !line.startsWith('---')) el.className = 'del';
    else if (kind === '+' && !line.startsWith('+++')) el.className = 'add';
    const m = /@(\d+)(?: → @(\d+))? size (\d+)/.exec(line);
    if (m && !line.startsWith('@@') && kind !== '~') {
      const first = Number(m[1]), second = m[2] !== undefined ? Number(m[2]) : first, size = Number(m[3]);
      el.classList.add('row');
      el.dataset.a = kind === '+' ? '' : String(first);
      el.dataset.b = kind === '-' ? '' : String(kind === '+' ? first : second);
      el.dataset.size = String(size);
    }
    return el;
  }
  async function hexOf(entry, offset, size) {
    const start = Math.max(0, offset - (offset % 16) - 32);
    const bytes = new Uint8Array(await entry.file.slice(start, start + 160).arrayBuffer());
    const pre = document.createDocumentFragment();
    for (let row = 0; row < bytes.length; row += 16) {
      pre.append((start + row).toString(16).toUpperCase().padStart(8, '0') + '  ');
      for (let i = row; i < Math.min(row + 16, bytes.length); i++) {
        const o = start + i, h = bytes[i].toString(16).toUpperCase().padStart(2, '0');
        if (o >= offset && o < offset + Math.max(size, 1)) { const mk = document.createElement('mark'); mk.textContent = h; pre.append(mk, ' '); }
        else pre.append(h + ' ');
      }
      pre.append('\n');
    }
    return pre;
  }
  async function selectDiffRow(el) {
    for (const s of $('diffText').querySelectorAll('.row.sel')) s.classList.remove('sel');
    el.classList.add('sel');
    $('diffHex').hidden = false;
    const size = Number(el.dataset.size);
    for (const [side, key, entry] of [['A', 'a', entries[0]], ['B', 'b', entries[1]]]) {
      const title = $('hex' + side + 'Title'), pre = $('hex' + side);
      if (el.dataset[key] === '') { title.textContent = text('notAt', side, entry.name); pre.textContent = ''; continue; }
      const offset = Number(el.dataset[key]);
      title.textContent = text('hexAt', side, entry.name, offset);
      pre.replaceChildren(await hexOf(entry, offset, size));
    }
  }
  async function showDiff() {
    const r = await run(['--diff', '--', entries[0].name, entries[1].name]);
    const out = new TextDecoder().decode(r.out);
    const listing = $('diffText');
    listing.replaceChildren();
    $('diffHex').hidden = true;
    if (r.status === 0) listing.textContent = text('same');
    else for (const line of out.replace(/\n$/, '').split('\n')) listing.append(diffLine(line));
    // A changed item is its '-' line (as in A) and its '+' line (as in B): either shows both sides.
    const label = (el) => el.textContent.slice(1).split('  @')[0];
    for (const plus of listing.querySelectorAll('.row.add')) {
      const minus = plus.previousElementSibling;
      if (minus && minus.classList.contains('del') && minus.classList.contains('row') && label(minus) === label(plus)) {
        plus.dataset.a = minus.dataset.a;
        minus.dataset.b = plus.dataset.b;
      }
    }
    setMessages([r.err]);
    show('diff');
    await nextFrame(window);
    status(text('analysed', entries.map((e) => e.name).join(' ↔ '), r.ms));
    return r;
  }
  $('diffText').addEventListener('click', (e) => { const row = e.target.closest('.row'); if (row) selectDiffRow(row); });

  // ---- Many files: the table ----
  async function showSummary() {
    const tops = [...new Set(entries.map((e) => e.name.split('/')[0]))].sort();
    const r = await run(['--summary', '--', ...tops]);
    const lines = new TextDecoder().decode(r.out).replace(/\n$/, '').split('\n');
    const byName = [...entries].sort((a, b) => b.name.length - a.name.length);
    const table = $('summaryText');
    table.replaceChildren();
    lines.forEach((line, i) => {
      const el = document.createElement('span');
      el.textContent = line + '\n';
      const entry = i > 0 && byName.find((e) => line.startsWith(e.name + ' '));
      if (entry) { el.className = 'row'; el.dataset.name = entry.name; } else if (i === 0) el.className = 'hunk';
      table.append(el);
    });
    setMessages([r.err]);
    show('summary');
    await nextFrame(window);
    status(text('analysed', text('files', entries.length), r.ms));
    return r;
  }
  $('summaryText').addEventListener('click', (e) => {
    const row = e.target.closest('.row');
    if (!row) return;
    const entry = entries.find((x) => x.name === row.dataset.name);
    queue = queue.then(async () => {
      summaryEntries = entries;
      current = () => showPage(entry);
      await current();
      $('backBar').hidden = false;
    }).catch(() => {});
  });
  $('back').addEventListener('click', () => {
    queue = queue.then(async () => {
      summaryEntries = null;
      $('backBar').hidden = true;
      current = showSummary;
      await showSummary();
    }).catch(() => {});
  });

  // ---- Opening ----
  let current = null;  // redraws what is shown (after a change of language)
  let queue = Promise.resolve();
  function open(files) {
    const list = normalise(files);
    const job = queue.then(async () => {
      if (list.length === 0) return;
      status(text('analysing'));
      summaryEntries = null;
      await mount(list);
      const folder = list.some((e) => e.name.includes('/'));
      if (list.length === 1 && !folder) current = () => showPage(list[0]);
      else if (list.length === 2 && !folder) current = showDiff;
      else current = showSummary;
      await current();
    });
    queue = job.catch(() => {});
    return job.then(() => undefined);
  }

  // The files below a dropped folder, with their paths.
  async function dropped(items) {
    const out = [];
    async function walk(entry, prefix) {
      if (entry.isFile) {
        out.push({ name: prefix + entry.name, file: await new Promise((res, rej) => entry.file(res, rej)) });
      } else if (entry.isDirectory) {
        const reader = entry.createReader();
        for (;;) {
          const batch = await new Promise((res, rej) => reader.readEntries(res, rej));
          if (batch.length === 0) break;
          for (const child of batch) await walk(child, prefix + entry.name + '/');
        }
      }
    }
    const roots = Array.from(items, (i) => i.webkitGetAsEntry && i.webkitGetAsEntry()).filter(Boolean);
    for (const r of roots) await walk(r, '');
    return out;
  }

  const viewEl = $('view');
  listenForDrops(window);
  async function onDrop(e) {
    e.preventDefault();
    viewEl.classList.remove('dropping');
    // The files are taken now: the drop's data is gone once the handler has waited.
    const items = e.dataTransfer.items, files = Array.from(e.dataTransfer.files);
    let list = files;
    // A folder's files come through its entry; where entries cannot be read (a page from disk
    // may not), the files dropped themselves.
    if (items && items.length && items[0].webkitGetAsEntry) {
      try { list = await dropped(items); } catch (err) { list = files; }
    }
    open(list);
  }
  // Drops anywhere: on the app and on the page shown in its frame.
  function listenForDrops(w) {
    w.addEventListener('dragover', (e) => { e.preventDefault(); viewEl.classList.add('dropping'); });
    w.addEventListener('dragleave', (e) => { if (!e.relatedTarget) viewEl.classList.remove('dropping'); });
    w.addEventListener('drop', onDrop);
  }
  $('openFiles').addEventListener('click', () => $('fileInput').click());
  $('openFolder').addEventListener('click', () => $('folderInput').click());
  for (const id of ['fileInput', 'folderInput'])
    $(id).addEventListener('change', (e) => { const files = Array.from(e.target.files); e.target.value = ''; open(files); });

  // ---- Language ----
  function applyTexts() {
    document.documentElement.lang = lang;
    for (const el of document.querySelectorAll('[data-text]')) el.textContent = text(el.dataset.text);
  }
  $('lang').addEventListener('change', (e) => {
    lang = e.target.value === 'ja' ? 'ja' : 'en';
    applyTexts();
    if (current) queue = queue.then(() => current()).catch(() => {});
  });
  applyTexts();

  // ---- For checks ----
  window.zudApp = {
    open,
    // The analyzed data of the one file shown, as the plug-in hands it over (zudhost --raw).
    analyzedData: () => queue.then(async () => {
      if (view !== 'page' || !shownName) throw new Error('no one file is open');
      const r = await run(['--raw', '--', shownName]);
      if (r.status !== 0) throw new Error(r.err.trim());
      return r.out;
    }),
    // What is shown: 'page', 'diff' or 'summary'.
    view: () => view,
    // How long the last zudhost command took in the worker, in milliseconds (for the bench).
    lastRunMs: () => lastRunMs,
  };
})();
