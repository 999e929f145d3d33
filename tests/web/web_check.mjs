// Checks the browser page build-web/zudhost.html in headless Chromium, opened
// from disk with no server:
//   node web_check.mjs BUILD_WEB BUILD CORPUS_DIR ARTIFACT_DIR
// Files are opened through the page's file input (DevTools
// DOM.setFileInputFiles) and through window.zudApp. The analyzed data of
// every corpus file must equal native zudhost --raw; a damaged file shows
// its partial tree and where it stopped; two files their diff as --diff
// prints it; many files the --summary table, whose rows open their files;
// markup and control characters of a file stay text; the language switch
// reaches the plug-in and the page; and no frame or worker of the page makes
// a request to anything but the page's own file and its blob: and data: URLs.
import { execFileSync, spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, sleep } from '../support/devtools.mjs';

const [buildWeb, build, corpus, artifactDir] = process.argv.slice(2).map((p) => path.resolve(p));
const pageUrl = 'file://' + path.join(buildWeb, 'zudhost.html');
const zudhost = path.join(build, 'zudhost');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zudweb-'));
fs.mkdirSync(artifactDir, { recursive: true });
let passed = 0, failed = 0;
function check(ok, what) {
  if (ok) { passed++; console.log('PASS ' + what); } else { failed++; console.log('FAIL ' + what); }
}
const native = (args, cwd) => spawnSync(zudhost, args, { cwd, maxBuffer: 1 << 30, env: { ...process.env, COLUMNS: '4000' } });
const sha256 = (b) => crypto.createHash('sha256').update(b).digest('hex');
const frame = `window.document.getElementById('pageFrame').contentWindow`;
const inFrame = (expr) => `(() => { const w = ${frame}; const document = w.document; return ${expr}; })()`;

// A request that leaves the page: anything but its own file, blob: and data:.
const outside = (url) => !(url === pageUrl || /^(blob|data|about):/.test(url));

async function main() {
  const browser = launch();
  try {
    // The watch over requests sees one when there is one.
    const control = await browser.openTab();
    await control.eval(`fetch('http://127.0.0.1:9/zud').catch(() => 0)`);
    await sleep(200);
    check(control.requests.some(outside), 'the request watch sees a request a page makes: ' + JSON.stringify(control.requests));

    const tab = await browser.openTab();
    await tab.open(pageUrl);
    await tab.eval(`new Promise((r) => { const w = () => window.zudApp ? r() : setTimeout(w, 20); w(); })`);

    // ---- One file through the file input ----
    const samples = path.join(work, 'samples');
    execFileSync(path.join(build, 'make_fixtures'), [samples], { stdio: 'ignore' });
    await tab.setFiles('#fileInput', [path.join(samples, 'sample.psd')]);
    await tab.eval(`new Promise((r) => { const w = () => zudApp.view() === 'page' && ${inFrame("document.querySelector('#tree .item')")} ? r() : setTimeout(w, 20); w(); })`);
    check(await tab.eval(inFrame(`document.getElementById('title').textContent`)) === 'sample.psd', 'the file input opens a file: its page with its tree');
    const rawSample = native(['--raw', path.join(samples, 'sample.psd')]).stdout;
    const pageData = await tab.eval(`zudApp.analyzedData().then((b) => Array.from(b))`);
    check(Buffer.from(pageData).equals(rawSample), 'its analyzed data is zudhost --raw byte for byte');
    check(await tab.eval(`getComputedStyle(document.getElementById('pageFrame')).display !== 'none' && getComputedStyle(document.getElementById('diffView')).display === 'none'`),
          'the page alone is shown');
    await tab.eval(inFrame(`(() => { const it = w.zudPage.items.find((i) => i.j.label === 'Columns(Image width)'); w.zudPage.select(it.id); return it.id; })()`));
    await sleep(200);
    await tab.screenshot(path.join(artifactDir, 'web_document.png'));

    // ---- Every corpus file through window.zudApp ----
    if (!fs.existsSync(corpus) || process.env.ZUD_WEB_NO_CORPUS) console.log('SKIP no corpus at ' + corpus + ': the analyzed data was checked on the samples only');
    else {
      const names = fs.readdirSync(corpus).filter((n) => fs.statSync(path.join(corpus, n)).isFile()).sort();
      await tab.eval(`(() => { const i = document.createElement('input'); i.type = 'file'; i.multiple = true; i.id = 'checkFiles'; document.body.append(i); })()`);
      await tab.setFiles('#checkFiles', names.map((n) => path.join(corpus, n)));
      const t0 = performance.now();
      const digests = await tab.eval(`(async () => {
        const out = [];
        for (const f of document.getElementById('checkFiles').files) {
          await zudApp.open([f]);
          let d = 'failed';
          try { d = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', await zudApp.analyzedData())), (b) => b.toString(16).padStart(2, '0')).join(''); } catch (e) {}
          out.push([f.name, d]);
        }
        return out;
      })()`, 600000);
      const ms = performance.now() - t0;
      let same = 0;
      for (const [name, digest] of digests) {
        const r = native(['--raw', path.join(corpus, name)]);
        const expected = r.status === 0 ? sha256(r.stdout) : 'failed';
        if (digest === expected) same++;
        else console.log(`  different: ${name} (${digest.slice(0, 12)} / ${expected.slice(0, 12)})`);
      }
      check(digests.length === names.length && same === names.length,
            `the analyzed data of every corpus file is zudhost --raw's: ${same} of ${names.length} (opened in ${(ms / 1000).toFixed(1)} s)`);
      check(tab.errors.length === 0, 'no console errors over the corpus: ' + JSON.stringify(tab.errors.slice(0, 3)));
    }

    // ---- A file over 8 MiB: its bytes read from the File as they are shown ----
    // A raw RGB image of 2,000 x 1,600 (9.6 MB of pixels), every byte of it
    // from a running pattern: zudhost's page carries only the head of such a
    // file and of each item, so these bytes come from the File or not at all.
    const large = path.join(work, 'large.psd');
    {
      const be16 = (n) => { const b = Buffer.alloc(2); b.writeUInt16BE(n); return b; };
      const be32 = (n) => { const b = Buffer.alloc(4); b.writeUInt32BE(n); return b; };
      const pixels = Buffer.alloc(3 * 2000 * 1600);
      for (let i = 0; i < pixels.length; i++) pixels[i] = (i * 7 + (i >> 11)) & 255;
      fs.writeFileSync(large, Buffer.concat([Buffer.from('8BPS'), be16(1), Buffer.alloc(6), be16(3), be32(1600), be32(2000),
        be16(8), be16(3), be32(0), be32(0), be32(0), be16(0), pixels]));
    }
    const largeBytes = fs.readFileSync(large), pixelsAt = largeBytes.length - 3 * 2000 * 1600;
    await tab.setFiles('#fileInput', [large]);
    await tab.eval(`new Promise((r) => { const w = () => zudApp.view() === 'page' && ${inFrame("document.getElementById('title')?.textContent === 'large.psd' && w.zudPage")} ? r() : setTimeout(w, 20); w(); })`, 60000);
    // Offsets deep in the pixels, each shown in the hex view in turn: the bytes drawn must be the file's.
    const hexCases = [pixelsAt + 5000000, pixelsAt + 9599990, 8388608 + 3];
    const hexShown = [];
    for (const o of hexCases) {
      hexShown.push(await tab.eval(inFrame(`(async () => {
        w.zudPage.scrollHexTo(${o}, ${o}, ${o} + 1);
        for (let k = 0; k < 250; k++) {
          const b = document.querySelector('#hexRows .b[data-o="${o}"]');
          if (b && b.textContent !== '··') return [b.textContent, document.querySelectorAll('#hexRows .b.none').length];
          await new Promise((r) => setTimeout(r, 20));
        }
        return ['··', -1];
      })()`), 30000));
    }
    const hexWanted = hexCases.map((o) => [largeBytes[o].toString(16).toUpperCase().padStart(2, '0'), 0]);
    check(JSON.stringify(hexShown) === JSON.stringify(hexWanted),
          'a file over 8 MiB shows its bytes in the hex view, read from the File (no ··): ' + JSON.stringify(hexShown) + ' for ' + JSON.stringify(hexWanted));
    // Its pixels, decoded when the image data is selected: read from the File too.
    const largePixel = await tab.eval(inFrame(`(async () => {
      const it = w.zudPage.items.find((i) => i.j.label === 'Image Data Section');
      await w.zudImages.ready;
      w.zudPage.select(it.id);
      const canvas = document.getElementById('zudCanvas');
      for (let k = 0; k < 500 && canvas.dataset.state !== 'shown' && canvas.dataset.state !== 'error'; k++) await new Promise((r) => setTimeout(r, 20));
      if (canvas.dataset.state !== 'shown') return [canvas.dataset.state, document.getElementById('zudPixCap').textContent];
      return [canvas.width, canvas.height, Array.from(canvas.getContext('2d').getImageData(1234, 1500, 1, 1).data)];
    })()`), 60000);
    const plane = 2000 * 1600, at = 1500 * 2000 + 1234;
    const rgbWanted = [0, 1, 2].map((c) => largeBytes[pixelsAt + c * plane + at]).concat(255);
    check(JSON.stringify(largePixel) === JSON.stringify([2000, 1600, rgbWanted]),
          'and its pixels, read from the File when asked for: ' + JSON.stringify(largePixel) + ' for ' + JSON.stringify([2000, 1600, rgbWanted]));

    // ---- A damaged file: its partial tree and the banner ----
    const cut = path.join(work, 'cut.psd');
    fs.writeFileSync(cut, fs.readFileSync(path.join(samples, 'sample.psd')).subarray(0, 500));
    await tab.setFiles('#fileInput', [cut]);
    await tab.eval(`new Promise((r) => { const w = () => zudApp.view() === 'page' && ${inFrame("document.getElementById('title')?.textContent === 'cut.psd'")} ? r() : setTimeout(w, 20); w(); })`);
    const banner = await tab.eval(inFrame(`document.getElementById('banner').hidden ? '' : document.getElementById('banner').textContent`));
    check(banner.includes('Wrong layer records block!') && banner.includes('500'), 'a damaged file shows where the analysis stopped: ' + banner);
    const labels = await tab.eval(inFrame(`w.zudPage.items.map((it) => it.j.label)`));
    check(labels.includes('Layer structure') && labels.includes('Count'), 'and its tree as far as the analysis got');
    check((await tab.eval(`document.getElementById('messages').textContent`)).includes('cut.psd: [ZUD_PLUGIN] Wrong layer records block!'),
          'and the message zudhost gives for it');

    // ---- Two files: the diff ----
    const flat = path.join(samples, 'sample_flat.psd'), rle = path.join(samples, 'sample_rle.psd');
    await tab.setFiles('#fileInput', [flat, rle]);
    await tab.eval(`new Promise((r) => { const w = () => zudApp.view() === 'diff' ? r() : setTimeout(w, 20); w(); })`);
    const diffText = await tab.eval(`document.getElementById('diffText').textContent`);
    const nativeDiff = native(['--diff', 'sample_flat.psd', 'sample_rle.psd'], samples).stdout.toString('utf8');
    check(diffText === nativeDiff && nativeDiff.includes('3 changed, 2 added, 1 removed'), 'two files show their structure diff, as --diff prints it');
    const shown = (id) => `getComputedStyle(document.getElementById('${id}')).display !== 'none'`;
    check(await tab.eval(`${shown('diffView')} && !(${shown('pageFrame')}) && !(${shown('summaryView')})`), 'the diff alone is shown');
    await tab.eval(`Array.from(document.querySelectorAll('#diffText .row')).find((r) => r.textContent.includes('Columns(Image width)') && r.textContent.startsWith('+')).click()`);
    await sleep(300);
    const hexB = await tab.eval(`document.querySelector('#hexB mark') ? Array.from(document.querySelectorAll('#hexB mark'), (m) => m.textContent).join(' ') : ''`);
    const hexA = await tab.eval(`Array.from(document.querySelectorAll('#hexA mark'), (m) => m.textContent).join(' ')`);
    check(hexA === '00 00 00 08' && hexB === '00 00 00 C8', "a change selected shows its bytes in each file's hex view: " + hexA + ' / ' + hexB);
    await tab.screenshot(path.join(artifactDir, 'web_diff.png'));

    // Dropped on the page, the same two files give the same diff.
    await tab.eval(`zudApp.open([document.getElementById('checkFiles')?.files[0] || new File(['x'], 'x.txt')])
      .then(() => { document.getElementById('diffText').textContent = ''; })`);
    const drag = { items: [], files: [flat, rle], dragOperationsMask: 1 };
    for (const type of ['dragEnter', 'dragOver', 'drop']) await tab.send('Input.dispatchDragEvent', { type, x: 700, y: 450, data: drag });
    await tab.eval(`new Promise((r) => { const w = () => zudApp.view() === 'diff' ? r() : setTimeout(w, 20); w(); })`, 30000).catch(() => {});
    check(await tab.eval(`zudApp.view() === 'diff' && document.getElementById('diffText').textContent`) === nativeDiff,
          'files dropped on the page open as those chosen do');

    // ---- Many files: the table, each row opening its file ----
    const many = ['sample.psd', 'sample.aco', 'sample.act', 'sample.acv'].map((n) => path.join(samples, n));
    await tab.setFiles('#fileInput', many);
    await tab.eval(`new Promise((r) => { const w = () => zudApp.view() === 'summary' ? r() : setTimeout(w, 20); w(); })`);
    const rows = await tab.eval(`Array.from(document.querySelectorAll('#summaryText .row'), (r) => r.textContent.split(/  +/).slice(0, 3).join('|'))`);
    // The page names the files in name order.
    const nativeRows = native(['--summary', ...many.map((f) => path.basename(f)).sort()], samples).stdout.toString('utf8')
      .split('\n').slice(1, 1 + many.length).map((l) => l.split(/  +/).slice(0, 3).join('|'));
    check(rows.length === 4 && JSON.stringify(rows) === JSON.stringify(nativeRows), 'many files show the summary table: ' + JSON.stringify(rows));
    check(await tab.eval(`${shown('summaryView')} && !(${shown('pageFrame')}) && !(${shown('diffView')})`), 'the table alone is shown');
    await tab.eval(`Array.from(document.querySelectorAll('#summaryText .row')).find((r) => r.textContent.startsWith('sample.aco ')).click()`);
    await tab.eval(`new Promise((r) => { const w = () => zudApp.view() === 'page' && ${inFrame("document.getElementById('title')?.textContent === 'sample.aco'")} ? r() : setTimeout(w, 20); w(); })`);
    check(Buffer.from(await tab.eval(`zudApp.analyzedData().then((b) => Array.from(b))`)).equals(native(['--raw', many[1]]).stdout),
          'a row of the table opens its file');

    // ---- Markup and control characters stay text ----
    const truth = path.join(work, 'truth');
    fs.mkdirSync(truth);
    execFileSync(path.join(build, 'truth_fixtures'), [truth]);
    const markedName = '<i>x<_i>&amp;.psd';  // a file name holds no slash
    const marked = path.join(work, markedName);
    fs.copyFileSync(path.join(truth, 'markup.psd'), marked);
    await tab.eval(`zudApp.open([])`);
    await tab.setFiles('#fileInput', [marked]);
    await tab.eval(`new Promise((r) => { const w = () => zudApp.view() === 'page' && ${inFrame("document.getElementById('title')?.textContent === " + JSON.stringify(markedName))} ? r() : setTimeout(w, 20); w(); })`, 30000)
      .catch(() => {});
    check(await tab.eval(inFrame(`document.getElementById('title').textContent`)) === markedName, 'a file name with markup is the title as text');
    check(await tab.eval(inFrame(`document.querySelectorAll('header i, #tree b, #tree script, #details b').length`)) === 0 &&
          await tab.eval(`document.querySelectorAll('#appBar i, #messages i').length`) === 0, 'no markup of the file becomes an element');
    const layerName = await tab.eval(inFrame(`(() => { const it = w.zudPage.items.find((i) => i.j.label === 'Layer name'); w.zudPage.select(it.id); return it.el.querySelector('.val').textContent; })()`));
    check(layerName === '"<b>x</b>\u001b[31m"', 'a value with markup and an escape character shows as text: ' + JSON.stringify(layerName));

    // A file called like an option is a file.
    const optionLike = path.join(work, '--raw');
    fs.copyFileSync(path.join(samples, 'sample.psd'), optionLike);
    await tab.setFiles('#fileInput', [optionLike]);
    await tab.eval(`new Promise((r) => { const w = () => zudApp.view() === 'page' && ${inFrame("document.getElementById('title')?.textContent === '--raw'")} ? r() : setTimeout(w, 20); w(); })`, 30000)
      .catch(() => {});
    check(await tab.eval(inFrame(`document.getElementById('title')?.textContent`)) === '--raw', 'a file named --raw opens as a file');

    // ---- The language: the plug-in's and the page's ----
    await tab.eval(`(() => { const s = document.getElementById('lang'); s.value = 'ja'; s.dispatchEvent(new Event('change')); })()`);
    await tab.setFiles('#fileInput', [path.join(samples, 'sample.psd')]);
    await tab.eval(`new Promise((r) => { const w = () => zudApp.view() === 'page' && ${inFrame("document.documentElement.lang === 'ja' && document.getElementById('title')?.textContent === 'sample.psd'")} ? r() : setTimeout(w, 20); w(); })`, 30000)
      .catch(() => {});
    const jaData = Buffer.from(await tab.eval(`zudApp.analyzedData().then((b) => Array.from(b))`));
    check(jaData.equals(native(['--raw', '--lang', 'ja', path.join(samples, 'sample.psd')]).stdout),
          "in Japanese the analyzed data is zudhost --raw --lang ja's");
    await tab.setFiles('#fileInput', [cut]);
    await tab.eval(`new Promise((r) => { const w = () => zudApp.view() === 'page' && ${inFrame("document.getElementById('title')?.textContent === 'cut.psd'")} ? r() : setTimeout(w, 20); w(); })`, 30000)
      .catch(() => {});
    const jaMessage = await tab.eval(`document.getElementById('messages').textContent`);
    const nativeJa = native(['--lang', 'ja', '--html', path.join(work, 'cut.html'), '--partial', 'cut.psd'], work).stderr.toString('utf8').trim();
    check(jaMessage.trim() === nativeJa && nativeJa !== 'cut.psd: [ZUD_PLUGIN] Wrong layer records block!',
          "the plug-in's message is in Japanese, as zudhost --lang ja gives it: " + jaMessage);
    check(await tab.eval(`document.getElementById('openFiles').textContent`) === 'ファイルを開く…' &&
          await tab.eval(inFrame(`document.querySelector('#reportBox summary').textContent`)) === 'レポート', 'and the page speaks Japanese');

    // ---- Nothing left the machine ----
    const away = tab.requests.filter(outside);
    check(tab.requests.length > 0 && away.length === 0, `no request left the page (${tab.requests.length} requests seen, all of the page's own): ` + JSON.stringify(away.slice(0, 3)));
    check(tab.errors.length === 0, 'no console errors: ' + JSON.stringify(tab.errors.slice(0, 3)));
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}
main().catch((e) => { console.log('FAIL ' + e.stack); process.exit(1); });
