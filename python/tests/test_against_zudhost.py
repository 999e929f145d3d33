"""The module against zudhost itself, file by file over the corpus: the analyzed data byte for byte, the JSON
document, the message of a failure, and the text of every item as the tree shows it."""
import json
import os

import pytest

import zudkx3
from conftest import corpus_params, zudhost


def failure_line(stderr, path):
    """zudhost's "FILE: message" line for the file (after any warning lines)."""
    lines = [l for l in stderr.splitlines() if l.startswith(path + ": ") and ": warning: " not in l]
    return lines[-1][len(path) + 2:] if lines else None


@pytest.mark.parametrize("path", corpus_params())
def test_raw_json_and_failures_equal_zudhost(path):
    status, raw, _ = zudhost("--raw", path)
    json_status, json_out, json_err = zudhost("--json", path)
    try:
        doc = zudkx3.analyze(path)
    except zudkx3.AnalysisError as e:
        # zudhost shows no document: its one line says why, and it names the file with the same message.
        line = json.loads(json_out)
        assert json_status == 1 and (line["ok"], line["reason"], line["message"]) == (False, e.reason, e.message)
        assert failure_line(json_err, path) == e.message
        assert e.path == path and e.document is None and e.offset is None
        if status == 0:  # the machine interface gives the plug-in's answer without the checks: only a refusal
            assert e.message.startswith("not a file the plug-in reads:")
        else:
            assert raw == b""
        return
    assert status == 0 and doc.raw == raw
    assert json_status == 0
    assert json.loads(doc.to_json()) == json.loads(json_out)
    assert doc.to_json().encode() + b"\n" == json_out  # the same writer: the same bytes
    document = json.loads(json_out)
    assert doc.warnings == document["warnings"]
    assert doc.rollbacks == document["rollbacks"]
    assert doc.report == document["report"]


def terminal(text):
    """Text as zudhost writes it to a terminal: control characters made visible."""
    out = []
    for c in text:
        o = ord(c)
        out.append("\\x%02X" % o if o < 0x20 or o == 0x7F else "\\u{%02X}" % o if 0x80 <= o < 0xA0 else c)
    return "".join(out)


READ_BY_HOST = "[read by zudhost from the file's UTF-16]"
NAMED_BY_HOST = " [named by zudhost: %s]"
VALUE_BY_HOST = " [read by zudhost: %s]"


@pytest.mark.parametrize("path", corpus_params(("*.psd", "*.psb", "*.aco", "*.atn")))
def test_every_item_reads_as_the_tree_shows_it(path):
    """One tree line per item, in walk order: the label, the position, and the text zudhost shows, "read by
    zudhost" included, are the module's."""
    status, out, _ = zudhost(path)
    if status != 0:
        pytest.skip("the analysis fails (see the test above)")
    lines = out.decode("utf-8").splitlines()
    items = list(zudkx3.analyze(path).walk())
    assert len(items) == len(lines)
    host_read = host_named = 0
    for item, line in zip(items, lines):
        head = line.lstrip(" ")
        assert head.startswith(terminal(item.label)), (line, item)
        if item.offset is not None:
            assert "  @%d (0x%X)" % (item.offset, item.offset) in head
        if item.string is not None and item.kind == "field":
            assert '"%s"' % terminal(item.string) in head, (line, item.string)
        note = (NAMED_BY_HOST % terminal(item.host_name) if item.host_name is not None else
                VALUE_BY_HOST % terminal(item.host_value) if item.host_value is not None else "")
        assert head.endswith(note), (line, note)
        head = head[:len(head) - len(note)]
        assert head.endswith(READ_BY_HOST) == item.read_by_host, line
        host_read += item.read_by_host
        host_named += item.host_name is not None
    if os.path.basename(path) == "psd-photoshopapi-unicodelayernames.psd":
        assert host_read >= 3  # the names with characters Shift-JIS lacks
    if os.path.basename(path) == "psd-agpsd-nested-src.psd":
        assert host_named >= 5  # the nested dividers' key (lsdk) the plug-in does not know
