"""One analysed file, and its layers as a layers panel lists them."""
from .tree import Item


class Layer:
    """A layer or group as a layers panel lists it (Document.layers()).

    .name (the Unicode name when there is one), .rect (left, top, right,
    bottom), .visible, .opacity (0 to 255), .blend_mode ("norm"), .kind
    ("pixel", "group", "text", "smart object", "shape", "adjustment"), .group (the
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

    def __init__(self, core, path):
        self._core = core
        self._path = path
        self._raw = None

    @property
    def path(self):
        """The file as it was given."""
        return self._path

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
