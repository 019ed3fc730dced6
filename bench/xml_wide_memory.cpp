// The wide XML reader over documents of 1 MiB and 16 MiB, as 8-bit text and as UTF-16:
// the memory the reader takes at its peak while it reads and converts a document (the
// growth of a child process's peak resident size), as a multiple of the document's size, and the time per
// source byte to make the reader and walk every node. The reader converts the source as it
// reads it, a piece at a time, so its peak is the converted text (4 bytes a character) and
// one piece, not that plus the whole source. Prints the peak multiples, then the median
// ratio of the time per byte at 16 MiB to that at 1 MiB.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "BenchRatio.h"
#include "io/CMemoryReadFile.h"
#include "io/IStrovaXMLReader.h"
#include "support/XmlSamples.h"

using namespace strova::io;

namespace {

// An 8-bit document of about size bytes, or the same document as UTF-16 (little-endian,
// with its mark) when wide is set.
const std::string& document(size_t size, bool utf16) {
  static std::string docs[2][2];
  std::string& doc = docs[size > (1u << 20)][utf16];
  if (doc.empty()) {
    const std::string text = kestrtest::generateLargeXml(size / 40, 3).substr(0, size);
    if (!utf16) {
      doc = text;
    } else {
      doc = "\xFF\xFE";
      for (char c : text) {
        doc += c;
        doc += '\0';
      }
    }
  }
  return doc;
}

size_t walk(IXMLReader* reader) {
  size_t nodes = 0;
  while (reader->read()) ++nodes;
  return nodes;
}

// The reader's peak memory while it is made over the document: the growth of the peak
// resident size of a child process that makes it (the document is resident before).
double peakMultiple(const std::string& doc) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    IReadFile* file = createMemoryReadFile(doc.data(), long(doc.size()), "doc.xml", false);
    rusage before, after;
    getrusage(RUSAGE_SELF, &before);
    IXMLReader* reader = createIXMLReader(file);
    getrusage(RUSAGE_SELF, &after);
    const long grown = (after.ru_maxrss - before.ru_maxrss) * 1024L;
    if (write(pipeEnds[1], &grown, sizeof(grown)) != sizeof(grown)) _exit(1);
    reader->drop();
    file->drop();
    _exit(0);
  }
  long grown = -1;
  close(pipeEnds[1]);
  if (child < 0 || read(pipeEnds[0], &grown, sizeof(grown)) != sizeof(grown)) grown = -1;
  close(pipeEnds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return double(grown) / double(doc.size());
}

void BM_WideXmlRead(benchmark::State& state) {
  const std::string& doc = document(size_t(state.range(0)), false);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    IReadFile* file = createMemoryReadFile(doc.data(), long(doc.size()), "doc.xml", false);
    IXMLReader* reader = createIXMLReader(file);
    benchmark::DoNotOptimize(walk(reader));
    reader->drop();
    file->drop();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count() / double(doc.size()) * 1e6);  // per MB
  }
}

BENCHMARK(BM_WideXmlRead)->Arg(1 << 20)->Arg(16 << 20)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (size_t size : {size_t(1) << 20, size_t(16) << 20})
    for (bool utf16 : {false, true})
      std::printf("wide reader peak memory over a %zu MiB %s document: %.2f times its size (goal <= %.2f)\n",
                  size >> 20, utf16 ? "UTF-16" : "8-bit", peakMultiple(document(size, utf16)),
                  utf16 ? 2.2 : 4.3);
  return kestrbench::runWithMedianRatios(argc, argv,
                                         {{"BM_WideXmlRead/16777216/iterations:6/manual_time", "BM_WideXmlRead/1048576/iterations:6/manual_time", 1.5}});
}
