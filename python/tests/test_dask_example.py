"""The Dask example on a LocalCluster of two worker processes over the corpus: one line per file, in order,
each with the facts zudhost gives of the file (its tree's item count, its failure message, its refusal)."""
import json
import os
import subprocess
import sys

import pytest

from conftest import BUILD, CORPUS, corpus_files, zudhost

pytest.importorskip("dask")
pytest.importorskip("distributed")

EXAMPLE = os.path.join(os.path.dirname(__file__), "..", "examples", "dask_summary.py")


def test_dask_example_writes_zudhosts_facts_of_every_corpus_file(tmp_path):
    files = corpus_files()
    if not files:
        pytest.skip("no corpus")
    out = tmp_path / "summary.jsonl"
    env = dict(os.environ, PYTHONPATH=os.path.join(BUILD, "python"))
    run = subprocess.run([sys.executable, EXAMPLE, "--workers", "2", "--out", str(out), CORPUS],
                         capture_output=True, env=env, timeout=300)
    lines = [json.loads(l) for l in out.read_text(encoding="utf-8").splitlines()]
    assert [l["file"] for l in lines] == files
    failed = 0
    for line, path in zip(lines, files):
        status, tree, err = zudhost(path)
        if line["result"] == "skipped":
            assert status == 1 and err == "%s: %s\n" % (path, line["message"]), line
            assert line["ms"] is None
        elif line["result"] == "failed":
            failed += 1
            assert status == 1 and err.splitlines()[-1] == "%s: %s" % (path, line["message"]), line
        else:
            assert status == 0, line
            items = len(tree.decode("utf-8").splitlines()) - 1
            assert line["message"].split(";")[0] == "%d items" % items, line
            assert (line["result"] == "warning") == (err != ""), line
            assert line["ms"] >= 0
    assert run.returncode == (1 if failed else 0), run.stderr.decode()[-2000:]
