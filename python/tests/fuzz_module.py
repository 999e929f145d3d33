#!/usr/bin/env python3
"""Mutated files through the whole module: every failure must be an exception the module documents
(AnalysisError), and nothing a file holds may crash the interpreter.

    fuzz_module.py [--iterations N] [--seed S] [--seconds T] FILE...

Each round takes one of the seed files, mutates its bytes (bytes flipped or set to 00/FF, lengths made
huge, pieces cut out, repeated or cut off), writes them under the seed's own extension (so that the side
file analyzers see them) and then analyses it, alternately with partial=True, and touches everything the
module gives: every item's head, parts, host text and bytes, the JSON document (parsed), the layers and the
summary; with --zudhost, the message of a failure and the JSON document (whole or partial) must be that
zudhost's for the same file. Prints the count of outcomes; exits 1 on an unexpected exception (with the seed and round to
repeat it).
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.environ.get("ZUD_BUILD_DIR", os.path.join(here, "..", "..", "build")), "python"))
import zudkx3  # noqa: E402


def mutate(data, rng):
    b = bytearray(data)
    for _ in range(rng.randint(1, 8)):
        if not b:
            b += bytes(rng.randrange(256) for _ in range(rng.randint(1, 64)))
            continue
        at = rng.randrange(len(b))
        op = rng.randrange(7)
        if op == 0:
            b[at] ^= 1 << rng.randrange(8)
        elif op == 1:
            b[at] = rng.choice((0, 0xFF, 0x7F, 0x80))
        elif op == 2:  # a length or count made huge or zero
            b[at:at + 4] = rng.choice((b"\xff\xff\xff\xff", b"\x7f\xff\xff\xff", b"\x00\x00\x00\x00", b"\x00\x00\x01\x00"))
        elif op == 3:
            del b[at:at + rng.randint(1, 256)]
        elif op == 4:
            piece = b[at:at + rng.randint(1, 256)]
            b[at:at] = piece
        elif op == 5:
            del b[at:]
        else:
            b[at:at] = bytes(rng.randrange(256) for _ in range(rng.randint(1, 16)))
    return bytes(b)


def zudhost_says(zudhost, path, partial):
    """zudhost --json [--partial]'s output and its message on the file (None when it has none); a message may
    run over more than one line."""
    run = subprocess.run([zudhost, "--json"] + (["--partial"] if partial else []) + [path], capture_output=True)
    lines = run.stderr.decode("utf-8", "replace").splitlines()
    starts = [i for i, l in enumerate(lines) if l.startswith(path + ": ") and ": warning: " not in l]
    return run.stdout, "\n".join(lines[starts[-1]:])[len(path) + 2:] if starts else None


def exercise(path, partial, zudhost=None):
    """Analyses the file and touches everything; returns the outcome's name. With `zudhost`, the message
    and the JSON document are held to what that zudhost says of the same file."""
    said = zudhost_says(zudhost, path, partial) if zudhost else None
    try:
        doc = zudkx3.analyze(path, partial=partial)
        outcome = "ok"
        message = None
    except zudkx3.AnalysisError as e:
        message = e.message
        if e.document is None:
            if said:
                assert said[1] == message, (said[1], message)
            return "failed"
        doc, outcome = e.document, "partial"
    if said:
        assert said[1] == message, (said[1], message)
        assert said[0] == doc.to_json().encode() + b"\n"
    for item in doc.walk():
        item.label, item.offset, item.size, item.parts, item.host_text, item.string
        if item.offset is not None and item.size is not None:
            bytes(item)
    json.loads(doc.to_json())
    doc.raw, doc.report, doc.warnings
    for layer in doc.layers():
        layer.name, layer.rect, layer.record.label
    zudkx3.summary(path)
    return outcome


def run(seeds, iterations, seed, seconds=None, zudhost=None):
    rng = random.Random(seed)
    inputs = [(os.path.splitext(f)[1] or ".psd", open(f, "rb").read()) for f in seeds]
    counts = {}
    start = time.monotonic()
    with tempfile.TemporaryDirectory() as d:
        for i in range(iterations):
            if seconds is not None and time.monotonic() - start > seconds:
                break
            extension, data = inputs[rng.randrange(len(inputs))]
            path = os.path.join(d, "fuzz%s" % extension)
            with open(path, "wb") as f:
                f.write(mutate(data, rng))
            try:
                outcome = exercise(path, partial=i % 2 == 1, zudhost=zudhost)
            except Exception as e:  # anything else is a fault of the module
                raise AssertionError("round %d of seed %d: %s: %s" % (i, seed, type(e).__name__, e)) from e
            counts[outcome] = counts.get(outcome, 0) + 1
    return counts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--iterations", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--seconds", type=float)
    parser.add_argument("--zudhost", help="hold each round's message and JSON document to this zudhost's")
    parser.add_argument("files", nargs="+")
    a = parser.parse_args()
    start = time.monotonic()
    counts = run(a.files, a.iterations, a.seed, a.seconds, a.zudhost)
    print("%d rounds in %.1f s: %s" % (sum(counts.values()), time.monotonic() - start,
                                        ", ".join("%d %s" % (n, k) for k, n in sorted(counts.items()))))


if __name__ == "__main__":
    main()
