"""The items of an analysed file's tree, as the host reads them."""


class Part:
    """A value, text or note of an item, as zudhost reads it.

    .kind: "value", "text" or "note". For values, .type is the JSON's type
    (u8 to u64, i8 to i64, chars, x32, x64, f64, bytes), .value the number,
    str or bytes, .encoding for chars how the host decoded them ("ascii",
    "utf-8", "shift-jis", "windows-1252"), .record_bytes the value's bytes as
    they stand in the record. For texts and notes .value is the text.
    """
    __slots__ = ("kind", "type", "value", "encoding", "record_bytes")

    def __init__(self, kind, type, value, encoding, record_bytes):
        self.kind, self.type, self.value, self.encoding, self.record_bytes = kind, type, value, encoding, record_bytes

    def __repr__(self):
        if self.kind != "value":
            return "Part(%s %r)" % (self.kind, self.value)
        return "Part(%s %r)" % (self.type, self.value)

    def __eq__(self, other):
        return isinstance(other, Part) and all(getattr(self, a) == getattr(other, a) for a in Part.__slots__)

    __hash__ = None


def _matches(label, step):
    """A label matches a step when it is the step, or the step followed by
    its parenthesised note or bracketed index: "Rows" matches
    "Rows(Image height)", "Layer records" matches "Layer records[2]"."""
    return label == step or (label.startswith(step) and label[len(step)] in "([") or step == "*"


class Item:
    """One root, node or field of the tree.

    .label, .kind ("root", "node", "field"), .level (0 the root, 1 to 13
    nodes, 14 fields), .offset and .size in the file (None when the item has
    none), .parts, .values, .texts, .notes, .children, .parent. .string is
    the item's text as zudhost shows it: its character value decoded by the
    host's rule, or, where the plug-in left a Unicode field without a value,
    the text zudhost reads from the file's UTF-16 (.host_text, and
    .read_by_host True). .host_name and .host_value are what zudhost names
    or reads where the plug-in does not. bytes(item) reads the item's bytes
    from the file.
    """
    __slots__ = ("document", "_i", "_head", "_parts")

    def __init__(self, document, index):
        self.document = document
        self._i = index
        self._head = None
        self._parts = None

    def _h(self):
        if self._head is None:
            self._head = self.document._core.head(self._i)
        return self._head

    @property
    def kind(self):
        """"root", "node" or "field"."""
        return self._h()[0]

    @property
    def level(self):
        """The tree level: 0 the root, 1 to 13 a node, 14 a field."""
        return self._h()[1]

    @property
    def label(self):
        """The label, as the plug-in wrote it (UTF-8)."""
        return self._h()[2]

    @property
    def offset(self):
        """Where the item starts in the file, or None."""
        return self._h()[3]

    @property
    def size(self):
        """The item's size in bytes, or None."""
        return self._h()[4]

    @property
    def parent(self):
        """The item this one is below; None for the root."""
        p = self._h()[5]
        return None if p is None else Item(self.document, p)

    @property
    def children(self):
        """The nodes and fields right below this item, in stream order."""
        return [Item(self.document, i) for i in self.document._core.children(self._i)]

    @property
    def parts(self):
        """The values, texts and notes after the label, in stream order (Part objects)."""
        if self._parts is None:
            self._parts = [Part(*p) for p in self.document._core.parts(self._i)]
        return self._parts

    @property
    def values(self):
        """The values: numbers, str for character values, bytes for odd widths."""
        return [p.value for p in self.parts if p.kind == "value"]

    @property
    def value(self):
        """The first value, or None."""
        return next((p.value for p in self.parts if p.kind == "value"), None)

    @property
    def texts(self):
        """The texts that explain the values."""
        return [p.value for p in self.parts if p.kind == "text"]

    @property
    def notes(self):
        """The notes (notices) on the item."""
        return [p.value for p in self.parts if p.kind == "note"]

    @property
    def host_text(self):
        """The text zudhost reads from the file's UTF-16 where the plug-in left
        a Unicode field without a value; else None."""
        return self.document._core.host_text(self._i)

    @property
    def host_name(self):
        """What zudhost names where the plug-in leaves the item nameless (the
        key of an unknown block, an image resource's name, a channel's name
        by the color mode): the "[named by zudhost: ...]" of the tree; else None."""
        note = self.document._core.host_note(self._i)
        return note[1] if note and note[0] == "name" else None

    @property
    def host_value(self):
        """What zudhost reads from the file where the plug-in shows plain data
        (a color table's count and transparent index): the "[read by
        zudhost: ...]" of the tree; else None."""
        note = self.document._core.host_note(self._i)
        return note[1] if note and note[0] == "value" else None

    @property
    def read_by_host(self):
        """True when .string is read by zudhost from the file's UTF-16."""
        return self.host_text is not None

    @property
    def string(self):
        """The item's text as zudhost shows it: the first character value
        decoded by the host's rule, else the host's text (.host_text), else None."""
        chars = next((p.value for p in self.parts if p.kind == "value" and p.type == "chars"), None)
        return chars if chars is not None else self.host_text

    @property
    def path(self):
        """The labels from below the root down to this item."""
        labels = []
        item = self
        while item.parent is not None:
            labels.append(item.label)
            item = item.parent
        return labels[::-1]

    def __bytes__(self):
        if self.offset is None or self.size is None:
            raise ValueError("%s has no place in the file" % self.label)
        return self.document._core.file_bytes(self.offset, self.size)

    def __iter__(self):
        return iter(self.children)

    def walk(self):
        """This item and every item below it, in tree order."""
        for i in self.document._core.items(self._i, self.document._core.end(self._i)):
            yield Item(self.document, i)

    def find(self, label):
        """The first item below this one (in tree order) whose label matches (see Document.find)."""
        core = self.document._core
        found = core.matching(label, self._i + 1, core.end(self._i), 1)
        return Item(self.document, found[0]) if found else None

    def select(self, path):
        """The items below this one along a path of labels, "A/B/C" ("*" any label)."""
        found = [self]
        for step in [s for s in path.split("/") if s]:
            found = [c for item in found for c in item.children if _matches(c.label, step)]
        return found

    def __eq__(self, other):
        return isinstance(other, Item) and other.document is self.document and other._i == self._i

    def __hash__(self):
        return hash((id(self.document), self._i))

    def __repr__(self):
        where = "" if self.offset is None else " @%d" % self.offset
        size = "" if self.size is None else " size %d" % self.size
        return "<Item %s %r%s%s>" % (self.kind, self.label, where, size)
