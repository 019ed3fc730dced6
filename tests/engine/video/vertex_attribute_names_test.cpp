/*
 * Checks the tables that give vertex attributes and their value types display names, and the
 * reverse lookup that guesses an attribute from a name used in a shader. The numbers in the tests
 * are the attribute values themselves: position 0, texture coordinates 1 to 16, then normal 17 up
 * to skin indices 29, so a reordered enumeration fails here. The lookup answers 255 for a name it
 * does not know.
 */
#include <gtest/gtest.h>

#include <string>

#include "video/EVertexAttributes.h"

using namespace strova::video;

TEST(VertexAttributeNames, DisplayNamesInValueOrder) {
  const char* const* names = getStringsInternal(static_cast<E_VERTEX_ATTRIBUTE*>(nullptr));
  EXPECT_STREQ(names[EVA_POSITION], "Position");
  for (int i = 0; i < 16; ++i) EXPECT_EQ(names[EVA_TEXCOORD0 + i], "TexCoord" + std::to_string(i));
  const char* tail[] = {"Normal",    "Color0",    "Color1",    "Tangent0",    "Tangent1",   "Tangent2",
                        "Tangent3",  "Binormal0", "Binormal1", "Binormal2",   "Binormal3",  "SkinWeights",
                        "SkinIndices"};
  // The thirteen names after the texture coordinates fill values 17 to 29, so the terminating null
  // sits at 30, which is EVA_COUNT.
  for (int i = 0; i < 13; ++i) EXPECT_STREQ(names[EVA_NORMAL + i], tail[i]);
  EXPECT_EQ(names[EVA_COUNT], nullptr);
  EXPECT_EQ(EVA_COUNT, 30);

  const char* const* types = getStringsInternal(static_cast<E_VERTEX_ATTRIBUTE_VALUE_TYPE*>(nullptr));
  const char* expected[] = {"Byte", "Unsigned Byte", "Short", "Unsigned Short", "Int", "Unsigned Int", "Float"};
  const unsigned sizes[] = {1, 1, 2, 2, 4, 4, 4};
  for (int i = 0; i < 7; ++i) {
    EXPECT_STREQ(types[i], expected[i]);
    EXPECT_EQ(detail::SVertexAttributeTypeInspection::ValueTypeSize(i), sizes[i]);
  }
  EXPECT_EQ(types[7], nullptr);
}

TEST(VertexAttributeNames, EveryConventionalSpelling) {
  struct Entry {
    const char* name;
    int attribute;
  };
  const Entry entries[] = {
      {"vertex", 0},          {"vertices", 0},        {"pos", 0},           {"position", 0},
      {"coord", 1},           {"coord0", 1},          {"texcoord", 1},      {"texcoord0", 1},
      {"coord1", 2},          {"texcoord1", 2},       {"coord2", 3},        {"texcoord2", 3},
      {"coord3", 4},          {"texcoord3", 4},       {"coord4", 5},        {"texcoord4", 5},
      {"coord5", 6},          {"texcoord5", 6},       {"coord6", 7},        {"texcoord6", 7},
      {"coord7", 8},          {"texcoord7", 8},       {"normal", 17},       {"normals", 17},
      {"diffuse", 18},        {"color", 18},          {"color0", 18},       {"color1", 19},
      {"secondarycolor", 19}, {"alternatecolor", 19}, {"tangents", 20},     {"tangent0", 20},
      {"tangent1", 21},       {"tangent2", 22},       {"tangent3", 23},     {"binormal", 24},
      {"binormals", 24},      {"binormal0", 24},      {"binormal1", 25},    {"binormal2", 26},
      {"binormal3", 27},      {"skinweights", 28},    {"skinweight", 28},   {"skinindices", 29},
      {"skinindex", 29},
  };
  for (const Entry& e : entries) {
    EXPECT_EQ(guessShaderVertexAttribute(e.name), e.attribute) << e.name;
    // Case is ignored, so the all-capitals form of each spelling has to give the same attribute.
    std::string upper(e.name);
    for (char& c : upper) c = static_cast<char>(toupper(c));
    EXPECT_EQ(guessShaderVertexAttribute(upper.c_str()), e.attribute) << upper;
  }
}

TEST(VertexAttributeNames, GuessingRules) {
  const struct {
    const char* name;
    int attribute;
  } cases[] = {
      {"Position", 0},   {"inPosition", 255}, {"a_position", 255}, {"vs.Normal", 17}, {"a.b.normal", 255},
      {"TEXCOORD3", 4},  {"TexCoord8", 255},  {"Tangent", 255},    {"tangents", 20},  {"binormal", 24},
      {"", 255},         {"vs.", 255},
  };
  for (const auto& c : cases) EXPECT_EQ(guessShaderVertexAttribute(c.name), c.attribute) << c.name;
  EXPECT_EQ(guessShaderVertexAttribute(nullptr), EVA_UNKNOWN);
}
