/*
 * Produces XML as byte strings: a fixed document, a generated one of any size, and a re-encoding
 * of ASCII text into wider units. The first two return plain ASCII, so their results can be passed
 * to encodeWithMark.
 */
#include "XmlSamples.h"

namespace kestrtest {

// The tag in the comment and the one in the CDATA section are plain characters, not elements.
// &unknown; is not one of XML's predefined entities, and one line ends in CR LF.
std::string sampleXmlDocument() {
  return "<?xml version=\"1.0\"?>\n"
         "<!DOCTYPE scene>\n"
         "<!-- a scene with a <b>tag</b> in the comment -->\n"
         "<scene name='first' version=\"2\">\n"
         "\t<node type=\"mesh\" id='7' pos=\"1.5, 2, -3\"/>\n"
         "\t\t<node type='light' color=\"ff&amp;80&lt;00&gt;\" note='&quot;hi&apos;' />\n"
         "\t<text>Fish &amp; chips &unknown; &lt;here&gt;</text>\n"
         "\t<![CDATA[raw <data> & stuff]]>\n"
         "\t<empty></empty>\n"
         "\t<?pi target?>\n"
         "\t<deep><deeper a=\"1\"><deepest/></deeper></deep>\n"
         "  \r\n"
         "</scene>\n";
}

namespace {

// Small linear congruential generator with its own state.
struct SLcg {
  uint32_t state;
  uint32_t next() {
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits, which repeat with short periods in such a generator.
    return state >> 8;
  }
};

}  // namespace

std::string generateLargeXml(size_t elements, uint32_t seed) {
  static const char* const kNames[] = {"int", "float", "vector3d", "string", "bool", "color"};
  SLcg rng{seed};
  std::string out = "<?xml version=\"1.0\"?>\n<attributes>\n";
  size_t depth = 0;
  for (size_t i = 0; i < elements; ++i) {
    // One draw decides the whole step. With r = 1234 the result is a "bool" element with value
    // 234.70. Group ends and comments use up a step too.
    const uint32_t r = rng.next();
    if (r % 17 == 0 && depth < 8) {
      out.append(depth + 1, '\t');
      out += "<group name=\"g" + std::to_string(i) + "\">\n";
      ++depth;
      continue;
    }
    if (r % 19 == 0 && depth > 0) {
      out.append(depth, '\t');
      out += "</group>\n";
      --depth;
      continue;
    }
    out.append(depth + 1, '\t');
    if (r % 23 == 0) {
      out += "<!-- comment " + std::to_string(r) + " -->\n";
      continue;
    }
    const char* type = kNames[r % 6];
    out += "<";
    out += type;
    out += " name=\"Attribute" + std::to_string(i) + "\" value=\"";
    out += std::to_string(r % 1000) + "." + std::to_string(r % 97);
    if (r % 5 == 0) out += ", a &amp; b &lt; c";
    out += "\" />\n";
  }
  // Closes the groups still open, so the document is well formed wherever the loop stopped.
  while (depth > 0) {
    out.append(depth, '\t');
    out += "</group>\n";
    --depth;
  }
  out += "</attributes>\n";
  return out;
}

std::string encodeWithMark(const std::string& ascii, int unitSize, bool bigEndian) {
  std::string out;
  auto put = [&](uint32_t unit) {
    for (int i = 0; i < unitSize; ++i) {
      const int shift = 8 * (bigEndian ? unitSize - 1 - i : i);
      out += char((unit >> shift) & 0xff);
    }
  };
  put(0xFEFF);
  // The cast stops sign extension. 'A' in 2-byte little-endian units becomes 41 00, after the mark
  // FF FE.
  for (char c : ascii) put(static_cast<unsigned char>(c));
  return out;
}

}  // namespace kestrtest
