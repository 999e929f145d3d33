// Checks the page of zudhost --html in headless Chromium, driven through the
// DevTools protocol over a pipe (no packages needed):
//   node page_check.mjs BUILD_DIR ARTIFACT_DIR
// The page must load without console errors; opening a node and selecting a
// field must highlight exactly that field's bytes in the hex view; the search
// must find a field; the thumbnail must show; a failed run's page must say
// where it stopped; a large file's page must carry only part of the file and
// draw only the rows in sight. A screenshot goes to ARTIFACT_DIR.
import { execFileSync } from 'node:child_process';
import { launch, sleep } from '../support/devtools.mjs';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [buildDir, artifactDir] = process.argv.slice(2);
const zudhost = path.join(buildDir, 'zudhost');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zudpage-'));
fs.mkdirSync(artifactDir, { recursive: true });
let passed = 0, failed = 0;
function check(ok, what) {
  if (ok) { passed++; console.log('PASS ' + what); } else { failed++; console.log('FAIL ' + what); }
}

// ---- The browser ----
const browser = launch();
const { send } = browser;

// A tab with its console and exceptions collected; `open` takes a page's path.
async function openTab() {
  const tab = await browser.openTab();
  const openUrl = tab.open;
  tab.open = async (file) => {
    await openUrl('file://' + file);
    await sleep(100);
  };
  // A real mouse click in the middle of the element an expression yields.
  tab.click = async (elementExpression) => {
    const box = await tab.eval(`(() => { const e = ${elementExpression}; if (!e) return null;
      e.scrollIntoView({ block: 'center' }); const r = e.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
    if (!box) throw new Error('nothing to click: ' + elementExpression);
    for (const type of ['mousePressed', 'mouseReleased'])
      await tab.send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', clickCount: 1 });
    await sleep(50);
  };
  return tab;
}

// ---- Documents ----
function be16(n) { const b = Buffer.alloc(2); b.writeUInt16BE(n); return b; }
function be32(n) { const b = Buffer.alloc(4); b.writeUInt32BE(n); return b; }
function pad2(b) { return b.length % 2 ? Buffer.concat([b, Buffer.alloc(1)]) : b; }
// An RGB document of `columns` × `rows` with raw image data and, when given,
// a thumbnail resource holding `jpeg`.
function documentBytes(columns, rows, jpeg) {
  const header = Buffer.concat([Buffer.from('8BPS'), be16(1), Buffer.alloc(6), be16(3), be32(rows), be32(columns), be16(8), be16(3)]);
  let resources = Buffer.alloc(0);
  if (jpeg) {
    const rowBytes = Math.floor((24 * 64 + 31) / 32) * 4;
    const data = Buffer.concat([be32(1), be32(64), be32(48), be32(rowBytes), be32(rowBytes * 48), be32(jpeg.length),
                                be16(24), be16(1), jpeg]);
    resources = Buffer.concat([Buffer.from('8BIM'), be16(1036), Buffer.alloc(2), be32(data.length), pad2(data)]);
  }
  const image = Buffer.alloc(2 + 3 * columns * rows);
  for (let i = 2; i < image.length; i++) image[i] = (i * 7) & 0xff;
  return Buffer.concat([header, be32(0), be32(resources.length), resources, be32(0), image]);
}
function page(name, file, extra = []) {
  const out = path.join(work, name + '.html');
  try {
    execFileSync(zudhost, ['--html', out, ...extra, file], { stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (e) {
    if (!extra.includes('--partial')) throw e;  // a failed run exits 1 with its page written
  }
  return out;
}
const hex = (buf, from, to) => Array.from(buf.subarray(from, to), (b) => b.toString(16).toUpperCase().padStart(2, '0'));
const rowExpr = (label) => `Array.from(document.querySelectorAll('.item > .line')).find((l) => l.querySelector('.label').textContent === ${JSON.stringify(label)})`;
const selectedBytes = `Array.from(document.querySelectorAll('#hexRows .b.sel')).map((b) => [Number(b.dataset.o), b.textContent])`;

async function main() {
  await send('Target.setDiscoverTargets', { discover: false });
  const tab = await openTab();

  // A JPEG made by the browser itself, for the thumbnail.
  await tab.open(path.join(work, 'none.html')).catch(() => {});
  const jpegBase64 = await tab.eval(`(() => { const c = document.createElement('canvas'); c.width = 64; c.height = 48;
    const g = c.getContext('2d'); const sky = g.createLinearGradient(0, 0, 0, 48);
    sky.addColorStop(0, '#2f6fb3'); sky.addColorStop(1, '#a9d3f5'); g.fillStyle = sky; g.fillRect(0, 0, 64, 48);
    g.fillStyle = '#f5c542'; g.beginPath(); g.arc(46, 14, 8, 0, 7); g.fill();
    g.fillStyle = '#3c8d4f'; g.beginPath(); g.moveTo(0, 48); g.lineTo(22, 22); g.lineTo(40, 48); g.fill();
    return c.toDataURL('image/jpeg', 0.85).split(',')[1]; })()`);
  const jpeg = Buffer.from(jpegBase64, 'base64');
  const docBytes = documentBytes(8, 4, jpeg);
  const docFile = path.join(work, 'thumb.psd');
  fs.writeFileSync(docFile, docBytes);

  // ---- The page of a whole document ----
  tab.errors.length = 0;
  await tab.open(page('thumb', docFile));
  check(await tab.eval(`document.title.startsWith('thumb.psd')`), 'the page is titled after the file');
  check(await tab.eval(`document.querySelectorAll('#tree .item').length`) > 1, 'the tree shows the root and its sections');
  const thumb = await tab.eval(`(() => { const i = document.getElementById('thumbImg'); return [document.getElementById('thumb').hidden, i.complete, i.naturalWidth, i.naturalHeight]; })()`);
  check(thumb[0] === false && thumb[1] && thumb[2] === 64 && thumb[3] === 48, 'the thumbnail shows as a 64 × 48 image: ' + thumb);
  check(await tab.eval(`document.getElementById('report').textContent.includes('File size')`), 'the report is on the page');

  // Open the file header and select a field: its bytes and only they are highlighted.
  check(!(await tab.eval(`!!${rowExpr('Channels')}`)), 'a closed node shows no children');
  await tab.click(`${rowExpr('File header section')}.querySelector('.tog')`);
  check(await tab.eval(`!!${rowExpr('Channels')}`), 'opening a node shows its fields');
  await tab.click(rowExpr('Channels'));
  let sel = await tab.eval(selectedBytes);
  check(JSON.stringify(sel) === JSON.stringify([[12, '00'], [13, '03']]), 'selecting Channels highlights bytes 12 and 13: ' + JSON.stringify(sel));
  check(await tab.eval(`document.getElementById('details').textContent.includes('12 (0xC)')`), 'the details give the offset');

  // A field deeper in: the thumbnail resource's ID.
  await tab.click(`${rowExpr('Image resources section')}.querySelector('.tog')`);
  await tab.click(`${rowExpr('Image resource block[1]')}.querySelector('.tog')`);
  await tab.click(rowExpr('ID'));
  sel = await tab.eval(selectedBytes);
  check(JSON.stringify(sel) === JSON.stringify([[38, '04'], [39, '0C']]), 'selecting the resource ID highlights 04 0C: ' + JSON.stringify(sel));

  // The search finds a field by its value and selects it.
  await tab.eval(`(() => { const s = document.getElementById('search'); s.value = 'Columns'; s.dispatchEvent(new Event('input')); })()`);
  await sleep(400);
  check(await tab.eval(`document.querySelectorAll('#results .hit').length`) === 1, 'the search finds the one Columns field by its label');
  await tab.click(`document.querySelector('#results .hit')`);
  sel = await tab.eval(selectedBytes);
  check(JSON.stringify(sel.map((s) => s[1])) === JSON.stringify(hex(docBytes, 18, 22)), 'a search hit selects its bytes: ' + JSON.stringify(sel));

  // And a field by its value.
  await tab.eval(`(() => { const s = document.getElementById('search'); s.value = '1036'; s.dispatchEvent(new Event('input')); })()`);
  await sleep(400);
  check((await tab.eval(`Array.from(document.querySelectorAll('#results .hit b')).map((b) => b.textContent)`)).includes('ID'),
        'the search finds the resource ID by its value');

  // A click on a byte selects the smallest item that covers it.
  await tab.click(`document.querySelector('#hexRows .b[data-o="24"]')`);
  check(await tab.eval(`document.querySelector('#details .title').textContent`) === 'Mode(Color mode)', 'a click on byte 24 selects the color mode');

  await tab.click(rowExpr('Channels'));
  const shot = await tab.send('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(path.join(artifactDir, 'zudhost_page.png'), Buffer.from(shot.data, 'base64'));
  check(tab.errors.length === 0, 'no console errors on the whole page: ' + JSON.stringify(tab.errors));

  // ---- The page of a run that failed ----
  const cutFile = path.join(work, 'cut.psd');
  fs.writeFileSync(cutFile, docBytes.subarray(0, 40));
  tab.errors.length = 0;
  await tab.open(page('cut', cutFile, ['--partial']));
  const banner = await tab.eval(`(() => { const b = document.getElementById('banner'); return b.hidden ? '' : b.textContent; })()`);
  check(banner.includes('stopped at offset 40 (0x28)') && banner.includes('[ZUD_PLUGIN]'), 'the banner says where and why: ' + banner);
  check(await tab.eval(`document.querySelectorAll('#tree .item.stopped').length`) >= 2, 'the items open at the failure are marked');
  await tab.click(`document.querySelector('#banner button')`);
  check(await tab.eval(`document.querySelector('#details .title').textContent`) === 'Length(Length of Image resources section)',
        '"Show where" selects the last item the analysis reached');
  sel = await tab.eval(selectedBytes);
  check(JSON.stringify(sel.map((s) => s[0])) === '[30,31,32,33]', 'and highlights its bytes: ' + JSON.stringify(sel));
  check(tab.errors.length === 0, 'no console errors on the partial page: ' + JSON.stringify(tab.errors));

  // ---- The page of a large file ----
  const bigFile = path.join(work, 'big.psd');
  const big = documentBytes(2000, 1600, null);  // 9.6 MB of image data
  fs.writeFileSync(bigFile, big);
  tab.errors.length = 0;
  const bigPage = page('big', bigFile);
  check(fs.statSync(bigPage).size < big.length, 'the page of a large file does not carry the whole file: ' + fs.statSync(bigPage).size);
  const started = Date.now();
  await tab.open(bigPage);
  check(Date.now() - started < 10000, 'the large page loads in ' + (Date.now() - started) + ' ms');
  check(await tab.eval(`document.querySelectorAll('#hexRows .hr').length`) < 100, 'only the rows in sight are drawn');
  await tab.eval(`(() => { const h = document.getElementById('hex'); h.scrollTop = h.scrollHeight / 2; })()`);
  await sleep(200);
  const middle = await tab.eval(`Array.from(document.querySelectorAll('#hexRows .b')).slice(0, 2).map((b) => b.textContent)`);
  check(middle.length === 2 && middle.every((t) => t === '··'), 'bytes the page does not carry show as ··: ' + middle);
  check(tab.errors.length === 0, 'no console errors on the large page: ' + JSON.stringify(tab.errors));

  await layersPixelsAndInspector(tab, docBytes, docFile);
  await valuesShownWhole(tab);
  await truthChecks(tab, docBytes);
}

// What the page tells of a file beside its tree: text zudhost read from the
// file, 8-bit text decoded and its bytes at hand, warnings and rollbacks,
// the end of a cut file, its own texts in Japanese, markup shown as text.
async function truthChecks(tab, docBytes) {
  execFileSync(path.join(buildDir, 'truth_fixtures'), [work]);
  const item = (label) => `window.zudPage.items.find((it) => it.j.label === ${JSON.stringify(label)})`;
  const selectItem = (label) => tab.eval(`(() => { const it = ${item(label)}; window.zudPage.select(it.id); return it.id; })()`);
  const details = () => tab.eval(`document.getElementById('details').textContent`);

  tab.errors.length = 0;
  await tab.open(page('names', path.join(work, 'names.psd')));
  await selectItem('Unicode layer name');
  check(await tab.eval(`${item('Unicode layer name')}.el.querySelector('.host').textContent`) === '"UnicodeNameäää"',
        'the Unicode name the plug-in left blank shows in the tree, read from the file');
  let d = await details();
  check(d.includes('"UnicodeNameäää"') && d.includes("read by zudhost from the file's UTF-16"), 'its details say zudhost read it: ' + d);
  check((await tab.eval(`document.querySelector('#details .fileBytes').textContent`)).includes('00 00 00 0E 00 55 00 6E'),
        'and give its bytes in the file');
  await selectItem('Layer name');
  d = await details();
  check(d.includes('"UnicodeNameäää"') && d.includes('windows-1252') && d.includes('55 6E 69 63 6F 64 65 4E 61 6D 65 E4 E4 E4'),
        'an 8-bit name shows decoded, its encoding and its raw bytes at hand: ' + d);
  const warnings = await tab.eval(`(() => { const w = document.getElementById('warnings'); return w.hidden ? '' : w.textContent; })()`);
  check(warnings.includes('1 descriptor block(s) not dissected'), 'the rollback is told above the tree: ' + warnings);
  await tab.eval(`(() => { const s = document.getElementById('search'); s.value = 'nameäää'; s.dispatchEvent(new Event('input')); })()`);
  await sleep(400);
  check((await tab.eval(`Array.from(document.querySelectorAll('#results .hit b')).map((b) => b.textContent)`)).includes('Unicode layer name'),
        'the search finds the text zudhost read');
  check(tab.errors.length === 0, 'no console errors on the names page: ' + JSON.stringify(tab.errors));

  // The warning box of a file whose image data is short.
  const shortFile = path.join(work, 'short.psd');
  fs.writeFileSync(shortFile, docBytes.subarray(0, docBytes.length - 5));
  await tab.open(page('short', shortFile));
  const shortWarnings = await tab.eval(`(() => { const w = document.getElementById('warnings'); return w.hidden ? '' : w.textContent; })()`);
  check(shortWarnings.includes('The size of image data differs'), 'the warning box of the analysis is on the page: ' + shortWarnings);

  // A cut file: the banner says where the file ends and what was being read.
  const cut = path.join(work, 'cut20.psd');
  fs.writeFileSync(cut, docBytes.subarray(0, 20));
  await tab.open(page('cut20', cut, ['--partial']));
  const banner = await tab.eval(`document.getElementById('banner').textContent`);
  check(banner.includes('the file ends at 20 bytes, inside File header section'), 'the banner says the file ends: ' + banner);

  // Markup in a file name and in values stays text.
  const marked = path.join(work, '<i>x</i>&amp;.psd'.replace(/\//g, '_'));
  fs.copyFileSync(path.join(work, 'markup.psd'), marked);
  tab.errors.length = 0;
  await tab.open(page('markup', marked));
  check(await tab.eval(`document.getElementById('title').textContent`) === path.basename(marked), 'the file name is the title as text');
  check(await tab.eval(`document.querySelectorAll('header i, #tree b, #tree script, #details b').length`) === 0, 'no markup of the file becomes an element');
  await selectItem('Layer name');
  check((await tab.eval(`${item('Layer name')}.el.querySelector('.val').textContent`)) === '"<b>x</b>\u001b[31m"', 'a value with markup shows as text');
  await selectItem('Unicode layer name');
  check((await details()).includes('<script>x</script>'), 'and so in the details');
  check(tab.errors.length === 0, 'no console errors on the markup page: ' + JSON.stringify(tab.errors));

  // zudhost's own texts in Japanese.
  await tab.open(page('ja', path.join(work, 'names.psd'), ['--lang', 'ja']));
  check(await tab.eval(`document.documentElement.lang`) === 'ja', 'the Japanese page says so');
  check(await tab.eval(`document.getElementById('search').placeholder`) === 'ラベルと値を検索', 'the search box speaks Japanese');
  await selectItem('Unicode layer name');
  d = await details();
  check(d.includes('種類') && d.includes('zudhost がファイルの UTF-16 から読んだ値'), 'so do the details: ' + d);
  check(await tab.eval(`document.querySelector('#reportBox summary').textContent`) === 'レポート', 'and the report heading');
  await noEnglishOnTheJapanesePage(tab);
}

// What the page says in its own words, gathered while its panels are used:
// every text and every placeholder, title, label and alt outside what shows
// the file (the tree, the hex rows, the report, names and values).
const ownWordsOfThePage = `(() => {
  const file = '#tree, #hexRows, #report, #title, #results .hit, .lname, #zudInspTable td, #details .title, #details .path, #details tr:not(:first-child) td:nth-child(2), script, style';
  const out = [];
  const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
  for (let n = walk.currentNode; n; n = walk.nextNode()) {
    const el = n.nodeType === 1 ? n : n.parentElement;
    if (el.closest(file)) continue;
    if (n.nodeType === 3) { if (n.textContent.trim()) out.push(n.textContent.trim()); continue; }
    for (const a of ['placeholder', 'title', 'aria-label', 'alt']) if (n.hasAttribute(a)) out.push(n.getAttribute(a));
  }
  return out;
})()`;
async function ownWordsWhileUsed(tab, file, lang) {
  await tab.open(page('words-' + lang, file, ['--lang', lang]));
  await tab.eval('window.zudImages.ready');
  const words = new Set(await tab.eval(ownWordsOfThePage));
  const more = async () => { for (const w of await tab.eval(ownWordsOfThePage)) words.add(w); };
  await tab.eval(`window.zudPage.select(window.zudPage.items.find((it) => it.j.label === 'Unicode layer name').id)`);
  await more();
  await tab.click(`document.querySelector('#zudLayers .lyr')`);
  await waitForPixels(tab);
  await more();
  await tab.eval(`window.zudImages.goTo('zz')`);
  await more();
  await tab.eval(`window.zudPage.select(window.zudPage.items.find((it) => it.j.label === 'File header section').id)`);
  await more();
  return [...words].join('\n');
}

// A --lang ja page holds none of zudhost's English: the English of every page
// text (its pieces between the places it fills) is looked for in what the
// page says of its own, and found on the English page, which shows the
// search can find them.
async function noEnglishOnTheJapanesePage(tab) {
  const names = path.join(work, 'names.psd');
  await tab.open(page('words-texts', names));
  const english = Object.values(await tab.eval(`JSON.parse(document.getElementById('zud-data').textContent).texts`));
  const pieces = [...new Set(english.flatMap((t) => t.split(/\{\d\}/)).map((p) => p.trim()).filter((p) => /[A-Za-z]{3}/.test(p)))];
  const en = await ownWordsWhileUsed(tab, names, 'en');
  const ja = await ownWordsWhileUsed(tab, names, 'ja');
  const onEnglish = pieces.filter((p) => en.includes(p));
  check(['Layers', 'Pixels', 'Data inspector', 'Go to offset', 'Next undissected', 'big-endian', 'pixel', 'node', 'is no offset in this file']
          .every((p) => onEnglish.some((o) => o.includes(p))), 'the English page shows the English texts looked for: ' + onEnglish.length + ' of ' + pieces.length);
  const left = pieces.filter((p) => ja.includes(p));
  check(left.length === 0, 'the Japanese page shows none of them: ' + JSON.stringify(left));
  check(tab.errors.length === 0, 'no console errors on the Japanese page: ' + JSON.stringify(tab.errors));
}

// Values are shown whole at ordinary widths: in the tree of a swatch file
// with every node open (a label may be elided, a value, text, note or
// position never), and in the inspector, whose numbers stay inside its
// panel (wrapped if need be, never cut).
async function valuesShownWhole(tab) {
  const samples = path.join(work, 'whole');
  execFileSync(path.join(buildDir, 'make_fixtures'), [samples], { stdio: 'ignore' });
  const cut = `(() => {
    const out = [];
    const cutIn = (e, box) => { const r = e.getBoundingClientRect(); return e.scrollWidth > e.clientWidth + 1 || r.left < box.left - 1 || r.right > box.right + 1; };
    const tree = document.getElementById('treePane').getBoundingClientRect();
    for (const e of document.querySelectorAll('#tree .val, #tree .txt, #tree .note, #tree .pos'))
      if (e.offsetParent && e.getBoundingClientRect().top < innerHeight && cutIn(e, tree)) out.push(e.textContent);
    const inspector = document.getElementById('zudInspector');
    const box = inspector.getBoundingClientRect();
    if (inspector.scrollWidth > inspector.clientWidth + 1) out.push('the inspector is wider than its panel');
    for (const e of inspector.querySelectorAll('td')) if (cutIn(e, box)) out.push('inspector: ' + e.textContent);
    return out;
  })()`;
  for (const width of [1600, 1100]) {
    await tab.send('Emulation.setDeviceMetricsOverride', { width, height: 900, deviceScaleFactor: 1, mobile: false });
    await tab.open(page('whole', path.join(samples, 'sample.aco')));
    await tab.eval(`(() => { for (const it of window.zudPage.items) if (it.kids.length) { window.zudPage.reveal(it.id); window.zudPage.setOpen(it.id, true); } })()`);
    // The bytes of a field of eight or more, read as every number up to u64 and f64.
    const at = await tab.eval(`window.zudPage.items.find((it) => it.j.kind === 'field' && it.j.size >= 8 && it.j.offset + 16 <= window.zudPage.fileSize).j.offset`);
    await tab.eval(`window.zudImages.inspect(${at})`);
    const shown = await tab.eval(`document.querySelectorAll('#tree .val').length`);
    const clipped = await tab.eval(cut);
    check(shown > 20 && clipped.length === 0, `at ${width} pixels every value of ${shown} is shown whole: ` + JSON.stringify(clipped.slice(0, 5)));
  }
  await tab.send('Emulation.setDeviceMetricsOverride', { width: 1400, height: 900, deviceScaleFactor: 1, mobile: false });
}

// ---- Layers, pixels and the data inspector ----
// The names an independent reader (psd-tools, when installed) gives a
// document's layers, group folders included, dividers not; null without it.
function independentLayerNames(file) {
  try {
    const out = execFileSync('/usr/bin/python3', ['-c', `import sys, json
from psd_tools import PSDImage
print(json.dumps([l.name for l in PSDImage.open(sys.argv[1]).descendants(include_clip=False)]))`, file], { stdio: ['ignore', 'pipe', 'ignore'] });
    return JSON.parse(out.toString());
  } catch (e) {
    return null;
  }
}
const panelNames = `Array.from(document.querySelectorAll('#zudLayers .lyr .lname')).map((n) => n.textContent.replace(/^▾ /, ''))`;
const canvasState = `(() => { const c = document.getElementById('zudCanvas'); return [c.dataset.state, c.width, c.height, document.getElementById('zudPixCap').textContent]; })()`;
async function waitForPixels(tab) {
  for (let i = 0; i < 50; i++) {
    const s = await tab.eval(canvasState);
    if (s[0] !== 'busy') return s;
    await sleep(100);
  }
  return await tab.eval(canvasState);
}

async function layersPixelsAndInspector(tab, docBytes, docFile) {
  // The inspector reads the selected field's bytes: Columns holds 8.
  tab.errors.length = 0;
  await tab.open(page('thumb2', docFile));
  await tab.eval('window.zudImages.ready');
  await tab.click(`${rowExpr('File header section')}.querySelector('.tog')`);
  await tab.click(rowExpr('Columns(Image width)'));
  const inspector = await tab.eval(`Object.fromEntries(Array.from(document.querySelectorAll('#zudInspTable tr[data-k]')).map((r) => [r.dataset.k, Array.from(r.querySelectorAll('td')).map((d) => d.textContent)]))`);
  const at18 = docBytes.subarray(18, 26);
  const want = {
    u8: ['0', '0'], u16: ['0', '0'], u32: ['8', '134217728'], i32: ['8', '134217728'],
    u64: [at18.readBigUInt64BE().toString(), at18.readBigUInt64LE().toString()],
    f32: [String(at18.readFloatBE()), String(at18.readFloatLE())],
    f64: [String(at18.readDoubleBE()), String(at18.readDoubleLE())],
    '16.16 fixed': [String(8 / 65536), String(134217728 / 65536)],
  };
  for (const [k, v] of Object.entries(want))
    check(JSON.stringify(inspector[k]) === JSON.stringify(v), `the inspector's ${k} of Columns is ${v}: ${JSON.stringify(inspector[k])}`);
  check(inspector.fourcc && inspector.fourcc[0] === "'" + String.fromCharCode(...at18.subarray(0, 4)).replace(/[^ -~]/g, '.') + "'",
        'the inspector shows the four-character code: ' + JSON.stringify(inspector.fourcc));
  check(await tab.eval(canvasState).then((s) => s[0] === 'none'), 'a header field shows no pixels');

  // Go to an offset, in hex: byte 0x18 is the color mode.
  await tab.eval(`(() => { const g = document.getElementById('zudGoto'); g.value = '0x18'; g.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' })); })()`);
  check(await tab.eval(`document.querySelector('#details .title').textContent`) === 'Mode(Color mode)', 'going to 0x18 selects the color mode');
  check(await tab.eval(`document.getElementById('zudInspAt').textContent`).then((t) => t.startsWith('At 24 (0x18)')), 'and inspects byte 24');

  // The composite of the image data section decodes to the document's size.
  await tab.click(rowExpr('Image Data Section'));
  let s = await waitForPixels(tab);
  check(s[0] === 'shown' && s[1] === 8 && s[2] === 4, 'the image data section shows 8 × 4 pixels: ' + s);
  const pixel = await tab.eval(`Array.from(document.getElementById('zudCanvas').getContext('2d').getImageData(1, 0, 1, 1).data)`);
  // Raw planes of 32 bytes: pixel 1 has bytes 2 + 1, 2 + 32 + 1, 2 + 64 + 1 of the section.
  const imageAt = docBytes.length - 3 * 32 - 2;
  const wantPixel = [docBytes[imageAt + 3], docBytes[imageAt + 35], docBytes[imageAt + 67], 255];
  check(JSON.stringify(pixel) === JSON.stringify(wantPixel), 'its second pixel is ' + wantPixel + ': ' + pixel);
  check(tab.errors.length === 0, 'no console errors with the panels: ' + JSON.stringify(tab.errors));

  // A layered sample: its layer, selected from the Layers panel, shows at its size.
  const samples = path.join(work, 'samples');
  execFileSync(path.join(buildDir, 'make_fixtures'), [samples], { stdio: 'ignore' });
  tab.errors.length = 0;
  await tab.open(page('sample', path.join(samples, 'sample.psd')));
  await tab.eval('window.zudImages.ready');
  check(JSON.stringify(await tab.eval(panelNames)) === '["Layer 1"]', 'the Layers panel lists the sample\'s layer');
  await tab.click(`document.querySelector('#zudLayers .lyr')`);
  check(await tab.eval(`document.querySelector('#details .title').textContent`) === 'Layer records[1]', 'a click on a layer selects its record');
  s = await waitForPixels(tab);
  check(s[0] === 'shown' && s[1] === 8 && s[2] === 4, 'the layer shows 8 × 4 pixels: ' + s);
  // Its transparency is 0, so the canvas keeps no color: the decoded pixels are asked.
  const alpha = await tab.eval(`Array.from(window.zudImages.shown().rgba.subarray(0, 4))`);
  check(JSON.stringify(alpha) === '[64,128,192,0]', 'its channels and transparency are those of the sample: ' + alpha);
  // The next undissected field: the sample's print flags are kept as Data.
  await tab.click(`document.getElementById('zudNext')`);
  const next = await tab.eval(`document.querySelector('#details .title').textContent`);
  check(next === 'Data' || next.startsWith('Unkown'), 'Next undissected selects a field left as data: ' + next);
  check(tab.errors.length === 0, 'no console errors on the sample page: ' + JSON.stringify(tab.errors));

  // A corpus document with groups, text and pixel layers against psd-tools' names.
  const corpusFile = path.join(buildDir, '..', '..', 'shared', 'corpus', 'psd-psdtools-group-clipping.psd');
  const corpus = [corpusFile, path.resolve(buildDir, '../../shared/corpus/psd-psdtools-group-clipping.psd'),
                  path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../../shared/corpus/psd-psdtools-group-clipping.psd')].find((f) => fs.existsSync(f));
  const names = corpus ? independentLayerNames(corpus) : null;
  if (!names) {
    console.log('SKIP the corpus layer names (no corpus or no psd-tools)');
  } else {
    tab.errors.length = 0;
    await tab.open(page('corpus', corpus));
    await tab.eval('window.zudImages.ready');
    const shown = await tab.eval(panelNames);
    check(JSON.stringify([...shown].sort()) === JSON.stringify([...names].sort()),
          'the Layers panel lists the names psd-tools gives: ' + JSON.stringify(shown) + ' / ' + JSON.stringify(names));
    const kinds = await tab.eval(`Array.from(document.querySelectorAll('#zudLayers .lyr')).map((d) => d.querySelector('.lname').textContent + ': ' + d.querySelector('.kind').textContent)`);
    check(JSON.stringify(kinds) === JSON.stringify(['▾ clipping: group', 'blue: pixel', 'red: pixel', 'base: pixel', 'bg: pixel']),
          'the panel shows the group with its layers top down and their kinds: ' + JSON.stringify(kinds));
    await shapeLayers(tab);
    await tab.open(page('corpus', corpus));
    await tab.eval('window.zudImages.ready');
    await tab.click(`Array.from(document.querySelectorAll('#zudLayers .lyr')).find((d) => d.querySelector('.lname').textContent === 'red')`);
    s = await waitForPixels(tab);
    check(s[0] === 'shown' && s[1] === 225 && s[2] === 424, 'the layer "red" shows at its 225 × 424: ' + s);
    await sleep(200);
    const shot = await tab.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(path.join(artifactDir, 'zudhost_page_layers.png'), Buffer.from(shot.data, 'base64'));
    check(tab.errors.length === 0, 'no console errors on the corpus page: ' + JSON.stringify(tab.errors));
  }
}

// Documents with shape layers: the kinds the Layers panel gives its layers
// against those psd-tools gives (its "type" is our "text"), in any order.
async function shapeLayers(tab) {
  const corpus = path.resolve(buildDir, '../../shared/corpus');
  for (const name of ['psd-agpsd-group-drop-shadows-src.psd', 'psd-psdtools-double-stroke-effects.psd']) {
    const file = path.join(corpus, name);
    let kinds;
    try {
      kinds = JSON.parse(execFileSync('/usr/bin/python3', ['-c', `import sys, json
from psd_tools import PSDImage
print(json.dumps([l.kind for l in PSDImage.open(sys.argv[1]).descendants(include_clip=False)]))`, file], { stdio: ['ignore', 'pipe', 'ignore'] }).toString());
    } catch (e) {
      console.log('SKIP the shape layers of ' + name + ' (no such file or no psd-tools)');
      continue;
    }
    await tab.open(page('shapes', file));
    await tab.eval('window.zudImages.ready');
    const shown = await tab.eval(`Array.from(document.querySelectorAll('#zudLayers .lyr .kind')).map((k) => k.textContent)`);
    const want = kinds.map((k) => (k === 'type' ? 'text' : k));
    check(want.includes('shape') && JSON.stringify([...shown].sort()) === JSON.stringify([...want].sort()),
          name + ': the Layers panel gives the kinds psd-tools gives, shapes included: ' + JSON.stringify(shown) + ' / ' + JSON.stringify(want));
  }
}

try {
  await main();
} catch (e) {
  failed++;
  console.log('FAIL ' + e.message);
  const log = browser.log();
  if (log) console.log(log.split('\n').filter((l) => !/dbus|Fontconfig/.test(l)).slice(-20).join('\n'));
}
await browser.close();
fs.rmSync(work, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
