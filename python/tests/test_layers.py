"""Document.layers() against psd-tools (PSDImage.open and its layers, top down) for every corpus document
psd-tools reads: the same layers and groups in the same order, with the same names, rectangles, visibility,
opacity and blend mode."""
import logging
import os
import warnings

import pytest

import zudkx3
from conftest import corpus_params

psd_tools = pytest.importorskip("psd_tools")

# Damaged on purpose: the analysis fails (test_against_zudhost holds the messages).
DAMAGED = {"psd-pillow-combined_larger_than_size.psd", "psd-pillow-psd-oob-write.psd"}


def top_down(group):
    for layer in reversed(list(group)):
        yield layer
        if layer.is_group():
            yield from top_down(layer)


def their_name(name):
    # psd-tools keeps a terminating zero unit and gives the halves of a surrogate pair as two characters.
    return name.encode("utf-16-be", "surrogatepass").decode("utf-16-be").rstrip("\0")


@pytest.mark.parametrize("path", corpus_params(("*.psd", "*.psb")))
def test_layers_equal_psd_tools(path):
    warnings.simplefilter("ignore")
    logging.disable(logging.CRITICAL)
    try:
        psd = psd_tools.PSDImage.open(path)
        theirs = [(their_name(l.name), (l._record.left, l._record.top, l._record.right, l._record.bottom),
                   l.is_group(), l.visible, l._record.opacity, l._record.blend_mode.value.decode("latin-1"))
                  for l in top_down(psd)]
    except Exception as e:  # psd-tools cannot read every real file
        pytest.skip("psd-tools does not read it: %s" % type(e).__name__)
    if os.path.basename(path) in DAMAGED:
        with pytest.raises(zudkx3.AnalysisError):
            zudkx3.analyze(path)
        return
    ours = [(l.name, l.rect, l.kind == "group", l.visible, l.opacity, l.blend_mode)
            for l in zudkx3.analyze(path).layers()]
    assert ours == theirs


def test_groups_nest_as_the_panel_shows_them():
    """A document of nested groups: each layer's group and depth, the records that close groups left out, and
    the record each Layer stands for."""
    path = os.path.join(os.environ.get("ZUD_CORPUS_DIR", ""), "psd-agpsd-nested-src.psd")
    if not os.path.exists(path):
        pytest.skip("no corpus")
    layers = zudkx3.analyze(path).layers()
    assert [(l.name, l.depth, l.group.name if l.group else None) for l in layers] == (
        [("Folder1", 0, None)] + [("Folder%d" % i, i - 1, "Folder%d" % (i - 1)) for i in range(2, 11)] +
        [("Layer10 (#00)", 10, "Folder10"), ("Layer1 (#ff)", 0, None)])
    assert all(l.kind != "end of group" for l in layers)
    assert layers[0].record.label.startswith("Layer records[") and layers[0].record.find("Layer name").string == "Folder1"
    assert (layers[-1].opacity, layers[-1].blend_mode) == (255, "norm")
