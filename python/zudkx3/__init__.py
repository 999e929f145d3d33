"""zudkx3: the ZUD_KX3 analysis in process, its tree as Python objects.

The analysis is the plug-in's own code, linked into the extension module
(the core zudhost runs for --partial); the JSON, the reading of text, the
diff and the summary are zudhost's own functions. So what this package gives
is what zudhost shows:

    >>> import zudkx3
    >>> doc = zudkx3.analyze("build/samples/sample.psd")
    >>> doc.find("Channels").value
    3
    >>> [(layer.name, layer.rect) for layer in doc.layers()]
    [('Layer 1', (0, 0, 8, 4))]

Every failure is an exception: AnalysisError with the plug-in's message (or
zudhost's, for a file the plug-in does not read), OSError for a path that
cannot be read.
"""
import json as _json
import os as _os

from . import _native

__all__ = ["analyze", "diff", "summary", "AnalysisError", "Document", "Item", "Part", "Layer", "Diff", "Change",
           "ChangeSide"]

_LANGUAGES = {"en": 1, "ja": 0}


def _language(lang):
    try:
        return _LANGUAGES[lang]
    except (KeyError, TypeError):
        raise ValueError("lang must be 'en' or 'ja', not %r" % (lang,)) from None


def _path(path):
    path = _os.fspath(path)
    return _os.fsdecode(path) if isinstance(path, bytes) else path


class AnalysisError(Exception):
    """The analysis of a file failed, or the plug-in does not read the file.

    str(error) and .message are the message zudhost gives for the file (the
    plug-in's, in the language of the analysis). .path is the file. .reason
    says why, as zudhost's JSON does: "refused" (the plug-in does not read
    the file), "failed" (its analysis failed) or "malformed" (its analyzed
    data does not decode). With analyze(..., partial=True), .offset is where
    the file stood when the analysis stopped (None when unknown) and
    .document the tree as far as it got (a Document whose .complete is
    False; None when nothing was written).
    """

    def __init__(self, message, path=None, offset=None, document=None, reason="failed"):
        super().__init__(message)
        self.message = message
        self.path = path
        self.offset = offset
        self.document = document
        self.reason = reason


def analyze(path, lang="en", partial=False):
    """Analyses the file at `path` and returns its Document.

    lang: "en" or "ja", the language of the messages.
    partial: on failure, keep the tree as far as the analysis got (as
    zudhost --partial does) in the AnalysisError's .document.

    Raises OSError when the path cannot be read, AnalysisError when the
    plug-in does not read the file or its analysis fails. The analysis runs
    without Python's interpreter lock.
    """
    path = _path(path)
    language = _language(lang)
    with open(path, "rb"):
        pass  # the usual OSError for a path that cannot be read
    core = _native.analyze(path, language)
    if core.unreadable:
        raise OSError("%s: %s" % (path, core.unreadable))
    if core.ok:
        return Document(core)
    reason = "refused" if core.refused else "malformed" if core.malformed else "failed"
    if not partial:
        raise AnalysisError(core.message, path, reason=reason)
    document = Document(core) if core.shown else None
    raise AnalysisError(core.kept_message, path, core.stop_offset, document, reason)


def summary(path, lang="en", found_in_folder=False):
    """The facts zudhost --summary shows of one file, as a dict:
    {"file", "kind", "result" ("ok", "warning", "failed", "skipped"),
    "message", "ms"} ("ms" the analysis's time, None when it did not run).
    A file the plug-in does not read is "failed", or "skipped" when
    `found_in_folder` (as --summary treats the files of a folder it walks).
    Never raises for what the file holds: a failure is its result."""
    return _native.summary(_path(path), _language(lang), not found_in_folder)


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
    .read_by_host True). bytes(item) reads the item's bytes from the file.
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


class Layer:
    """A layer or group as a layers panel lists it (Document.layers()).

    .name (the Unicode name when there is one), .rect (left, top, right,
    bottom), .visible, .opacity (0 to 255), .blend_mode ("norm"), .kind
    ("pixel", "group", "text", "smart object", "adjustment"), .group (the
    Layer of the group it is in, or None), .depth (how many groups it is in),
    .record (the Item of its layer record), .index (the record's number).
    """
    __slots__ = ("name", "rect", "visible", "opacity", "blend_mode", "kind", "group", "depth", "record", "index")

    def __repr__(self):
        return "<Layer %r %s %s>" % (self.name, self.kind, self.rect)


class Document:
    """The analysis of one file (zudkx3.analyze).

    .path the file as given, .raw the analyzed data (the bytes zudhost --raw
    prints), .report the text report, .warnings what the plug-in warned of,
    .rollbacks the descriptor blocks the guard rolled back, .root the tree's
    root Item, .complete False for the partial tree of a failed analysis.
    """

    def __init__(self, core):
        self._core = core
        self._raw = None

    @property
    def path(self):
        """The file as it was given."""
        return self._core.file

    @property
    def complete(self):
        """True when the analysis succeeded; False for a partial tree."""
        return self._core.ok

    @property
    def language(self):
        """"en" or "ja"."""
        return "en" if self._core.language == 1 else "ja"

    @property
    def raw(self):
        """The analyzed data, byte for byte as the plug-in returns it."""
        if self._raw is None:
            self._raw = self._core.raw()
        return self._raw

    @property
    def report(self):
        """The text report with plain line ends, or None."""
        return self._core.report()

    @property
    def warnings(self):
        """What the plug-in warned of during the analysis ("[Warning Dialog] ...")."""
        return self._core.warnings()

    @property
    def rollbacks(self):
        """The number of descriptor blocks the guard rolled back (not dissected)."""
        return self._core.rollbacks()

    @property
    def root(self):
        """The root Item (named after the file)."""
        return Item(self, 0) if self._core.count() else None

    def walk(self):
        """Every item of the tree in tree order, the root first."""
        for i in self._core.items(0, self._core.count()):
            yield Item(self, i)

    def find(self, label):
        """The first item in tree order whose label matches `label` (the label
        itself, or the label with its parenthesised note or bracketed index
        left off: "Rows" finds "Rows(Image height)"); None when there is none."""
        found = self._core.matching(label, 0, self._core.count(), 1)
        return Item(self, found[0]) if found else None

    def find_all(self, label):
        """Every item whose label matches `label` (see find), in tree order."""
        return [Item(self, i) for i in self._core.matching(label, 0, self._core.count(), 1 << 62)]

    def select(self, path):
        """The items along a path of labels from the root, "Image resources
        section/Image resource block/ID" (each step matched as in find, "*"
        any label); a list, in tree order."""
        root = self.root
        return root.select(path) if root is not None else []

    def to_json(self):
        """The JSON document zudhost --json prints for the file (one line, no line end)."""
        return self._core.json()

    def layers(self):
        """The layers and groups, top down as a layers panel lists them; the
        records that only close a group are left out."""
        document = self
        out = []
        groups = []
        for record, index, name, rect, visible, opacity, blend, section, kind in reversed(document._core.layers()):
            if kind == "end of group":
                if groups:
                    groups.pop()
                continue
            layer = Layer()
            layer.name, layer.rect, layer.visible, layer.opacity = name, rect, visible, opacity
            layer.blend_mode = blend.decode("latin-1")
            layer.kind, layer.index = kind, index
            layer.group = groups[-1] if groups else None
            layer.depth = len(groups)
            layer.record = Item(document, record)
            out.append(layer)
            if kind == "group":
                groups.append(layer)
        return out

    def __repr__(self):
        return "<Document %r%s>" % (self.path, "" if self.complete else " (partial)")


class ChangeSide:
    """One file's side of a change: .label, .offset, .size, .value (the
    value text as zudhost's listing shows it), .items (the items of an added
    or removed subtree)."""
    __slots__ = ("label", "offset", "size", "value", "items")

    def __init__(self, d):
        for name in ChangeSide.__slots__:
            setattr(self, name, d.get(name))

    def __repr__(self):
        return "<%s @%s %s>" % (self.label, self.offset, self.value or "")


class Change:
    """One thing zudhost --diff found: .type ("changed", "added", "removed",
    "moved"), .path (labels, an index [n] where siblings share a label), .a
    and .b (ChangeSide or None), .by (for "moved": how many bytes later
    items stand in B)."""
    __slots__ = ("type", "path", "a", "b", "by")

    def __init__(self, d):
        self.type = d["type"]
        self.path = list(d.get("path", []))
        self.a = ChangeSide(d["a"]) if "a" in d else None
        self.b = ChangeSide(d["b"]) if "b" in d else None
        self.by = d.get("by")

    def __repr__(self):
        return "<Change %s %s>" % (self.type, "/".join(self.path))


class Diff:
    """The comparison of two files (zudkx3.diff): .same, .counts ({"changed",
    "added", "removed", "moves"}), .changes (Change objects in tree order),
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


def diff(a, b, lang="en"):
    """The changes zudhost --diff finds from file `a` to file `b` (paths or
    Documents analysed in the same language), as a Diff. Raises AnalysisError
    when a file does not analyse, OSError when a path cannot be read."""
    language = _language(lang)
    cores = []
    for side in (a, b):
        if isinstance(side, Document):
            if not side.complete:
                raise AnalysisError("%s: the analysis did not complete" % side.path, side.path)
            if side._core.language != language:
                raise ValueError("%s was analysed in another language" % side.path)
            cores.append(side._core)
        else:
            cores.append(analyze(side, lang)._core)
    return Diff(_json.loads(_native.diff_json(cores[0], cores[1], language == 0)))
