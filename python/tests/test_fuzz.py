"""A short fuzz run through the module with a fixed seed (fuzz_module.py runs long ones):
mutated sample and corpus files give a Document or an AnalysisError, never anything else."""
import os

import fuzz_module
from conftest import corpus_files


def test_mutated_files_give_documents_or_analysis_errors(samples):
    seeds = [str(samples / n) for n in ("sample.psd", "sample_rle.psd", "sample.aco", "sample.act", "sample.acv",
                                        "sample.ado")]
    seeds += [f for f in corpus_files() if os.path.getsize(f) < 64 * 1024 and not f.endswith(".json")]
    iterations = int(os.environ.get("ZUD_PY_FUZZ_ITERATIONS", "2000"))
    counts = fuzz_module.run(seeds, iterations, seed=1)
    assert sum(counts.values()) == iterations
    # The mutations reach every outcome: whole analyses, partial trees and failures.
    assert counts.get("ok", 0) and counts.get("partial", 0) and counts.get("failed", 0), counts
