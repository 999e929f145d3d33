// The page's modules link: every name a module imports is one the other
// exports (the page's join would turn a missing one into undefined).
import assert from 'node:assert/strict';
import test from 'node:test';

test('the page module and all it imports load without a document', async () => {
  const page = await import('../../host/views/page/page.js');
  assert.equal(typeof page.start, 'function');
});
