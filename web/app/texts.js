// The browser page's own texts, English and Japanese; the page of a file
// and the host's views bring their own (zudhost --lang).
'use strict';
const zudAppTexts = {
  en: {
    openFiles: 'Open files…',
    openFolder: 'Open a folder…',
    language: 'Language ',
    backToSummary: '← Back to the table',
    welcome: 'Drop a file on this page, or open one. One file shows its structure; two files are compared; ' +
      'a folder or more files give a table of them. Nothing leaves this machine: the files are read here, ' +
      'by the analysis compiled into this page.',
    analysing: 'Analysing…',
    analysed: (what, ms) => `${what} — ${ms.toFixed(0)} ms`,
    files: (n) => `${n} files`,
    same: 'The two files have the same structure.',
    hexAt: (side, name, offset) => `${side}: ${name} at @${offset} (0x${offset.toString(16).toUpperCase()})`,
    notAt: (side, name) => `${side}: ${name} — the item is not in this file`,
  },
  ja: {
    openFiles: 'ファイルを開く…',
    openFolder: 'フォルダを開く…',
    language: '言語 ',
    backToSummary: '← 一覧に戻る',
    welcome: 'ファイルをこのページにドロップするか、開いてください。1つのファイルはその構造を、2つのファイルは比較を、' +
      'フォルダや3つ以上のファイルは一覧表を表示します。ファイルはこのページに組み込まれた解析がこの場で読み、' +
      'どこにも送られません。',
    analysing: '解析中…',
    analysed: (what, ms) => `${what} — ${ms.toFixed(0)} ms`,
    files: (n) => `${n} ファイル`,
    same: '2つのファイルの構造は同じです。',
    hexAt: (side, name, offset) => `${side}: ${name} @${offset} (0x${offset.toString(16).toUpperCase()})`,
    notAt: (side, name) => `${side}: ${name} — この項目はこのファイルにありません`,
  },
};
