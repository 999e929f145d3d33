#!/usr/bin/env python3
"""zudhost --summary's facts of many files, computed on a Dask cluster: one JSON line per file,
{"file", "kind", "result", "message", "ms"}, in the order of the paths.

    dask_summary.py [--scheduler ADDRESS | --workers N] [--lang en|ja] [--out FILE] PATH...

A folder stands for the regular files below it (in name order; a file there that the plug-in does not
read is "skipped", as --summary has it). Without --scheduler a LocalCluster of N worker processes (2) is
started on this machine; with it, the cluster at ADDRESS (e.g. tcp://10.0.0.5:8786) does the work, and
every worker needs zudkx3 installed and the files at the same paths. The work goes out as a Dask bag in
partitions, so a list of millions of paths is never one task per file.
"""
import argparse
import json
import os
import sys


def expand(paths):
    """(path, found in a folder) for each file named and each regular file below each folder named."""
    for path in paths:
        if not os.path.isdir(path):
            yield path, False
            continue
        found = []
        for top, dirs, files in os.walk(path):
            found += [os.path.join(top, f) for f in files if os.path.isfile(os.path.join(top, f))]
        for f in sorted(found):
            yield f, True


def summary_line(entry, lang="en"):
    """The JSON line of one file; runs on a worker."""
    import zudkx3
    path, in_folder = entry
    return json.dumps(zudkx3.summary(path, lang=lang, found_in_folder=in_folder), ensure_ascii=False)


def summarize(client, paths, lang="en", partition_size=64):
    """The lines of `paths` (an iterable of file and folder names), computed by `client`'s cluster."""
    import dask.bag as db
    entries = list(expand(paths))
    if not entries:
        return []
    bag = db.from_sequence(entries, partition_size=partition_size).map(summary_line, lang=lang)
    return client.compute(bag).result()


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scheduler", help="the address of a running Dask scheduler")
    parser.add_argument("--workers", type=int, default=2, help="worker processes of the local cluster")
    parser.add_argument("--lang", default="en", choices=("en", "ja"))
    parser.add_argument("--out", help="the file of JSON lines (standard output without it)")
    parser.add_argument("paths", nargs="+")
    a = parser.parse_args(argv)

    from dask.distributed import Client, LocalCluster
    if a.scheduler:
        client, cluster = Client(a.scheduler), None
    else:
        cluster = LocalCluster(n_workers=a.workers, threads_per_worker=1, processes=True, dashboard_address=None)
        client = Client(cluster)
    try:
        lines = summarize(client, a.paths, a.lang)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    out = open(a.out, "w", encoding="utf-8") if a.out else sys.stdout
    for line in lines:
        out.write(line + "\n")
    if a.out:
        out.close()
    return 1 if any(json.loads(l)["result"] == "failed" for l in lines) else 0


if __name__ == "__main__":
    sys.exit(main())
