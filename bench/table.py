"""The benchmark's table from the measurements bench/run.sh keeps: one row
per generated document and one for the corpus as a whole (sums over its
documents), with the ratios the targets are stated in."""
import os
import sys

from results import load

out = sys.argv[1]


zud, heap = load(out, "zud.jsonl"), load(out, "heap.jsonl")
ag, pt = load(out, "ag_psd.jsonl"), load(out, "psd_tools.jsonl")


def ms(s):
    return f"{s * 1000:.3f}" if s < 0.01 else f"{s * 1000:.1f}"


def ratio(x):
    return f"{x:.0f}" if x >= 100 else f"{x:.1f}" if x >= 10 else f"{x:.2f}"


def row(name, files):
    z = [zud[f] for f in files if zud[f].get("ok")]
    a = sum(r["analysis_s"] for r in z)
    size = sum(r["size"] for r in z)
    floor = sum(r["floor_s"] for r in z)
    cells = [name, f"{size / 1e6:.2f}", ms(floor), ms(a), ratio(a / floor)]
    for peer in (pt, ag):
        both = [f for f in files if zud[f].get("ok") and peer.get(f, {}).get("ok")]
        mine = sum(zud[f]["analysis_s"] for f in both)
        theirs = sum(peer[f]["seconds"] for f in both)
        note = "" if len(both) == len(files) else f" ({len(both)}/{len(files)})"
        cells.append(f"{ms(theirs)} = {ratio(theirs / mine)}x{note}" if both else "fails")
    for view in ("report_s", "tree_s", "json_s", "html_s"):
        cells.append(ratio(max(0.0, sum(r[view] for r in z)) / a))
    # The analysis holds its records in the stream and hands them over in a
    # block that grows as the stream gives its chunks back: the peak is the
    # analyzed data plus one step of growth and the buffers.
    over = max(heap[f].get("peak_heap", 0) - heap[f]["output_bytes"] for f in files if f in heap)
    peak = max(heap[f].get("peak_heap", 0) for f in files if f in heap)
    reads = sum(r["read_calls"] for r in z)
    dissected = sum(r["dissected_bytes"] for r in z)
    cells += [f"{sum(r['output_bytes'] for r in z) / 1e6:.2f}", f"{peak / 2**20:.2f} / {over / 1024:.0f}",
              f"{reads / (size / 2**20):.2f}", f"{dissected / max(1, reads) / 1024:.0f}"]
    return "| " + " | ".join(cells) + " |"


docs = sorted(f for f in zud if "/build-bench/docs/" in f)
corpus = sorted(f for f in zud if f not in docs)
print("| file | MB | plain read ms | analysis ms | analysis / read | psd-tools ms = x analysis | "
      "ag-psd ms = x analysis | report / analysis | tree / analysis | JSON / analysis | HTML / analysis | "
      "analyzed data MB | peak heap MB (max) / its excess over the data, KiB (max) | reads per MB | KiB dissected per read |")
print("|" + "---|" * 16)
for f in docs:
    print(row(os.path.basename(f), [f]))
if corpus:
    print(row(f"corpus ({len(corpus)} documents)", corpus))
    # The corpus file where each peer is least far behind.
    for label, peer in (("psd-tools", pt), ("ag-psd", ag)):
        pairs = [(peer[f]["seconds"] / zud[f]["analysis_s"], f) for f in corpus
                 if zud[f].get("ok") and peer.get(f, {}).get("ok")]
        if pairs:
            worst = min(pairs)
            print(f"\nClosest corpus file for {label}: {os.path.basename(worst[1])}, {ratio(worst[0])}x; "
                  f"files under 10x: {sum(1 for p in pairs if p[0] < 10)}, under 30x: "
                  f"{sum(1 for p in pairs if p[0] < 30)} of {len(pairs)}.")
    failed = [os.path.basename(f) for f in corpus if not zud[f].get("ok")]
    if failed:
        print(f"\nThe analysis failed on: {', '.join(failed)}")
