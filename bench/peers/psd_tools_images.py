"""Times psd-tools decoding the channels zudhost --images decodes: the file
read by psd_tools.psd.PSD, the image data section's channels and every
layer's channels (color, transparency and user mask, at their rectangles)
decompressed (those of 16 and 32 bits from their tagged block too). One JSON line per file: {"file", "ok", "seconds"} (the median
of several runs). Run with Debian's python3 (python3-psd-tools)."""
import json
import logging
import statistics
import sys
import time
import warnings

from psd_tools.constants import Tag
from psd_tools.psd import PSD

logging.disable(logging.CRITICAL)
warnings.simplefilter("ignore")


def decode(path):
    with open(path, "rb") as f:
        psd = PSD.read(f)
    header = psd.header
    if psd.image_data is not None:
        psd.image_data.get_data(header, split=True)
    infos = [psd.layer_and_mask_information.layer_info]
    # Documents of 16 and 32 bits keep their layers in a tagged block.
    tagged = psd.layer_and_mask_information.tagged_blocks
    for key in (Tag.LAYER_16, Tag.LAYER_32):
        if tagged is not None and key in tagged:
            infos.append(tagged.get_data(key))
    for info in infos:
        if info is not None and info.layer_records is not None:
            layers(info, header)


def layers(info, header):
    for record, data in zip(info.layer_records, info.channel_image_data):
        for channel_info, channel in zip(record.channel_info, data):
            cid = int(channel_info.id)
            if cid < -2:
                continue
            box = record.mask_data if cid == -2 else record
            if box is None:
                continue
            w, h = box.right - box.left, box.bottom - box.top
            if w > 0 and h > 0:
                channel.get_data(w, h, header.depth, header.version)


def median(path):
    times, total = [], 0.0
    while len(times) < 3 or (total < 0.3 and len(times) < 21):
        start = time.perf_counter()
        decode(path)
        times.append(time.perf_counter() - start)
        total += times[-1]
    return statistics.median(times)


for path in sys.argv[1:]:
    try:
        decode(path)
        print(json.dumps({"file": path, "ok": True, "seconds": median(path)}), flush=True)
    except Exception:
        print(json.dumps({"file": path, "ok": False}), flush=True)
