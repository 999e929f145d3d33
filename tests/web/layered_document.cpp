// Writes the bench's document of many layers (bench/bench_documents.h), for
// the browser page's check of how quickly it opens:
//   layered_document OUT.psd [LAYERS]     (2,000 layers unless told)
#include <cstdio>
#include <cstdlib>

#include "bench/bench_documents.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: layered_document OUT.psd [LAYERS]\n");
    return 2;
  }
  const int layers = argc > 2 ? std::atoi(argv[2]) : 2000;
  if (!zud::bench::LayeredDocument(layers).writeTo(argv[1])) {
    std::fprintf(stderr, "layered_document: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
