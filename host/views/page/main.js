// zudhost's page: the page of the data it carries.
import { readEmbedded } from './data.js';
import { start } from './page.js';

start(document, readEmbedded(document));
