// Times ag-psd's in-process read of each file: the file read into memory and
// readPsd with layer image data, composite image data and thumbnails skipped.
// One JSON line per file: {"file", "ok", "seconds"} (the median of several runs).
'use strict';
const fs = require('fs');
const { readPsd } = require('ag-psd');

const options = { skipLayerImageData: true, skipCompositeImageData: true, skipThumbnail: true };

function once(file) {
  const start = process.hrtime.bigint();
  const bytes = fs.readFileSync(file);
  readPsd(bytes, options);
  return Number(process.hrtime.bigint() - start) / 1e9;
}

for (const file of process.argv.slice(2)) {
  let line;
  try {
    once(file);  // warms caches
    const times = [];
    let total = 0;
    while (times.length < 5 || (total < 0.3 && times.length < 41)) {
      const t = once(file);
      times.push(t);
      total += t;
    }
    times.sort((a, b) => a - b);
    line = { file, ok: true, seconds: times[Math.floor(times.length / 2)] };
  } catch (e) {
    line = { file, ok: false, error: String(e && e.message || e).slice(0, 200) };
  }
  process.stdout.write(JSON.stringify(line) + '\n');
}
