#!/usr/bin/env python3
"""Compares the layers zudhost shows for every document of the shared corpus
with what an independent reader (the psd_tools package) finds in the same file.

    compare_layers.py ZUDHOST [CORPUS_DIR]

For each .psd and .psb document it checks that the analysis succeeds (the two
deliberately damaged documents must fail with their messages), that no
unknown-data field of 8 bytes or more stands inside the layer and mask
section, and that the layer count, each layer's rectangle, its channels (ID
and data length) and the keys of its tagged blocks, and the keys of the blocks
after the global layer mask info agree with the independent reader.

Exits 0 when everything agrees, 1 on a difference, and 77 (skipped) when the
package or the corpus is absent. The plug-in never uses the package; only this
script does.
"""
import glob
import logging
import os
import re
import subprocess
import sys
import warnings

SKIP = 77

# Valid documents that an analyzer of a single block kind cannot read yet, and
# the message it fails with; they are listed, not counted as differences.
KNOWN = {}

# The documents that are damaged on purpose and the messages they fail with.
DAMAGED = {
    "psd-pillow-combined_larger_than_size.psd": "Wrong layer structure block!",  # code 123
    "psd-pillow-psd-oob-write.psd": "Wrong layer records block!",  # code 122
}

LINE = re.compile(r"^( *)(.*?)  @(\d+) \(0x[0-9A-F]+\) size (\d+) \(0x[0-9A-F]+\)(?:  (.*))?$")


class Item:
    def __init__(self, depth, label, offset=None, size=None, value=""):
        self.depth, self.label, self.offset, self.size, self.value = depth, label, offset, size, value
        self.children = []

    def child(self, label):
        return next((c for c in self.children if c.label == label), None)

    def number(self, label):
        return int(self.child(label).value.split()[0])

    def key(self):
        """The key of a tagged block node, or None for other nodes."""
        field = self.child("Key")
        if field is None or self.child("Signature") is None:
            return None
        return bytes.fromhex(re.match(r"0x([0-9A-F]{8})", field.value).group(1))


def parse_tree(text):
    root = Item(-1, "")
    stack = [root]
    for line in text.splitlines():
        m = LINE.match(line)
        if m:
            item = Item(len(m.group(1)) // 2, m.group(2), int(m.group(3)), int(m.group(4)), m.group(5) or "")
        else:
            stripped = line.lstrip(" ")
            item = Item((len(line) - len(stripped)) // 2, stripped)
        while stack[-1].depth >= item.depth:
            stack.pop()
        stack[-1].children.append(item)
        stack.append(item)
    return root


def walk(item):
    yield item
    for c in item.children:
        yield from walk(c)


def leftovers(section):
    """Unknown-data fields of 8 bytes or more that a walk left over: those
    that stand in the section or a layer record itself, and those that lie
    beyond the node they follow (bytes after a section's last block)."""
    def visit(parent):
        for item in parent.children:
            if (item.label.startswith("Unkown") and item.label != "Unkown key" and item.size is not None
                    and item.size >= 8 and not item.children
                    and (parent is section or parent.label.startswith("Layer records[")
                         or (parent.offset is not None and item.offset >= parent.offset + parent.size))):
                yield item
            yield from visit(item)
    return visit(section)


def block_keys(node):
    """The keys of the block nodes below `node`, each once, in order of appearance."""
    keys = []
    for c in node.children:
        k = c.key()
        if k is not None and k not in keys:
            keys.append(k)
    return keys


def ours(section):
    """Layers and global block keys as the analysis shows them."""
    info = section.child("Layer info section")
    records = []
    count = 0
    structure = info.child("Layer structure") if info else None
    if structure is not None:
        count = abs(structure.number("Count"))
        for r in structure.children:
            if not r.label.startswith("Layer records["):
                continue
            channels = [(c.number("Channel ID"), c.number("Length(Length of following channel data))"))
                        for c in r.children if c.label.startswith("Channel length Info[")]
            records.append({
                "rect": tuple(r.number(n) for n in ("Layer top", "Layer left", "Layer bottom", "Layer right")),
                "channels": channels,
                "keys": block_keys(r),
            })
    return count, records, block_keys(section)


def theirs(path):
    from psd_tools.psd import PSD
    with open(path, "rb") as fp:
        psd = PSD.read(fp)
    info = psd.layer_and_mask_information.layer_info
    records = []
    for r in (info.layer_records if info and info.layer_records else []):
        records.append({
            "rect": (r.top, r.left, r.bottom, r.right),
            "channels": [(int(c.id), c.length) for c in r.channel_info],
            "keys": [getattr(k, "value", k) for k in r.tagged_blocks.keys()] if r.tagged_blocks else [],
        })
    blocks = psd.layer_and_mask_information.tagged_blocks
    keys = [getattr(k, "value", k) for k in blocks.keys()] if blocks else []
    return len(records), records, keys


def check(zudhost, path):
    """(verdict, details); the verdict is 'ok', 'reader fails', 'known fault' or 'DIFFERS'."""
    name = os.path.basename(path)
    run = subprocess.run([zudhost, path], capture_output=True)
    stderr = run.stderr.decode("utf-8", "replace")
    if name in DAMAGED:
        if run.returncode == 1 and DAMAGED[name] in stderr:
            return "ok", "fails as damaged: " + DAMAGED[name]
        return "DIFFERS", "expected the failure %r, got exit %d %s" % (DAMAGED[name], run.returncode, stderr.strip())
    if run.returncode != 0:
        if name in KNOWN and KNOWN[name] in stderr:
            return "known fault", "fails in a block analyzer: " + KNOWN[name]
        return "DIFFERS", "analysis failed: " + stderr.strip()
    tree = parse_tree(run.stdout.decode("utf-8", "replace"))
    section = next((i for i in walk(tree) if i.label == "Layer and mask infomation section"), None)
    if section is None:
        return "DIFFERS", "no layer and mask section"
    rest = next(leftovers(section), None)
    if rest is not None:
        return "DIFFERS", "%s of %d bytes at %d" % (rest.label, rest.size, rest.offset)
    count, records, keys = ours(section)
    try:
        their_count, their_records, their_keys = theirs(path)
    except Exception as e:  # the independent reader cannot read every real file
        return "reader fails", "%d layers; %s: %s" % (count, type(e).__name__, str(e)[:60])
    problems = []
    if count != their_count or len(records) != len(their_records):
        problems.append("layer count %d (%d records) vs %d" % (count, len(records), their_count))
    for i, (a, b) in enumerate(zip(records, their_records), 1):
        for what in ("rect", "channels", "keys"):
            if a[what] != b[what]:
                problems.append("layer %d %s: %r vs %r" % (i, what, a[what], b[what]))
    if keys != their_keys:
        problems.append("global keys %r vs %r" % (keys, their_keys))
    if problems:
        return "DIFFERS", "; ".join(problems)
    return "ok", "%d layers, %d global blocks" % (count, len(keys))


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    zudhost = sys.argv[1]
    corpus = sys.argv[2] if len(sys.argv) > 2 else os.environ.get("ZUD_CORPUS_DIR", "")
    try:
        import psd_tools  # noqa: F401
    except ImportError:
        print("skipped: the psd_tools package is not installed")
        return SKIP
    files = sorted(glob.glob(os.path.join(corpus, "*.psd")) + glob.glob(os.path.join(corpus, "*.psb")))
    if not corpus or not files:
        print("skipped: no corpus")
        return SKIP
    warnings.simplefilter("ignore")
    logging.disable(logging.CRITICAL)
    differ = 0
    counts = {}
    for path in files:
        verdict, details = check(zudhost, path)
        counts[verdict] = counts.get(verdict, 0) + 1
        differ += verdict == "DIFFERS"
        print("%-14s %-55s %s" % (verdict, os.path.basename(path), details))
    print(", ".join("%d %s" % (n, v) for v, n in sorted(counts.items())))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
