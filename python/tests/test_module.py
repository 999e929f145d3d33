"""The module's own behaviour on small files built by the project: failures as exceptions with zudhost's
message, the partial tree, bytes of items, finding items, the diff, the language and threads."""
import concurrent.futures
import struct
import threading
import time
import json
import os

import pytest

import zudkx3
from conftest import corpus_files, zudhost


def cut(samples, tmp_path, n, name=None):
    path = tmp_path / (name or "cut%d.psd" % n)
    path.write_bytes((samples / "sample.psd").read_bytes()[:n])
    return str(path)


@pytest.mark.parametrize("n", [500, 20])
def test_a_failed_analysis_raises_with_zudhosts_message_and_keeps_the_partial_tree(samples, tmp_path, n):
    path = cut(samples, tmp_path, n)
    _, _, plain_err = zudhost(path)
    status, out, err = zudhost("--json", "--partial", path)
    with pytest.raises(zudkx3.AnalysisError) as plain:
        zudkx3.analyze(path)
    assert plain_err == "%s: %s\n" % (path, plain.value.message)
    assert plain.value.document is None and plain.value.offset is None and plain.value.reason == "failed"
    with pytest.raises(zudkx3.AnalysisError) as partial:
        zudkx3.analyze(path, partial=True)
    e = partial.value
    assert err == "%s: %s\n" % (path, e.message)
    assert e.offset == n and e.reason == "failed"
    assert status == 1 and not e.document.complete
    assert e.document.to_json().encode() + b"\n" == out
    assert json.loads(out)["stop"]["offset"] == e.offset
    assert e.document.root.label == os.path.basename(path)


@pytest.mark.parametrize("make, error", [
    (lambda d: str(d / "missing.psd"), FileNotFoundError),
    (lambda d: str(d), IsADirectoryError),
])
def test_a_path_that_cannot_be_read_raises_oserror(tmp_path, make, error):
    with pytest.raises(error):
        zudkx3.analyze(make(tmp_path))


@pytest.mark.parametrize("name, content", [
    ("empty.psd", b""),
    ("notes.txt", b"hello"),
    ("big.aco", b""),
])
def test_a_file_the_plug_in_does_not_read_raises_zudhosts_reason(tmp_path, name, content):
    path = tmp_path / name
    path.write_bytes(content)
    _, _, err = zudhost(str(path))
    with pytest.raises(zudkx3.AnalysisError) as e:
        zudkx3.analyze(path)
    assert err == "%s: %s\n" % (path, e.value.message)
    assert e.value.message.startswith("not a file the plug-in reads") and e.value.reason == "refused"


def test_japanese_messages_and_labels_are_zudhosts(samples, tmp_path):
    path = cut(samples, tmp_path, 500)
    _, _, err = zudhost("--lang", "ja", path)
    with pytest.raises(zudkx3.AnalysisError) as e:
        zudkx3.analyze(path, lang="ja")
    assert err == "%s: %s\n" % (path, e.value.message)
    doc = zudkx3.analyze(samples / "sample.psd", lang="ja")
    status, out, _ = zudhost("--lang", "ja", "--json", str(samples / "sample.psd"))
    assert json.loads(doc.to_json()) == json.loads(out)
    assert doc.language == "ja"
    # The language is the messages': the analyzed data, and so the layers, are the same in both.
    en = zudkx3.analyze(samples / "sample.psd")
    assert doc.raw == en.raw
    assert [(l.name, l.rect, l.record.offset) for l in doc.layers()] == [(l.name, l.rect, l.record.offset) for l in en.layers()]
    with pytest.raises(ValueError):
        zudkx3.analyze(samples / "sample.psd", lang="de")


def test_items_their_values_and_their_bytes(samples):
    doc = zudkx3.analyze(str(samples / "sample.psd"))
    header = doc.find("File header section")
    signature = header.find("Signature")
    assert (signature.kind, signature.level, signature.offset, signature.size) == ("field", 14, 0, 4)
    assert bytes(signature) == b"8BPS"
    assert signature.parts[0].type == "x32" and signature.value == 0x38425053 and signature.texts == ["8BPS"]
    assert signature.parent == header and header.parent == doc.root and doc.root.parent is None
    assert [c.label for c in header.children][:3] == ["Signature", "Version", "Reserved"]
    # A step matches the label with its parenthesised note or bracketed index left off.
    assert doc.select("File header section/Rows")[0].label == "Rows(Image height)"
    assert doc.find("Rows").value == 4 and doc.find("Columns").value == 8
    assert doc.select("Image resources section/*") == doc.find("Image resources section").children
    assert doc.select("No such section/Rows") == [] and doc.find("No such label") is None
    records = doc.find_all("Layer records")
    assert [r.label for r in records] == ["Layer records[1]"]
    # Every item once, the root first; a subtree's walk is a run of the document's.
    items = list(doc.walk())
    assert items[0] == doc.root and len(set(items)) == len(items)
    assert list(header.walk()) == items[1:1 + len(list(header.walk()))]
    with pytest.raises(ValueError):
        bytes(doc.find("Layer structure"))  # a node with no place of its own in the file


def test_diff_gives_zudhosts_changes(samples, tmp_path):
    a, b = str(samples / "sample_flat.psd"), str(samples / "sample_rle.psd")
    status, out, _ = zudhost("--diff", "--json", a, b)
    d = zudkx3.diff(a, b)
    assert status == 1 and d and d.json == json.loads(out)
    assert (d.counts["changed"], d.counts["added"], d.counts["removed"]) == (3, 2, 1)
    rows = [c for c in d.changes if c.type == "changed" and c.path[-1] == "Rows(Image height)"]
    assert [(c.a.value, c.b.value) for c in rows] == [("4", "3")]
    assert {c.type for c in d.changes} >= {"changed", "added", "removed"}
    # Documents already analysed compare the same way.
    assert zudkx3.diff(zudkx3.analyze(a), zudkx3.analyze(b)).json == d.json
    same = zudkx3.diff(a, a)
    assert same.same and not same and same.changes == []
    kinds = zudkx3.diff(a, str(samples / "sample.aco"))
    assert kinds.different_kinds and kinds.kinds == ("document", "swatches")
    with pytest.raises(zudkx3.AnalysisError):
        zudkx3.diff(a, cut(samples, tmp_path, 500))
    # Bytes the analysis does not dissect are compared too: one pixel changed.
    pixel = tmp_path / "pixel.psd"
    data = bytearray((samples / "sample_flat.psd").read_bytes())
    data[-1] ^= 0xFF
    pixel.write_bytes(bytes(data))
    _, out, _ = zudhost("--diff", "--json", a, str(pixel))
    d = zudkx3.diff(a, pixel)
    assert d.json == json.loads(out)
    [change] = d.changes
    assert (change.type, change.path[-1], change.bytes) == ("changed", "Image data(Raw data)",
                                                            {"differ": 1, "of": 96, "first": 95})


def test_threads_analyse_side_by_side():
    files = [f for f in corpus_files(("*.psd", "*.psb", "*.atn")) if "pillow" not in f]
    if not files:
        pytest.skip("no corpus")
    alone = [zudkx3.analyze(f).raw for f in files]
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        together = list(pool.map(lambda f: zudkx3.analyze(f).raw, files))
        jsons = list(pool.map(lambda f: zudkx3.analyze(f).to_json(), files[:20]))
    assert together == alone
    assert jsons == [zudkx3.analyze(f).to_json() for f in files[:20]]


def test_summary_gives_zudhosts_facts(samples, tmp_path):
    assert zudkx3.summary(samples / "sample.psd")["message"] == "180 items"
    row = zudkx3.summary(cut(samples, tmp_path, 500))
    assert (row["kind"], row["result"]) == ("document", "failed")
    assert row["message"] == "[ZUD_PLUGIN] Wrong layer records block!"
    missing = zudkx3.summary(tmp_path / "missing.psd")
    assert (missing["result"], missing["message"], missing["ms"]) == ("failed", "No such file or directory", None)


def test_every_public_name_has_a_docstring():
    missing = []
    for name in zudkx3.__all__:
        obj = getattr(zudkx3, name)
        if not (obj.__doc__ or "").strip():
            missing.append(name)
        if isinstance(obj, type):
            for member, value in vars(obj).items():
                if member.startswith("_") or member in getattr(obj, "__slots__", ()):
                    continue
                if not (getattr(value, "__doc__", None) or "").strip():
                    missing.append(name + "." + member)
    assert missing == []


def many_resources(n):
    """A document of `n` image resource blocks of 4 bytes each: an analysis long enough to watch."""
    block = b"8BIM" + struct.pack(">H", 3000) + b"\0\0" + struct.pack(">I", 4) + b"abcd"
    header = b"8BPS" + struct.pack(">H", 1) + b"\0" * 6 + struct.pack(">HIIHH", 3, 1, 1, 8, 3)
    return (header + struct.pack(">I", 0) + struct.pack(">I", len(block) * n) + block * n + struct.pack(">I", 0) +
            struct.pack(">H", 0) + b"\0\0\0")


def test_the_analysis_lets_other_threads_run(tmp_path):
    path = tmp_path / "resources.psd"
    path.write_bytes(many_resources(100000))
    took = []

    def analyse():
        start = time.perf_counter()
        zudkx3.analyze(path)
        took.append(time.perf_counter() - start)

    worker = threading.Thread(target=analyse)
    last = time.perf_counter()
    longest = 0.0
    worker.start()
    while worker.is_alive():
        now = time.perf_counter()
        longest, last = max(longest, now - last), now
    worker.join()
    # Holding the interpreter's lock, the analysis would stop this loop for all of its time.
    assert took and took[0] > 0.02
    assert longest < took[0] / 2, (longest, took[0])


def test_a_file_name_that_is_not_utf8(samples, tmp_path):
    """The path's bytes reach the analysis as the system has them; the document is zudhost's for the same name."""
    name = os.fsdecode(b"caf\xe9.psd")
    path = os.path.join(str(tmp_path), name)
    with open(path, "wb") as f:
        f.write((samples / "sample.psd").read_bytes())
    doc = zudkx3.analyze(path)
    _, out, _ = zudhost("--json", os.fsencode(path))
    assert doc.path == path and json.loads(doc.to_json()) == json.loads(out)
    assert zudkx3.summary(path)["file"] == path and zudkx3.analyze(os.fsencode(path)).raw == doc.raw
