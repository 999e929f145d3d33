// zudhost's page: the page of the data it carries. A page written with no
// data (the browser app's, data.js's fileSource) is started by its writer
// with the data, the File and the tree written apart: window.zudStart(data, file, apart).
import { fileSource, readEmbedded } from './data.js';
import { start } from './page.js';

if (document.getElementById('zud-data').textContent.trim() !== '') start(document, readEmbedded(document));
else window.zudStart = (data, file, apart) => start(document, fileSource(data, JSON.parse(document.getElementById('zud-labels').textContent), file, apart));
