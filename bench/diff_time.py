"""zudhost --diff A B against printing both trees (zudhost A B) and against
reading both files (cat A B), as whole processes: the three in turn, several
times, the median wall time of each and the ratios of the medians, and the
peak resident memory of the trees and of the diff.

    diff_time.py ZUDHOST RUNS A B [A B ...]

Prints one Markdown row per pair after a header, and one JSON line per pair
on standard error."""
import json
import os
import statistics
import subprocess
import sys
import time


def run(argv):
    """Wall seconds and peak resident KiB of one run, its output thrown away."""
    start = time.perf_counter()
    p = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    seconds = time.perf_counter() - start
    p.returncode = os.waitstatus_to_exitcode(status)
    return seconds, usage.ru_maxrss, p.returncode


def main():
    host, runs = sys.argv[1], int(sys.argv[2])
    pairs = sys.argv[3:]
    print("| pair | trees of both ms | read both ms | diff ms | diff / trees | diff / read | trees peak MB "
          "| diff peak MB | diff exit |")
    print("|---|---|---|---|---|---|---|---|---|")
    for a, b in zip(pairs[0::2], pairs[1::2]):
        trees, reads, diffs = [], [], []
        run([host, a, b])  # warms the page cache
        for _ in range(runs):
            trees.append(run([host, a, b]))
            reads.append(run(["cat", a, b]))
            diffs.append(run([host, "--diff", a, b]))
        t = statistics.median(r[0] for r in trees)
        c = statistics.median(r[0] for r in reads)
        d = statistics.median(r[0] for r in diffs)
        tm = max(r[1] for r in trees) / 1024
        dm = max(r[1] for r in diffs) / 1024
        status = diffs[0][2]
        name = f"{os.path.basename(a)} / {os.path.basename(b)}"
        print(f"| {name} | {t * 1000:.1f} | {c * 1000:.1f} | {d * 1000:.1f} | {d / t:.2f} | {d / c:.2f} "
              f"| {tm:.1f} | {dm:.1f} | {status} |")
        print(json.dumps({"a": a, "b": b, "trees_s": t, "read_s": c, "diff_s": d, "trees_peak_kib": tm * 1024,
                          "diff_peak_kib": dm * 1024, "diff_exit": status}), file=sys.stderr)


main()
