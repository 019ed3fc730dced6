// Parsing a large generated XML attribute file with the engine's readers against
// libxml2's pull reader (xmlReaderForMemory) on the same bytes: every node is visited and
// every attribute value is fetched. Both sides count the nodes they report in the same
// classes (elements, element ends with an empty element's end as the engine reports it,
// comments; not text, whose whitespace the two split differently, nor the XML
// declaration), and the program refuses to measure when the counts differ.
// Prints each median ratio (engine / libxml2) with its goal.
#include <libxml/xmlreader.h>

#include <cstdio>
#include <string>

#include "BenchRatio.h"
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
    const E_XML_NODE_TYPE type = reader->getNodeType();
    seen += type == EXNT_ELEMENT || type == EXNT_ELEMENT_END || type == EXNT_COMMENT;
    benchmark::DoNotOptimize(reader->getNodeName());
    if (type != EXNT_ELEMENT) continue;
    for (int i = 0; i < reader->getAttributeCount(); ++i) benchmark::DoNotOptimize(reader->getAttributeValue(i));
  }
  reader->drop();
  return seen;
}

template <typename Reader>
size_t engineNodes(Reader* (*createReader)(IReadFile*)) {
  const std::string& doc = document();
  IReadFile* file = createMemoryReadFile(doc.data(), long(doc.size()), "bench.xml", false);
  size_t seen = walk(createReader(file));
  file->drop();
  return seen;
}

size_t libxml2Walk() {
  const std::string& doc = document();
  xmlTextReaderPtr reader = xmlReaderForMemory(doc.data(), int(doc.size()), nullptr, nullptr, 0);
  size_t seen = 0;
  while (xmlTextReaderRead(reader) == 1) {
    const int type = xmlTextReaderNodeType(reader);
    // The engine's reader ends an empty element ("<a />") with an end node of its own.
    seen += type == XML_READER_TYPE_END_ELEMENT || type == XML_READER_TYPE_COMMENT;
    if (type == XML_READER_TYPE_ELEMENT) seen += xmlTextReaderIsEmptyElement(reader) == 1 ? 2 : 1;
    benchmark::DoNotOptimize(xmlTextReaderConstName(reader));
    if (type != XML_READER_TYPE_ELEMENT) continue;
    while (xmlTextReaderMoveToNextAttribute(reader) == 1) benchmark::DoNotOptimize(xmlTextReaderConstValue(reader));
  }
  xmlFreeTextReader(reader);
  return seen;
}

// Each iteration: a memory file over the document, an engine reader made over it by
// createReader, walked whole.
template <typename Reader>
void engineReader(benchmark::State& state, Reader* (*createReader)(IReadFile*)) {
  const std::string& doc = document();
  for (auto _ : state) {
    IReadFile* file = createMemoryReadFile(doc.data(), long(doc.size()), "bench.xml", false);
    benchmark::DoNotOptimize(walk(createReader(file)));
    file->drop();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}

void EngineUTF8(benchmark::State& state) { engineReader(state, createIXMLReaderUTF8); }

void EngineWide(benchmark::State& state) { engineReader(state, createIXMLReader); }

void Libxml2(benchmark::State& state) {
  const std::string& doc = document();
  for (auto _ : state) benchmark::DoNotOptimize(libxml2Walk());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}

BENCHMARK(EngineUTF8)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineWide)->Unit(benchmark::kMillisecond);
BENCHMARK(Libxml2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  xmlInitParser();
  const size_t utf8 = engineNodes(createIXMLReaderUTF8), wide = engineNodes(createIXMLReader), reference = libxml2Walk();
  std::printf("nodes reported: engine UTF-8 %zu, engine wide %zu, libxml2 %zu\n", utf8, wide, reference);
  if (utf8 != reference || wide != reference) {
    std::printf("the readers report different nodes: not measured\n");
    xmlCleanupParser();
    return 1;
  }
  // The engine's readers have no goal against libxml2; the ratios are for comparison.
  const int result =
      kestrbench::runWithMedianRatios(argc, argv, {{"EngineUTF8", "Libxml2", 0}, {"EngineWide", "Libxml2", 0}});
  xmlCleanupParser();
  return result;
}
