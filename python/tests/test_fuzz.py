"""A short fuzz run through the module with a fixed seed (fuzz_module.py runs long ones):
mutated sample and corpus files give a Document or an AnalysisError, never anything else."""
import os

import fuzz_module
from conftest import ZUDHOST, corpus_files


def seeds(samples):
    files = [str(samples / n) for n in ("sample.psd", "sample_rle.psd", "sample.aco", "sample.act", "sample.acv",
                                        "sample.ado")]
    return files + [f for f in corpus_files() if os.path.getsize(f) < 64 * 1024 and not f.endswith(".json")]


def test_mutated_files_give_documents_or_analysis_errors(samples):
    iterations = int(os.environ.get("ZUD_PY_FUZZ_ITERATIONS", "2000"))
    counts = fuzz_module.run(seeds(samples), iterations, seed=1)
    assert sum(counts.values()) == iterations
    # The mutations reach every outcome: whole analyses, partial trees and failures.
    assert counts.get("ok", 0) and counts.get("partial", 0) and counts.get("failed", 0), counts


def test_mutated_files_fail_and_show_as_zudhost_says(samples):
    """Broken files are where messages and partial trees differ most: each round's message and JSON document,
    with and without partial, against zudhost's own."""
    counts = fuzz_module.run(seeds(samples), 150, seed=2, zudhost=ZUDHOST)
    assert counts.get("ok", 0) and counts.get("partial", 0) and counts.get("failed", 0), counts
