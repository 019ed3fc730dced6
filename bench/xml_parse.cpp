// Parsing a large generated XML attribute file with the engine's readers against
// libxml2's pull reader (xmlReaderForMemory) on the same bytes: every node is visited and
// every attribute value is fetched. Prints each ratio (engine / libxml2).
#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <string>

#include "ReferenceRatio.h"
#include "io/CMemoryReadFile.h"
#include "io/IStrovaXMLReader.h"
#include "support/XmlSamples.h"

using namespace strova::io;

namespace {

const std::string& document() {
  static const std::string doc = kestrtest::generateLargeXml(200000, 3);
  return doc;
}

template <typename Reader>
size_t walk(Reader* reader) {
  size_t seen = 0;
  while (reader->read()) {
    ++seen;
    benchmark::DoNotOptimize(reader->getNodeName());
    if (reader->getNodeType() != EXNT_ELEMENT) continue;
    for (int i = 0; i < reader->getAttributeCount(); ++i) benchmark::DoNotOptimize(reader->getAttributeValue(i));
  }
  reader->drop();
  return seen;
}

void EngineUTF8(benchmark::State& state) {
  const std::string& doc = document();
  for (auto _ : state) {
    IReadFile* file = createMemoryReadFile(doc.data(), long(doc.size()), "bench.xml", false);
    benchmark::DoNotOptimize(walk(createIXMLReaderUTF8(file)));
    file->drop();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}

void EngineWide(benchmark::State& state) {
  const std::string& doc = document();
  for (auto _ : state) {
    IReadFile* file = createMemoryReadFile(doc.data(), long(doc.size()), "bench.xml", false);
    benchmark::DoNotOptimize(walk(createIXMLReader(file)));
    file->drop();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}

void Libxml2(benchmark::State& state) {
  const std::string& doc = document();
  for (auto _ : state) {
    xmlTextReaderPtr reader = xmlReaderForMemory(doc.data(), int(doc.size()), nullptr, nullptr, 0);
    size_t seen = 0;
    while (xmlTextReaderRead(reader) == 1) {
      ++seen;
      benchmark::DoNotOptimize(xmlTextReaderConstName(reader));
      if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT) continue;
      while (xmlTextReaderMoveToNextAttribute(reader) == 1) benchmark::DoNotOptimize(xmlTextReaderConstValue(reader));
    }
    xmlFreeTextReader(reader);
    benchmark::DoNotOptimize(seen);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}

BENCHMARK(EngineUTF8)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineWide)->Unit(benchmark::kMillisecond);
BENCHMARK(Libxml2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  xmlInitParser();
  const int result = kestrbench::runWithRatios(argc, argv, {{"EngineUTF8", "Libxml2"}, {"EngineWide", "Libxml2"}});
  xmlCleanupParser();
  return result;
}
