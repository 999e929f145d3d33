// The page's channel decoder against the cases host/images' decoder is held
// to (tests/support/channel_cases.h, written by page_fixtures), and its
// colors.
import assert from 'node:assert/strict';
import test from 'node:test';
import { decodePlanes, toRgba } from '../../host/views/page/pixels.js';
import { translator } from '../../host/views/page/texts.js';
import { pageFixtures, fromHex, has } from './support.mjs';

test('the channel cases decode as zudhost --images decodes them, or fail with its words', { skip: !has('page_fixtures') && 'no page_fixtures in the build (it needs zlib)' }, async (t) => {
  const { texts, cases } = pageFixtures();
  const tr = translator(texts);
  assert.ok(cases.length > 20);
  for (const c of cases) {
    await t.test(c.what, async () => {
      const shape = { width: c.width, height: c.height, depth: c.depth, rowCount: c.rowCount };
      const run = decodePlanes(fromHex(c.stored), c.compression, shape, c.planes, c.keep, tr);
      if (c.error) {
        await assert.rejects(run, (e) => e.message.includes(c.error) || assert.fail(e.message));
      } else {
        const planes = await run;
        const all = new Uint8Array(planes.reduce((n, p) => n + p.length, 0));
        let at = 0;
        for (const p of planes) { all.set(p, at); at += p.length; }
        assert.deepEqual(Array.from(all), Array.from(fromHex(c.want)));
      }
    });
  }
});

test('color modes to RGBA', () => {
  const palette = new Uint8Array(768);
  palette[5] = 50, palette[256 + 5] = 60, palette[512 + 5] = 70;
  const p = (...v) => Uint8Array.from(v);
  const cases = [
    ['RGB with transparency', 3, [p(10, 200), p(20, 100), p(30, 0)], p(255, 128), null, [10, 20, 30, 255, 200, 100, 0, 128]],
    ['CMYK, no ink and full black', 4, [p(255, 255), p(255, 255), p(255, 255), p(255, 0)], null, null, [255, 255, 255, 255, 0, 0, 0, 255]],
    ['CMYK, full cyan and half black', 4, [p(0, 255), p(255, 255), p(255, 255), p(255, 102)], null, null, [0, 255, 255, 255, 102, 102, 102, 255]],
    ['Lab, white and black', 9, [p(255, 0), p(128, 128), p(128, 128)], null, null, [255, 255, 255, 255, 0, 0, 0, 255]],
    ['indexed through the palette', 2, [p(5, 0)], null, palette, [50, 60, 70, 255, 0, 0, 0, 255]],
    ['grayscale', 1, [p(7, 250)], null, null, [7, 7, 7, 255, 250, 250, 250, 255]],
    ['CMYK without its black plane: no ink', 4, [p(255), p(255), p(255)], null, null, [255, 255, 255, 255]],
  ];
  for (const [what, mode, color, alpha, pal, want] of cases) assert.deepEqual(Array.from(toRgba(mode, color, alpha, want.length / 4, pal)), want, what);
});
