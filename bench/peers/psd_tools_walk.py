"""Times psd-tools' record-level parse of each file: the file opened and read
by psd_tools.psd.PSD, then every layer record's tagged blocks and every image
resource walked. One JSON line per file: {"file", "ok", "seconds"} (the median
of several runs). Run with Debian's python3 (python3-psd-tools)."""
import json
import sys
import time
import logging

from psd_tools.psd import PSD

logging.disable(logging.CRITICAL)


def walk(path):
    with open(path, 'rb') as f:
        psd = PSD.read(f)
    count = 0
    for resource in psd.image_resources.values():
        count += 1
    layer_info = psd.layer_and_mask_information.layer_info
    if layer_info is not None and layer_info.layer_records is not None:
        for record in layer_info.layer_records:
            for key, block in record.tagged_blocks.items():
                count += 1
    tagged = psd.layer_and_mask_information.tagged_blocks
    if tagged is not None:
        for key, block in tagged.items():
            count += 1
    return count


def once(path):
    start = time.perf_counter()
    walk(path)
    return time.perf_counter() - start


for path in sys.argv[1:]:
    try:
        once(path)
        times = []
        while len(times) < 5 or (sum(times) < 0.3 and len(times) < 41):
            times.append(once(path))
        times.sort()
        line = {"file": path, "ok": True, "seconds": times[len(times) // 2]}
    except Exception as e:  # a file the peer cannot read
        line = {"file": path, "ok": False, "error": repr(e)[:200]}
    print(json.dumps(line), flush=True)
