"""The exception of an analysis that fails."""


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
