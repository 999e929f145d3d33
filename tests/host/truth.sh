# What zudhost tells a person about every file, one case a line: the
# support test first (a refused file shows nothing in any view, and --json
# gives its line that says why), what the system says of a path it cannot
# read or write, in every mode, text read from the file where the plug-in
# gave none, names where it gave none, 8-bit text by the host's rule,
# warnings and rollbacks with their file, the end of a cut file in every
# view, the summary's table, the pictures of --images, zudhost's own texts
# in Japanese, and markup or control characters shown as text. The files
# are built here (truth_fixtures, make_fixtures).
set -eu
. "$(dirname "$0")/check.bash"

"$B/make_fixtures" fixtures >/dev/null
"$B/truth_fixtures" . || fail "truth_fixtures"
printf 'hello' >hello.psd
printf 'hello' >notes.txt
: >empty.aco
mkdir adir
head -c $(($(wc -c <fixtures/sample_flat.psd) - 5)) fixtures/sample_flat.psd >cutimg.psd  # image data 5 bytes short
head -c 20 fixtures/sample_flat.psd >cut20.psd
head -c 10 fixtures/sample_flat.psd >cut10.psd
cp hello.psd $'\e[31mred.psd'
mkdir other
cp alpha.psd other/alpha.psd

# ARGS|STATUS|STREAM|FRAGMENT: zudhost ARGS exits with STATUS and STREAM
# (out, err, page for p.html, a file written, or none: stdout and the page
# empty, the fragment on stderr) holds FRAGMENT; the empty fragment with none
# says stdout is empty; a fragment !TEXT says the stream does not hold TEXT.
while IFS='|' read -r args status stream fragment; do
  case $args in '#'* | '') continue ;; esac
  rm -rf p.html imgs
  eval "run $args"
  expect_rc "$status" "zudhost $args"
  case $stream in
    none)
      [ ! -s out ] && [ ! -e p.html ] || fail "zudhost $args: shows something: $(head -c 300 out)"
      stream=err ;;
    page) stream=p.html ;;
  esac
  case $fragment in
    '') ;;
    '!'*) ! grep -qF -- "${fragment#!}" "$stream" ||
      fail "zudhost $args: $stream holds '${fragment#!}':"$'\n'"$(head -c 2000 "$stream")" ;;
    *) grep -qF -- "$fragment" "$stream" ||
      fail "zudhost $args: $stream does not hold '$fragment':"$'\n'"$(head -c 2000 "$stream")" ;;
  esac
done <<'CASES'
# The support test first: a refused file is not shown in any view, and says why.
hello.psd|1|none|hello.psd: not a file the plug-in reads: it begins with 68 65 6C 6C ("hell"), not with the document signature 8BPS
--report hello.psd|1|none|hello.psd: not a file the plug-in reads: it begins with 68 65 6C 6C ("hell")
--json hello.psd|1|err|hello.psd: not a file the plug-in reads: it begins with 68 65 6C 6C ("hell")
--json hello.psd|1|out|{"zudhost":2,"file":"hello.psd","fileSize":5,"ok":false,"reason":"refused","message":"not a file the plug-in reads: it begins with 68 65 6C 6C (\"hell\"), not with the document signature 8BPS"}
--json hello.psd|1|out|!"tree"
--images imgs hello.psd|1|none|hello.psd: not a file the plug-in reads: it begins with 68 65 6C 6C ("hell"), not with the document signature 8BPS
--diff hello.psd fixtures/sample_flat.psd|2|none|hello.psd: not a file the plug-in reads: it begins with 68 65 6C 6C ("hell")
# A side file holds no pixels.
--images imgs fixtures/sample.aco|1|none|fixtures/sample.aco: a side file (swatches, .aco) holds no pixels: --images reads documents (.psd .psb)
--html p.html hello.psd|1|none|hello.psd: not a file the plug-in reads: it begins with 68 65 6C 6C ("hell")
--partial hello.psd|1|none|hello.psd: not a file the plug-in reads
--summary hello.psd|1|out|hello.psd  -     failed  not a file the plug-in reads: it begins with 68 65 6C 6C ("hell")
notes.txt|1|none|notes.txt: not a file the plug-in reads: it begins with 68 65 6C 6C ("hell"), not with the document signature 8BPS, and its extension .txt is not a side file's (.atn .aco .act .acv .crv .ado)
empty.aco|1|none|empty.aco: not a file the plug-in reads: it is empty
# The machine interface stays the plug-in's own for any path.
--raw hello.psd|0|out|hello.psd
--supported hello.psd adir missing.psd|0|out|0
# What the system says of a path.
missing.psd|1|none|missing.psd: cannot open it: No such file or directory
adir|1|none|adir: cannot open it: Is a directory
--json adir|1|out|{"zudhost":2,"file":"adir","fileSize":null,"ok":false,"reason":"unreadable","message":"cannot open it: Is a directory"}
--images imgs missing.psd|1|none|missing.psd: cannot open it: No such file or directory
--diff missing.psd fixtures/sample_flat.psd|2|none|missing.psd: cannot open it: No such file or directory
--diff --json fixtures/sample_flat.psd adir|2|none|adir: cannot open it: Is a directory
--html p.html missing.psd|1|none|missing.psd: cannot open it: No such file or directory
--summary missing.psd|1|out|missing.psd  -     failed  No such file or directory
--html adir fixtures/sample_flat.psd|1|err|zudhost: cannot write adir: Is a directory
--html nodir/p.html fixtures/sample_flat.psd|1|err|zudhost: cannot write nodir/p.html: No such file or directory
# A Unicode name without a Shift-JIS form is read from the file, and marked so.
names.psd|0|out|Unicode layer name  @532 (0x214) size 32 (0x20)  "UnicodeNameäää" [read by zudhost from the file's UTF-16]
--json names.psd|0|out|"label":"Unicode layer name","offset":532,"size":32,"fileBytes":"0000000E0055006E00690063006F00640065004E0061006D006500E400E400E4","hostText":"UnicodeNameäää"}
--html p.html names.psd|0|page|"hostText":"UnicodeNameäää"
# 8-bit text: Windows-1252 where not UTF-8, UTF-8, and the plug-in's converted text as Shift-JIS.
names.psd|0|out|Layer name  @504 (0x1F8) size 16 (0x10)  "UnicodeNameäää"
--json names.psd|0|out|"value":"UnicodeNameäää","encoding":"windows-1252","recordBytes":"556E69636F64654E616D65E4E4E4"}],"fileBytes":"0E556E69636F64654E616D65E4E4E400"
utf8.psd|0|out|Layer name  @504 (0x1F8) size 8 (0x8)  "naïve"
--json utf8.psd|0|out|"value":"naïve","encoding":"utf-8"
utf8.psd|0|out|Unicode layer name  @524 (0x20C) size 8 (0x8)  "日本"
--json utf8.psd|0|out|"value":"日本","encoding":"shift-jis","recordBytes":"93FA967B"
# A value's bytes in the record (little-endian) and the field's bytes in the file.
--json fixtures/sample_flat.psd|0|out|"label":"Channels","offset":12,"size":2,"parts":[{"type":"u16","format":0,"value":3,"recordBytes":"0300"}],"fileBytes":"0003"}
# Warnings and rollbacks belong to their file, in every view.
cutimg.psd|0|err|cutimg.psd: warning: [Warning Dialog] The size of image data differs from calculation value.
--json cutimg.psd|0|out|"warnings":["[Warning Dialog] The size of image data differs from calculation value.！"]
--html p.html cutimg.psd|0|page|"warnings":["[Warning Dialog] The size of image data differs
--summary cutimg.psd|0|out|cutimg.psd  document  warning  1
--summary cutimg.psd|0|out| items; [Warning Dialog] The size of image data differs
names.psd|0|err|names.psd: 1 descriptor block(s) not dissected: the guard rolled them back
--json names.psd|0|out|,"rollbacks":1}
--html p.html names.psd|0|page|,"rollbacks":1}
--summary names.psd|0|out|names.psd  document  warning  1
--summary names.psd|0|out| items; 1 descriptor block(s) not dissected
--summary fixtures/sample_flat.psd|0|out|fixtures/sample_flat.psd  document  ok      1
# A cut file says that it ends, and what was being read, in every view.
--partial cut20.psd|1|out|-- stopped at @20 (0x14): [ZUD_PLUGIN] Wrong file header section block! (the file ends at 20 bytes, inside File header section)
--partial cut20.psd|1|err|cut20.psd: [ZUD_PLUGIN] Wrong file header section block! (the file ends at 20 bytes, inside File header section)
cut20.psd|1|none|cut20.psd: [ZUD_PLUGIN] Wrong file header section block! (the file ends at 20 bytes, inside File header section; --partial shows what was read)
--json cut20.psd|1|out|"ok":false,"reason":"failed","message":"[ZUD_PLUGIN] Wrong file header section block! (the file ends at 20 bytes, inside File header section; --partial shows what was read)"}
--html p.html cut20.psd|1|none|cut20.psd: [ZUD_PLUGIN] Wrong file header section block! (the file ends at 20 bytes, inside File header section; --partial shows what was read)
--summary cut20.psd|1|out|failed  [ZUD_PLUGIN] Wrong file header section block! (the file ends at 20 bytes, inside File header section; --partial shows what was read)
--images imgs cut20.psd|1|none|cut20.psd: [ZUD_PLUGIN] Wrong file header section block! (the file ends at 20 bytes, inside File header section; --partial shows what was read)
--diff cut20.psd fixtures/sample_flat.psd|2|none|cut20.psd: [ZUD_PLUGIN] Wrong file header section block! (the file ends at 20 bytes, inside File header section; --partial shows what was read)
--lang ja cut20.psd|1|none|cut20.psd: [ZUD_PLUGIN] File header section ブロックが不正です。 (ファイルは 20 バイトで、File header section の途中で終わっています。--partial で読めたところまでを表示します)
# --partial shows no field the file does not hold whole.
--partial cut10.psd|1|out|    Version  @4 (0x4) size 2 (0x2)  1
--partial cut10.psd|1|out|!Reserved
--json --partial cut10.psd|1|out|!"label":"Reserved"
--json --partial cut20.psd|1|out|"stop":{"offset":20,"message":"[ZUD_PLUGIN] Wrong file header section block!","fileEnds":20,"reading":"File header section"}
--html p.html --partial cut20.psd|1|page|"fileEnds":20,"reading":"File header section"
# Names where the plug-in leaves none, marked as zudhost's.
gray.psd|0|out|Unkown key  @130 (0x82) size 16 (0x10) [named by zudhost: Txt2]
--json gray.psd|0|out|"label":"Unkown key","offset":130,"size":16,"hostName":"Txt2","children":[
gray.psd|0|out|ID  @38 (0x26) size 2 (0x2)  1061 [named by zudhost: Caption digest]
--json gray.psd|0|out|"fileBytes":"0425","hostName":"Caption digest"}
gray.psd|0|out|Channel ID  @96 (0x60) size 2 (0x2)  0 = red [named by zudhost: gray]
gray.psd|0|out|!Channel ID  @90 (0x5A) size 2 (0x2)  -1 = transparency mask [
names.psd|0|out|!Channel ID  @464 (0x1D0) size 2 (0x2)  0 = red [
table.act|0|out|Unkown data  @768 (0x300) size 4 (0x4) [read by zudhost: 11 colors, transparent index 3]
table.act|0|out|Coror[3]  @9 (0x9) size 3 (0x3)  "(R,G,B)=(  3,  3,  3)" [read by zudhost: the transparent color]
table.act|0|out|Coror[10]  @30 (0x1E) size 3 (0x3)  "(R,G,B)=( 10, 10, 10)"
table.act|0|out|!Coror[10]  @30 (0x1E) size 3 (0x3)  "(R,G,B)=( 10, 10, 10)" [
table.act|0|out|Coror[11]  @33 (0x21) size 3 (0x3)  "(R,G,B)=( 11, 11, 11)" [read by zudhost: not used: the table holds 11 colors]
--json table.act|0|out|"fileBytes":"000B0003","hostValue":"11 colors, transparent index 3"}
--html p.html gray.psd|0|page|"hostName":"Txt2"
--lang ja table.act|0|out|[zudhost が読んだ値: 色数 11、透明インデックス 3]
# --images: the composite with the merged transparency, the index of the
# layers beside the pictures, and a folder of its own for an input whose
# name another has.
--images imgs alpha.psd|0|out|alpha.psd: composite 2 x 1
--images imgs alpha.psd|0|imgs/alpha.psd/layers.json|"mode":"rgb","composite":"composite.png","mergedTransparency":true,"transparentIndex":null,
--images imgs alpha.psd|0|imgs/alpha.psd/layers.json|{"index":2,"name":"Back ä","rect":{"top":0,"left":0,"bottom":1,"right":2},"visible":false,"opacity":128,"blendMode":"norm","kind":"pixel","group":3,"files":["layer-2.png"]}
--images imgs alpha.psd|0|imgs/alpha.psd/layers.json|{"index":3,"name":"Folder","rect":{"top":0,"left":0,"bottom":0,"right":0},"visible":true,"opacity":255,"blendMode":"norm","kind":"group","group":null,"files":[]}
# A group in a group: the inner one's dividers are blocks the plug-in does not dissect.
--images imgs nested.psd|0|imgs/nested.psd/layers.json|{"index":3,"name":"Leaf","rect":{"top":0,"left":0,"bottom":1,"right":2},"visible":true,"opacity":255,"blendMode":"norm","kind":"pixel","group":4,"files":["layer-3.png"]}
--images imgs nested.psd|0|imgs/nested.psd/layers.json|{"index":4,"name":"Inner","rect":{"top":0,"left":0,"bottom":0,"right":0},"visible":true,"opacity":255,"blendMode":"norm","kind":"group","group":5,"files":[]}
--images imgs nested.psd|0|imgs/nested.psd/layers.json|{"index":2,"name":"</Layer group>","rect":{"top":0,"left":0,"bottom":0,"right":0},"visible":true,"opacity":255,"blendMode":"norm","kind":"end of group","group":5,"files":[]}
--images imgs indexed.psd|0|imgs/indexed.psd/layers.json|"mode":"indexed","composite":"composite.png","mergedTransparency":false,"transparentIndex":1,"layers":[]}
--images imgs names.psd|0|imgs/names.psd/layers.json|"name":"UnicodeNameäää"
--images imgs alpha.psd other/alpha.psd|0|out|other/alpha.psd: its images are in imgs/alpha.psd-2: another input is named alpha.psd too
--images imgs alpha.psd other/alpha.psd|0|imgs/alpha.psd-2/layers.json|"file":"other/alpha.psd"
# --json: exactly one line per input, in order (counted below).
--json fixtures/sample_flat.psd hello.psd missing.psd|1|out|{"zudhost":2,"file":"missing.psd","fileSize":null,"ok":false,"reason":"unreadable","message":"cannot open it: No such file or directory"}
# --summary into a file: whole messages.
--summary notes.txt|1|out|and its extension .txt is not a side file's (.atn .aco .act .acv .crv .ado) 
# zudhost's own texts in Japanese.
--lang ja --help|0|out|使い方: zudhost
--lang ja --bogus|2|err|zudhost: 不明なオプション --bogus (--help を参照)
--lang ja missing.psd|1|err|missing.psd: 開けません: No such file or directory
--lang ja hello.psd|1|err|hello.psd: プラグインが読むファイルではありません: 先頭が 68 65 6C 6C ("hell") で、文書のシグネチャ 8BPS ではありません
--lang ja names.psd|0|out|"UnicodeNameäää" [zudhost がファイルの UTF-16 から読んだ値]
--lang ja cutimg.psd|0|err|cutimg.psd: 警告: [Warning Dialog] 画像データのサイズが計算値と異なっています！
--lang ja --summary fixtures/sample_flat.psd|0|out|ファイル
--lang ja --summary fixtures/sample_flat.psd|0|out|1 ファイル: 成功 1、警告あり 0、失敗 0、対象外 0。
# The page's own texts past U+00FF stand as escapes ("ラベルと値を検索"), so that its data stays one byte a character.
--lang ja --html p.html names.psd|0|page|"lang":"ja","texts":{"search":"\u30e9\u30d9\u30eb\u3068\u5024\u3092\u691c\u7d22"
--html p.html names.psd|0|page|"lang":"en","texts":{"search":"Search labels and values"
# Markup and control characters are text in every view.
markup.psd|0|out|Layer name  @504 (0x1F8) size 16 (0x10)  "<b>x</b>\x1B[31m"
markup.psd|0|out|"<script>x</script>\x07"
--json markup.psd|0|out|"value":"<b>x</b>\u001b[31m"
--html p.html markup.psd|0|page|"value":"<b>x<\/b>\u001b[31m"
--html p.html markup.psd|0|page|"value":"<script>x<\/script>\u0007"
$'\e[31mred.psd'|1|none|\x1B[31mred.psd: not a file the plug-in reads
--summary $'\e[31mred.psd'|1|out|\x1B[31mred.psd
CASES

# No control character of a file name or value reaches the terminal.
for args in markup.psd "--summary $'\\e[31mred.psd' markup.psd" "$'\\e[31mred.psd'"; do
  eval "run $args" || true
  ! grep -q $'[\x01-\x08\x0b-\x1f\x7f]' out err || fail "zudhost $args: a control character reaches the terminal"
done

# --json: one line per input, in order, whatever became of each.
run --json fixtures/sample_flat.psd hello.psd missing.psd cut20.psd adir names.psd
expect_rc 1 "one line per input"
[ "$(sed -E 's/^\{"zudhost":2,"file":"([^"]*)".*"ok":(true|false).*/\1 \2/' out | tr '\n' ' ')" = \
  "fixtures/sample_flat.psd true hello.psd false missing.psd false cut20.psd false adir false names.psd true " ] ||
  fail "one line per input: $(cut -c 1-120 out)"

# The plug-in's warning box names its file and comes after that file's tree.
run fixtures/sample_flat.psd cutimg.psd
expect_rc 0 "warning after its tree"
[ "$(grep -c '' err)" = 1 ] || fail "warning after its tree: stderr $(cat err)"
"$HOST" fixtures/sample_flat.psd cutimg.psd >both.txt 2>&1
grep -n 'warning:' both.txt | grep -q "^$(grep -c '' both.txt):" || fail "the warning is not after the trees: $(grep -n warning both.txt)"

# The columns of each line of a file: characters, "…" one of them.
columns() { sed 's/…/./g' "$1" | awk '{ print length($0) }'; }

# --summary: paths below a folder start at the folder's name; the table fits
# COLUMNS; into a file or a pipe without COLUMNS its rows are whole; long
# names keep their start and end.
mkdir -p "long/sub"
cp fixtures/sample_flat.psd "long/sub/a-very-long-file-name-that-goes-on-and-on-and-on-and-on-and-on.psd"
cp fixtures/sample.aco long/
run --summary "$T/long/"
expect_rc 0 "summary of a folder given absolute"
grep -q '^long/sample\.aco ' out || fail "summary: the path is not relative to the folder: $(cat out)"
grep -q '^long/sub/a-very-long-file-name-that-goes-on-and-on-and-on-and-on-and-on\.psd ' out ||
  fail "summary into a file: a long name is cut: $(cat out)"
grep -qF "$T" out && fail "summary: an absolute path: $(cat out)"
COLUMNS=100 run --summary "$T/long/"
grep -q '^long/sub/a-very.*….*-and-on\.psd ' out || fail "summary: a long name is not shortened to its start and end: $(cat out)"
[ "$(columns out | sort -n | tail -n 1)" -le 100 ] || fail "summary: wider than 100: $(cat out)"
COLUMNS=60 run --summary long hello.psd
expect_rc 1 "summary in 60 columns"
head -n -1 out >rows  # the total line is a sentence, not a row
[ "$(columns rows | sort -n | tail -n 1)" -le 60 ] || fail "summary: wider than 60: $(cat out)"
[ "$(head -n 4 out >head4 && columns head4 | sort -u | wc -l)" = 1 ] || fail "summary in 60 columns: ragged: $(cat out)"
grep -q '^hello\.psd .*failed  not a file.*… ' out || fail "summary in 60 columns: the message is not cut at its end: $(cat out)"

# Standard output that cannot be written says why.
if [ -w /dev/full ]; then
  rc=0
  "$HOST" fixtures/sample_flat.psd >/dev/full 2>err || rc=$?
  expect_rc 1 "a full disk"
  grep -qxF 'zudhost: cannot write the output: No space left on device' err || fail "a full disk: $(cat err)"
fi

# Permission denied, where there is a user the file is closed to.
# The other user runs a copy of zudhost and the plug-in in a folder of their
# own: the checkout may sit where only its owner can enter.
nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  chmod 755 "$T"
  mkdir "$T/bin"
  cp "$HOST" "$B/ZUD_KX3.zud" "$T/bin/"
  chmod 755 "$T/bin" "$T/bin/zudhost" "$T/bin/ZUD_KX3.zud"
  if ! nobody "$T/bin/zudhost" --about >/dev/null 2>err; then
    echo "permission denied not checked: user nobody cannot run a copy of zudhost in $T/bin ($(head -n 1 err))"
  else
    cp fixtures/sample_flat.psd closed.psd
    chmod 600 closed.psd
    rc=0
    nobody "$T/bin/zudhost" closed.psd >out 2>err || rc=$?
    expect_rc 1 "closed file"
    grep -qxF 'closed.psd: cannot open it: Permission denied' err || fail "closed file: $(cat err)"
    rc=0
    nobody "$T/bin/zudhost" --summary closed.psd >out 2>err || rc=$?
    expect_rc 1 "closed file in a summary"
    grep -q '^closed.psd .*failed  Permission denied' out || fail "closed file in a summary: $(cat out)"
  fi
elif [ "$(id -u)" != 0 ]; then
  cp fixtures/sample_flat.psd closed.psd
  chmod 000 closed.psd
  run closed.psd
  expect_rc 1 "closed file"
  grep -qxF 'closed.psd: cannot open it: Permission denied' err || fail "closed file: $(cat err)"
else
  echo "permission denied not checked: setpriv is missing"
fi
exit 0
