#!/usr/bin/env python3
"""The Python package zudkx3 timed in one process (Debian's python3, the package from BUILD/python):

1. Layers: every layer's name and rectangle of each corpus document that psd-tools reads, through
   zudkx3.analyze(...).layers() and through psd-tools (PSDImage.open and its layers, top down): the median
   of several runs per file; the sums of the medians compared.
2. Analysis: zudkx3.analyze of every corpus file against zudhost --batch of --raw of the same files (one
   process for the whole list, its outputs written to files): the median of several runs of each whole pass.

    python_bench.py BUILD CORPUS_DIR [RUNS]

Prints a Markdown table; exits 1 when a goal is missed (layers at least 20x psd-tools', the analysis within
1.5x of zudhost --batch).
"""
import glob
import logging
import os
import statistics
import subprocess
import sys
import tempfile
import time
import warnings

build, corpus = sys.argv[1], sys.argv[2]
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
sys.path.insert(0, os.path.join(build, "python"))
import zudkx3  # noqa: E402
from psd_tools import PSDImage  # noqa: E402

warnings.simplefilter("ignore")
logging.disable(logging.CRITICAL)


def median_time(fn, n=runs):
    times = []
    for _ in range(n):
        start = time.perf_counter()
        fn()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def ours(path):
    return [(l.name, l.rect) for l in zudkx3.analyze(path).layers()]


def top_down(group):
    for layer in reversed(list(group)):
        yield layer
        if layer.is_group():
            yield from top_down(layer)


def theirs(path):
    return [(l.name, l.bbox) for l in top_down(PSDImage.open(path))]


documents = sorted(glob.glob(os.path.join(corpus, "*.psd")) + glob.glob(os.path.join(corpus, "*.psb")))
rows = []
for path in documents:
    try:
        theirs(path)
        ours(path)
    except Exception:  # psd-tools cannot read it, or it is damaged on purpose
        continue
    rows.append((os.path.basename(path), len(ours(path)), median_time(lambda: ours(path)),
                 median_time(lambda: theirs(path))))
layers = sum(r[1] for r in rows)
t_ours = sum(r[2] for r in rows)
t_theirs = sum(r[3] for r in rows)
slowest = min(rows, key=lambda r: r[3] / r[2])

every = sorted(f for f in glob.glob(os.path.join(corpus, "*")) if os.path.isfile(f))


def analyze_all():
    for f in every:
        try:
            zudkx3.analyze(f)
        except zudkx3.AnalysisError:
            pass


with tempfile.TemporaryDirectory() as d:
    listing = os.path.join(d, "list")
    with open(listing, "w") as f:
        for i, path in enumerate(every):
            f.write("%s/%d\t--raw\t%s\n" % (d, i, path))
    zudhost = os.path.join(build, "zudhost")
    t_batch = median_time(lambda: subprocess.run([zudhost, "--batch", listing], check=True))
analyze_all()  # warm, as the batch's files are after its first run
t_analyze = median_time(analyze_all)

layers_ratio = t_theirs / t_ours
analyze_ratio = t_analyze / t_batch
print("| measure | files | zudkx3 ms | other ms | ratio | goal |")
print("|---|---|---|---|---|---|")
print("| every layer's name and rectangle (%d layers) vs psd-tools | %d | %.1f | %.1f | %.1fx faster | 20x |"
      % (layers, len(rows), t_ours * 1e3, t_theirs * 1e3, layers_ratio))
print("| analyze vs zudhost --batch of --raw | %d | %.1f | %.1f | %.2fx its time | 1.5x |"
      % (len(every), t_analyze * 1e3, t_batch * 1e3, analyze_ratio))
print()
print("Closest corpus file for the layers: %s, %.1fx (%.2f ms against %.2f ms)"
      % (slowest[0], slowest[3] / slowest[2], slowest[2] * 1e3, slowest[3] * 1e3))
sys.exit(0 if layers_ratio >= 20 and analyze_ratio <= 1.5 else 1)
