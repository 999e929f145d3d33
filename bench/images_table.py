"""The images row of the benchmark: decoding every corpus document's images
in process (images_bench) against psd-tools decoding the same channels, summed
over the documents both decode."""
import os
import sys

from results import load_if_present

out = sys.argv[1]


zud, pt = load_if_present(out, "images.jsonl"), load_if_present(out, "psd_tools_images.jsonl")
both = [f for f in zud if zud[f].get("ok") and pt.get(f, {}).get("ok")]
mine = sum(zud[f]["seconds"] for f in both)
theirs = sum(pt[f]["seconds"] for f in both)
images = sum(zud[f]["images"] for f in both)
failed = sum(zud[f]["failed"] for f in both)
slowest = min(((pt[f]["seconds"] / zud[f]["seconds"], os.path.basename(f)) for f in both), default=None)
if both:
    print("\n| images of the corpus | documents | images decoded (refused) | zudhost ms | psd-tools ms = x zudhost |")
    print("|---|---|---|---|---|")
    print(f"| analysis + decoding to RGBA | {len(both)} of {len(zud)} | {images} ({failed}) | {mine * 1000:.1f} | "
          f"{theirs * 1000:.1f} = {theirs / mine:.1f}x |")
if slowest:
    print(f"\nClosest corpus file for psd-tools' decoding: {slowest[1]}, {slowest[0]:.2f}x.")

pages = load_if_present(out, "page_open.jsonl")
if pages:
    print("\n| page of | opens without the panels, ms | with them, ms | the panels' own set-up, ms |")
    print("|---|---|---|---|")
    for f in sorted(pages):
        p = pages[f]
        print(f"| {os.path.basename(f)} | {p['without_ms']:.0f} | {p['with_ms']:.0f} | {p['panels_ms']:.1f} |")
