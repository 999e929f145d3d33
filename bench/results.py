"""The measurements bench/run.sh keeps: one JSON object a line, by file."""
import json
import os


def load(out, name):
    """The rows of out/name by the real path of their file."""
    rows = {}
    with open(os.path.join(out, name)) as f:
        for line in f:
            if line.strip():
                r = json.loads(line)
                rows[os.path.realpath(r["file"])] = r
    return rows


def load_if_present(out, name):
    """As load, or no rows when the measurement was not taken."""
    return load(out, name) if os.path.exists(os.path.join(out, name)) else {}
