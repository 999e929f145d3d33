"""What the module's tests share: the build (ZUD_BUILD_DIR: zudhost, make_fixtures, python/), the shared corpus
(ZUD_CORPUS_DIR) and zudhost run as a command, to hold the module to it."""
import glob
import os
import subprocess
import sys

import pytest

BUILD = os.environ.get("ZUD_BUILD_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
CORPUS = os.environ.get("ZUD_CORPUS_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "..", "shared", "corpus"))
sys.path.insert(0, os.path.join(BUILD, "python"))

import zudkx3  # noqa: E402

ZUDHOST = os.path.join(BUILD, "zudhost")


def corpus_files(patterns=("*",)):
    files = sorted({f for p in patterns for f in glob.glob(os.path.join(CORPUS, p)) if os.path.isfile(f)})
    return files


def corpus_params(patterns=("*",)):
    files = corpus_files(patterns)
    if not files:
        return [pytest.param(None, marks=pytest.mark.skip(reason="no corpus at " + CORPUS))]
    return [pytest.param(f, id=os.path.basename(f)) for f in files]


def zudhost(*args, cwd=None):
    """zudhost's exit status, standard output (bytes) and standard error (text)."""
    run = subprocess.run([ZUDHOST, *args], capture_output=True, cwd=cwd)
    return run.returncode, run.stdout, run.stderr.decode("utf-8", "replace")


@pytest.fixture(scope="session")
def samples(tmp_path_factory):
    """The project's sample files (make_fixtures)."""
    d = tmp_path_factory.mktemp("samples")
    subprocess.run([os.path.join(BUILD, "make_fixtures"), str(d)], check=True, capture_output=True)
    return d
