"""What zudhost --diff finds between two files, as objects."""


class ChangeSide:
    """One file's side of a change: .label, .name (what the listing names the
    item by, where it has a name), .offset, .size, .value (the value text as
    zudhost's listing shows it), .items (the items of an added, removed or
    moved subtree); None where the change does not say."""
    __slots__ = ("label", "name", "offset", "size", "value", "items")

    def __init__(self, d):
        for name in ChangeSide.__slots__:
            setattr(self, name, d.get(name))

    def __repr__(self):
        return "<%s @%s %s>" % (self.label, self.offset, self.value or "")


class Change:
    """One thing zudhost --diff found (docs/diff.md): .type ("changed",
    "added", "removed", "moved", "shifted"), .path (the names of the items
    down to it), .a and .b (ChangeSide or None), .bytes (for a changed item
    whose bytes differ: {"differ", "of", "first"}), .moved_from and .moved_to
    (for "moved": its places in A and B), .by (for "shifted": how many bytes
    later items stand in B); .json the change as zudhost's JSON has it."""
    __slots__ = ("type", "path", "a", "b", "bytes", "moved_from", "moved_to", "by", "json")

    def __init__(self, d):
        self.json = d
        self.type = d["type"]
        self.path = list(d.get("path", []))
        self.a = ChangeSide(d["a"]) if "a" in d else None
        self.b = ChangeSide(d["b"]) if "b" in d else None
        self.bytes = d.get("bytes")
        self.moved_from = d.get("from")
        self.moved_to = d.get("to")
        self.by = d.get("by")

    def __repr__(self):
        return "<Change %s %s>" % (self.type, "/".join(self.path))


class Diff:
    """The comparison of two files (zudkx3.diff): .same, .counts ({"changed",
    "added", "removed", "moved", "shifts"}), .changes (Change objects in tree order),
    .different_kinds (the files are of different kinds: nothing compared),
    .kinds (the two files' kinds), .json (zudhost --diff --json's document)."""

    def __init__(self, document):
        self.json = document
        self.same = document["same"]
        self.different_kinds = bool(document.get("differentKinds", False))
        self.kinds = (document["a"]["kind"], document["b"]["kind"])
        self.counts = document.get("counts", {})
        self.changes = [Change(c) for c in document.get("changes", [])]

    def __bool__(self):
        """True when the files differ."""
        return not self.same

    def __repr__(self):
        return "<Diff same=%s %s>" % (self.same, self.counts)
