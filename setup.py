"""Installs the Python package zudkx3 (python/): pip install --no-build-isolation .

The extension module is built by the project's CMake build (the analysis core, zudhost's views and the
module's own layer in python/native) for the Python that runs this script; nothing is downloaded. Debian
packages needed: cmake, g++, python3-dev, pybind11-dev, nlohmann-json3-dev (scripts/install_deps.sh).
"""
import glob
import os
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = os.path.dirname(os.path.abspath(__file__))


class CMakeBuild(build_ext):
    """Builds zudkx3._native with CMake instead of compiling sources itself."""

    def build_extension(self, ext):
        build = os.path.abspath(os.path.join(self.build_temp, "cmake"))
        subprocess.check_call(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release", "-DZUD_TESTS=OFF",
                               "-DZUD_PYTHON_EXECUTABLE=" + sys.executable])
        subprocess.check_call(["cmake", "--build", build, "-j4", "--target", "zudkx3_native"])
        built = glob.glob(os.path.join(build, "python", "zudkx3", "_native*"))
        if not built:
            raise RuntimeError("the CMake build made no zudkx3 extension (is pybind11-dev installed?)")
        target = self.get_ext_fullpath(ext.name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(built[0], target)


setup(
    name="zudkx3",
    version="1.0",
    description="The ZUD_KX3 analysis of documents and side files in process, its tree as Python objects",
    packages=["zudkx3"],
    package_dir={"zudkx3": "python/zudkx3"},
    ext_modules=[Extension("zudkx3._native", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": "build-pip"}},
    python_requires=">=3.9",
    zip_safe=False,
)
