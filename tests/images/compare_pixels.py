#!/usr/bin/env python3
"""Compares the pixels zudhost --images writes for the 8-bit RGB and grayscale
documents of the shared corpus with an independent decoder's (the psd_tools
package) decoding of the same channels.

    compare_pixels.py ZUDHOST [CORPUS_DIR]

For every such document, the composite and every layer's color channels and
transparency channel (at its rectangle) and user mask (at the mask's
rectangle) must agree to the byte. A composite whose document has merged
transparency (a negative layer count, a block that says so, or an extra
channel that no resource names) carries it (the first channel after the
color channels) as its alpha, its colors taken back from the white they were
composed over; for RGB the whole picture must equal the independent
decoder's composite image (topil), alpha included. An image the independent
decoder reads but zudhost does not write is a difference; one it refuses too
is listed.

Exits 0 when everything agrees, 1 on a difference, and 77 (skipped) when the
package or the corpus is absent. Only this script uses the package.
"""
import glob
import logging
import os
import subprocess
import sys
import tempfile
import warnings

SKIP = 77


def unmatte(plane, alpha):
    """A color plane composed over white taken back to the color over the
    transparency, as the independent decoder's composite image does."""
    out = bytearray(plane)
    for i, a in enumerate(alpha):
        if 0 < a < 255:
            x = plane[i]
            out[i] = 0 if x + a < 255 else (x + a - 255) * 255 // a
    return bytes(out)


def merged_transparency(psd, info):
    """Whether the first channel after the colors is the merged transparency:
    a negative layer count, a block of merged transparency, or an extra
    channel that no resource names or identifies as an alpha channel."""
    if info is not None and info.layer_count < 0:
        return True
    blocks = psd.layer_and_mask_information.tagged_blocks
    if blocks is not None and any(k in blocks for k in (b"Mtrn", b"Mt16", b"Mt32")):
        return True
    return not any(r in psd.image_resources for r in (1006, 1045, 1053))


def compare_picture(path, out, differences, notes, merged, PSDImage, Image):
    """The RGB composite against the independent decoder's own picture of it."""
    name = os.path.basename(path)
    png = os.path.join(out, name, "composite.png")
    if not os.path.exists(png):
        return
    try:
        theirs = PSDImage.open(path).topil()
    except Exception:
        return
    if theirs is None:
        return
    mine = Image.open(png)
    if theirs.mode == "RGBA" and not merged:
        notes.append("%s: the independent decoder takes the extra channel for transparency; a resource "
                     "names it (the composite stays opaque)" % name)
        return
    if theirs.mode == "RGB":
        theirs = theirs.convert("RGBA")
    if theirs.tobytes() != mine.tobytes():
        differences.append("%s: the composite differs from the independent decoder's picture (%s)" % (name, theirs.mode))


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    zudhost = sys.argv[1]
    corpus = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "../../../shared/corpus")
    try:
        from psd_tools import PSDImage
        from psd_tools.psd import PSD
        from PIL import Image
    except ImportError:
        print("psd_tools is not installed: skipped")
        return SKIP
    if not os.path.isdir(corpus):
        print("no corpus at %s: skipped" % corpus)
        return SKIP
    logging.disable(logging.CRITICAL)
    warnings.simplefilter("ignore")

    chosen = []
    for path in sorted(glob.glob(os.path.join(corpus, "*.ps[db]"))):
        try:
            with open(path, "rb") as f:
                psd = PSD.read(f)
        except Exception:  # damaged documents the independent decoder cannot read either
            continue
        if psd.header.depth == 8 and int(psd.header.color_mode) in (1, 3):
            chosen.append((path, psd))
    if not chosen:
        print("no 8-bit RGB or grayscale documents: skipped")
        return SKIP

    out = tempfile.mkdtemp(prefix="zud-pixels-")
    run = subprocess.run([zudhost, "--images", out] + [p for p, _ in chosen], capture_output=True, text=True)
    refused = run.stderr

    differences, images, refusals, notes = [], 0, [], []

    def compare(path, name, want_size, planes, alpha):
        """planes: the expected color bytes (1 or 3), alpha: expected alpha bytes or None."""
        nonlocal images
        png = os.path.join(out, os.path.basename(path), name + ".png")
        if not os.path.exists(png):
            if "%s: %s:" % (path, name) in refused:
                refusals.append("%s %s" % (os.path.basename(path), name))
            else:
                differences.append("%s: %s was not written" % (os.path.basename(path), name))
            return
        img = Image.open(png)
        if img.mode != "RGBA" or img.size != want_size:
            differences.append("%s: %s is %s %s, not RGBA %s" % (os.path.basename(path), name, img.mode, img.size,
                                                                 want_size))
            return
        r, g, b, a = (band.tobytes() for band in img.split())
        got = [r, g, b] if len(planes) == 3 else [r]
        if len(planes) == 1 and not (r == g == b):
            differences.append("%s: %s is not gray" % (os.path.basename(path), name))
        for i, (mine, theirs) in enumerate(zip(got, planes)):
            if mine != theirs:
                at = next(k for k in range(len(mine)) if mine[k] != theirs[k])
                differences.append("%s: %s channel %d differs first at pixel %d (%d, not %d)" % (
                    os.path.basename(path), name, i, at, mine[at], theirs[at]))
        want_alpha = alpha if alpha is not None else b"\xff" * len(a)
        if a != want_alpha:
            differences.append("%s: %s alpha differs" % (os.path.basename(path), name))
        images += 1

    for path, psd in chosen:
        header = psd.header
        colors = 3 if int(header.color_mode) == 3 else 1
        info = psd.layer_and_mask_information.layer_info
        merged = header.channels > colors and merged_transparency(psd, info)
        if psd.image_data is not None:
            try:
                channels = psd.image_data.get_data(header, split=True)
            except Exception as e:
                refusals.append("%s composite (independent decoder: %s)" % (os.path.basename(path), e))
            else:
                alpha = channels[colors] if merged else None
                planes = [unmatte(c, alpha) for c in channels[:colors]] if merged else channels[:colors]
                compare(path, "composite", (header.width, header.height), planes, alpha)
                if colors == 3:
                    compare_picture(path, out, differences, notes, merged, PSDImage, Image)
        
        if info is None or info.layer_records is None:
            continue
        for index, (record, data) in enumerate(zip(info.layer_records, info.channel_image_data)):
            width, height = record.right - record.left, record.bottom - record.top
            decoded = {}
            for channel_info, channel in zip(record.channel_info, data):
                cid = int(channel_info.id)
                w, h = width, height
                if cid == -2:
                    mask = record.mask_data
                    w, h = mask.right - mask.left, mask.bottom - mask.top
                if w <= 0 or h <= 0:
                    continue
                try:
                    decoded[cid] = channel.get_data(w, h, header.depth, header.version)
                except Exception:
                    decoded[cid] = None
            name = "layer-%d" % (index + 1)
            if width > 0 and height > 0:
                planes = [decoded.get(c) for c in range(colors)]
                if any(p is None for p in planes) or (-1 in decoded and decoded[-1] is None):
                    refusals.append("%s %s (independent decoder refuses)" % (os.path.basename(path), name))
                else:
                    compare(path, name, (width, height), planes, decoded.get(-1))
            if decoded.get(-2) is not None:
                mask = record.mask_data
                compare(path, "mask-%d" % (index + 1), (mask.right - mask.left, mask.bottom - mask.top),
                        [decoded[-2]], None)

    print("%d documents, %d images agree" % (len(chosen), images))
    for n in notes:
        print("note: " + n)
    for r in refusals:
        print("refused: " + r)
    for d in differences:
        print("DIFFERENT: " + d)
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
