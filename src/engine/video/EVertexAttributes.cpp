/*
 * Names vertex attributes and their component types, and maps the name of a shader attribute to
 * the engine's attribute. The mapping goes through a dictionary filled once from kSpellings:
 * guessShaderVertexAttribute cuts off a leading qualifier, lowers the rest in a temporary buffer
 * and looks it up. Digits are kept, since they tell one texture coordinate or colour from the
 * next. A spelling added to the table is recognised without further changes.
 */
#include "video/EVertexAttributes.h"

#include <cstring>
#include <map>

#include "core/SAllocator.h"
#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "core/SScopedProcessArray.h"

namespace strova {
namespace video {

namespace {

const char* const kAttributeNames[] = {
    "Position",   "TexCoord0",  "TexCoord1",  "TexCoord2",  "TexCoord3",   "TexCoord4",
    "TexCoord5",  "TexCoord6",  "TexCoord7",  "TexCoord8",  "TexCoord9",   "TexCoord10",
    "TexCoord11", "TexCoord12", "TexCoord13", "TexCoord14", "TexCoord15",  "Normal",
    "Color0",     "Color1",     "Tangent0",   "Tangent1",   "Tangent2",    "Tangent3",
    "Binormal0",  "Binormal1",  "Binormal2",  "Binormal3",  "SkinWeights", "SkinIndices",
    nullptr};

// EVAVT_COUNT, the value for no type, is 7 and so lands on the null entry; test the result before
// printing it.
const char* const kValueTypeNames[] = {"Byte", "Unsigned Byte", "Short", "Unsigned Short",
                                       "Int",  "Unsigned Int",  "Float", nullptr};

// Orders keys by their text. Without it the map would compare addresses, and a name in a temporary
// buffer would never match a literal.
struct SNameLess {
  bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

typedef std::map<const char*, E_VERTEX_ATTRIBUTE, SNameLess,
                 core::SAllocator<std::pair<const char* const, E_VERTEX_ATTRIBUTE>>>
    AttributeDictionary;

struct SSpelling {
  const char* text;
  E_VERTEX_ATTRIBUTE attribute;
};

// Spellings must be in lower case, as the name is lowered before the search, and complete, as
// partial matches do not count: "texcoord8" finds nothing.
const SSpelling kSpellings[] = {
    {"vertex", EVA_POSITION},        {"vertices", EVA_POSITION},       {"pos", EVA_POSITION},
    {"position", EVA_POSITION},      {"coord", EVA_TEXCOORD0},         {"coord0", EVA_TEXCOORD0},
    {"texcoord", EVA_TEXCOORD0},     {"texcoord0", EVA_TEXCOORD0},     {"coord1", EVA_TEXCOORD1},
    {"texcoord1", EVA_TEXCOORD1},    {"coord2", EVA_TEXCOORD2},        {"texcoord2", EVA_TEXCOORD2},
    {"coord3", EVA_TEXCOORD3},       {"texcoord3", EVA_TEXCOORD3},     {"coord4", EVA_TEXCOORD4},
    {"texcoord4", EVA_TEXCOORD4},    {"coord5", EVA_TEXCOORD5},        {"texcoord5", EVA_TEXCOORD5},
    {"coord6", EVA_TEXCOORD6},       {"texcoord6", EVA_TEXCOORD6},     {"coord7", EVA_TEXCOORD7},
    {"texcoord7", EVA_TEXCOORD7},    {"normal", EVA_NORMAL},           {"normals", EVA_NORMAL},
    {"diffuse", EVA_COLOR0},         {"color", EVA_COLOR0},            {"color0", EVA_COLOR0},
    {"color1", EVA_COLOR1},          {"secondarycolor", EVA_COLOR1},   {"alternatecolor", EVA_COLOR1},
    {"tangents", EVA_TANGENT0},      {"tangent0", EVA_TANGENT0},       {"tangent1", EVA_TANGENT1},
    {"tangent2", EVA_TANGENT2},      {"tangent3", EVA_TANGENT3},       {"binormal", EVA_BINORMAL0},
    {"binormals", EVA_BINORMAL0},    {"binormal0", EVA_BINORMAL0},     {"binormal1", EVA_BINORMAL1},
    {"binormal2", EVA_BINORMAL2},    {"binormal3", EVA_BINORMAL3},     {"skinweights", EVA_SKIN_WEIGHTS},
    {"skinweight", EVA_SKIN_WEIGHTS}, {"skinindices", EVA_SKIN_INDICES}, {"skinindex", EVA_SKIN_INDICES},
};

// Built on first use (function-static initialisation is the one-time guard) and kept for
// the life of the process.
const AttributeDictionary& dictionary() {
  static const AttributeDictionary* instance = [] {
    AttributeDictionary* map = new AttributeDictionary();
    // The map stores only the pointers, which stay valid because they point to string literals. Of
    // two equal spellings, insert keeps the first.
    for (const SSpelling& s : kSpellings) map->insert(std::make_pair(s.text, s.attribute));
    return map;
  }();
  return *instance;
}

}  // namespace

const char* const* getStringsInternal(E_VERTEX_ATTRIBUTE*) { return kAttributeNames; }
const char* const* getStringsInternal(E_VERTEX_ATTRIBUTE_VALUE_TYPE*) { return kValueTypeNames; }

E_VERTEX_ATTRIBUTE guessShaderVertexAttribute(const char* name) {
  const AttributeDictionary& map = dictionary();
  if (!name) return EVA_UNKNOWN;
  // Only the first dot counts: "In.Position" becomes "Position" and is found, while "a.b.normal"
  // is searched as "b.normal" and is not.
  if (const char* dot = std::strchr(name, '.')) name = dot + 1;
  core::SScopedEnableProcessBufferHeapExcess excess;
  const int length = static_cast<int>(std::strlen(name));
  core::SScopedProcessArray<char> buffer = core::SScopedProcessArray<char>::allocate(length + 1);
  char* lowered = buffer.get();
  if (!lowered) return EVA_UNKNOWN;
  for (int i = 0; i <= length; ++i) {
    const char c = name[i];
    lowered[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  // The lowered text serves only as a search key and find stores nothing, so the buffer can be
  // released on return.
  AttributeDictionary::const_iterator it = map.find(lowered);
  return it == map.end() ? EVA_UNKNOWN : it->second;
}

}  // namespace video
}  // namespace strova
