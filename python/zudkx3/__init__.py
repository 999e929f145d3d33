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
from .comparison import Change, ChangeSide, Diff
from .document import Document, Layer
from .errors import AnalysisError
from .tree import Item, Part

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
    core = _native.analyze(_os.fsencode(path), language)
    if core.unreadable:
        raise OSError("%s: %s" % (path, core.unreadable))
    if core.ok:
        return Document(core, path)
    reason = "refused" if core.refused else "malformed" if core.malformed else "failed"
    if not partial:
        raise AnalysisError(core.message, path, reason=reason)
    document = Document(core, path) if core.shown else None
    raise AnalysisError(core.kept_message, path, core.stop_offset, document, reason)


def summary(path, lang="en", found_in_folder=False):
    """The facts zudhost --summary shows of one file, as a dict:
    {"file", "kind", "result" ("ok", "warning", "failed", "skipped"),
    "message", "ms"} ("ms" the analysis's time, None when it did not run).
    A file the plug-in does not read is "failed", or "skipped" when
    `found_in_folder` (as --summary treats the files of a folder it walks).
    Never raises for what the file holds: a failure is its result."""
    row = _native.summary(_os.fsencode(_path(path)), _language(lang), not found_in_folder)
    row["file"] = _path(path)
    return row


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
