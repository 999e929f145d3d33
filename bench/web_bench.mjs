// The browser page against native zudhost, in one run:
//   node bench/web_bench.mjs BUILD_WEB NATIVE_BUILD LAYERS_2000_PSD [CORPUS_DIR]
// - the analysis of every corpus file in the page (zudApp.analyzedData, the
//   plug-in in WebAssembly in the worker, File slices read on demand: the
//   worker's time, and the page's with the messages) against native zudhost
//   --batch of --raw over the same files;
// - layers-2000 opened in the page (analysis, page and tree drawn) against
//   the static --html page of it opening (navigation to its load event);
// - a 3 GB document (its image data a hole in a sparse file) opened in the
//   page, with the browser's memory beside the file's size and the analyzed
//   data's.
// Medians of three runs (the corpus) or five. Prints one JSON line per
// measure, with its target and whether it holds ("holds"), and exits with
// status 1 when one does not:
//   - the corpus analysed in the worker within 2 times native --batch;
//   - layers-2000 opened in at most half the time the static page takes;
//   - the 3 GB document's tree drawn, the browser's memory growing by less
//     than MEMORY_BOUND_MIB while it opens (its file is 2,861 MiB).
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, sleep } from '../tests/support/devtools.mjs';

const [buildWeb, build, layers2000, corpus] = process.argv.slice(2).map((p) => p && path.resolve(p));
const zudhost = path.join(build, 'zudhost');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zudwebbench-'));
const pageUrl = 'file://' + path.join(buildWeb, 'zudhost.html');
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const out = (o) => console.log(JSON.stringify(o));
const MEMORY_BOUND_MIB = 256;
let missed = 0;
const target = (o, text, holds) => { out({ ...o, target: text, holds }); if (!holds) missed++; };

// The resident memory of the browser's processes, in MiB.
function browserMiB(profileMark) {
  let kib = 0;
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(profileMark)) continue;
      kib += Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] || 0);
    } catch (e) { /* gone */ }
  }
  return kib / 1024;
}

// A 3 GB RGBA document with raw image data: the header and sections written,
// the 3,000,000,000 bytes of pixels left as a hole.
function sparseDocument(file) {
  const be16 = (n) => { const b = Buffer.alloc(2); b.writeUInt16BE(n); return b; };
  const be32 = (n) => { const b = Buffer.alloc(4); b.writeUInt32BE(n); return b; };
  const rows = 25000, columns = 30000, channels = 4;
  const head = Buffer.concat([Buffer.from('8BPS'), be16(1), Buffer.alloc(6), be16(channels), be32(rows), be32(columns),
    be16(8), be16(3), be32(0), be32(0), be32(0), be16(0)]);
  fs.writeFileSync(file, head);
  fs.truncateSync(file, head.length + rows * columns * channels);
}

const browser = launch();
try {
  const tab = await browser.openTab();
  await tab.open(pageUrl);
  await tab.eval(`new Promise((r) => { const w = () => window.zudApp ? r() : setTimeout(w, 20); w(); })`);
  await tab.eval(`(() => { const i = document.createElement('input'); i.type = 'file'; i.multiple = true; i.id = 'benchFiles'; document.body.append(i); })()`);

  // ---- The corpus ----
  if (corpus && fs.existsSync(corpus)) {
    const names = fs.readdirSync(corpus).filter((n) => fs.statSync(path.join(corpus, n)).isFile()).sort();
    await tab.setFiles('#benchFiles', names.map((n) => path.join(corpus, n)));
    const pageRuns = [], workerRuns = [];
    for (let run = 0; run < 3; run++) {
      const [wall, worker] = await tab.eval(`(async () => {
        let ms = 0, inWorker = 0;
        for (const f of document.getElementById('benchFiles').files) {
          await zudApp.open([f]);
          const t0 = performance.now();
          try { await zudApp.analyzedData(); } catch (e) {}
          ms += performance.now() - t0;
          inWorker += zudApp.lastRunMs();
        }
        return [ms, inWorker];
      })()`, 900000);
      pageRuns.push(wall);
      workerRuns.push(worker);
    }
    const list = path.join(work, 'batch');
    fs.writeFileSync(list, names.map((n, i) => `${work}/${i}\t--raw\t${path.join(corpus, n)}\n`).join(''));
    const nativeRuns = [];
    for (let run = 0; run < 5; run++) {
      const t0 = performance.now();
      spawnSync(zudhost, ['--batch', list]);
      nativeRuns.push(performance.now() - t0);
    }
    // The worker's time is the command's (zudhost --raw in WebAssembly, its reads of the File included);
    // the page's adds the messages to and from the worker and the copy of the data.
    const page = median(pageRuns), worker = median(workerRuns), native = median(nativeRuns);
    target({ measure: 'corpus analysis', files: names.length, worker_ms: +worker.toFixed(1), page_ms: +page.toFixed(1),
             native_batch_ms: +native.toFixed(1), worker_ratio: +(worker / native).toFixed(2), page_ratio: +(page / native).toFixed(2) },
           'worker_ratio <= 2', worker / native <= 2);
  }

  // ---- layers-2000: the page against the static page ----
  await tab.setFiles('#benchFiles', [layers2000]);
  const openRuns = [];
  for (let run = 0; run < 5; run++) {
    await tab.eval(`zudApp.open([])`);
    openRuns.push(await tab.eval(`(async () => { const t0 = performance.now();
      await zudApp.open([document.getElementById('benchFiles').files[0]]);
      if (!document.getElementById('pageFrame').contentDocument.querySelector('#tree .item')) throw new Error('no tree');
      return performance.now() - t0; })()`, 300000));
  }
  // In a tab of its own, closed again: a tab in the background draws no frames.
  const staticPage = path.join(work, 'layers-2000.html');
  execFileSync(zudhost, ['--html', staticPage, layers2000]);
  const staticTab = await browser.openTab();
  const staticRuns = [];
  for (let run = 0; run < 5; run++) {
    await staticTab.open('about:blank');
    await staticTab.open('file://' + staticPage);
    staticRuns.push(await staticTab.eval(`performance.getEntriesByType('navigation')[0].loadEventStart`));
  }
  await staticTab.close();
  await browser.send('Target.activateTarget', { targetId: tab.targetId });
  const opened = median(openRuns), staticMs = median(staticRuns);
  target({ measure: 'layers-2000 open', page_ms: +opened.toFixed(1), static_html_ms: +staticMs.toFixed(1), ratio: +(opened / staticMs).toFixed(2) },
         'ratio <= 0.5', opened / staticMs <= 0.5);

  // ---- A 3 GB document ----
  const big = path.join(work, 'sparse-3gb.psd');
  sparseDocument(big);
  const mark = browser.profile;
  const before = browserMiB(mark);
  await tab.setFiles('#benchFiles', [big]);
  let peak = before;
  const watch = setInterval(() => { peak = Math.max(peak, browserMiB(mark)); }, 50);
  const t0 = performance.now();
  const bigData = await tab.eval(`(async () => { await zudApp.open([document.getElementById('benchFiles').files[0]]);
    const tree = !!document.getElementById('pageFrame').contentDocument.querySelector('#tree .item');
    return [tree, (await zudApp.analyzedData()).length]; })()`, 300000);
  const bigMs = performance.now() - t0;
  clearInterval(watch);
  target({ measure: '3 GB document', file_bytes: fs.statSync(big).size, disk_bytes: fs.statSync(big).blocks * 512, tree_drawn: bigData[0],
           analyzed_bytes: bigData[1], open_ms: +bigMs.toFixed(0), browser_mib_before: +before.toFixed(0), browser_mib_peak: +peak.toFixed(0) },
         `tree_drawn and browser_mib_peak - browser_mib_before < ${MEMORY_BOUND_MIB}`, bigData[0] && peak - before < MEMORY_BOUND_MIB);
} finally {
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
}
process.exit(missed ? 1 : 0);
