// GLSL vertex shaders of the skin techniques' tests: bone matrices, a bone texture, bone
// dual quaternions, and weights without joint indices (which no vertex-shader technique
// takes). Each blends the joints by the weights times the material's weight mask.
#pragma once

#include <string>

namespace strova {
namespace video {
namespace test {

// Declarations shared by the three shaders that use joint indices; the weights-only shader spells
// out its own because it must not declare skinindices. A plain pointer to a literal is set before
// any dynamic initialisation, so the strings below can be built from it in any order.
inline const char* const kHead =
    "attribute highp vec3 position;\n"
    "attribute lowp vec4 color;\n"
    "attribute highp vec4 skinweights;\n"
    "attribute highp vec4 skinindices;\n"
    "uniform highp mat4 modelviewprojection;\n"
    "uniform highp vec4 weightmask;\n"
    "varying lowp vec4 vColor;\n";

// Joint indices must lie in 0 to 7, the size of the array. The masked weights are not scaled back
// to a sum of 1, so masking shows in the position: with identity bones, weights 0.5 and 0.5 and a
// mask that keeps only the first, a point at x = 2 lands at x = 1. The quaternion shader differs,
// since it divides by the length of the blended rotation and so cancels such a common factor.
inline const std::string kMatrixShader = std::string(kHead) +
                                  "uniform highp mat4 bonematrices[8];\n"
                                  "void main(void) {\n"
                                  "  vec4 w = skinweights * weightmask;\n"
                                  "  vec4 p = vec4(position, 1.0);\n"
                                  "  vec4 s = w.x * (bonematrices[int(skinindices.x)] * p) +\n"
                                  "           w.y * (bonematrices[int(skinindices.y)] * p) +\n"
                                  "           w.z * (bonematrices[int(skinindices.z)] * p) +\n"
                                  "           w.w * (bonematrices[int(skinindices.w)] * p);\n"
                                  "  vColor = color;\n"
                                  "  gl_Position = modelviewprojection * vec4(s.xyz, 1.0);\n"
                                  "}\n";

// A joint takes four texels in a row, of which the first three are read as the rows of its matrix;
// each dot product gives one coordinate. For the half-texel offset to hit texel centres,
// bonetextureparams must be one over the texture's width. Joint 2 in a texture 32 wide starts at
// (4 * 2 + 0.5) / 32 = 0.265625, the centre of texel 8, and goes on to texels 9 and 10. The level
// is given explicitly because a vertex shader has no derivatives to choose one from.
inline const std::string kTextureShader =
    std::string(kHead) +
    "uniform highp sampler2D bonetexture;\n"
    "uniform highp float bonetextureparams;\n"
    "vec3 joint(float j, vec4 p) {\n"
    "  float u = (4.0 * j + 0.5) * bonetextureparams;\n"
    "  return vec3(dot(texture2DLod(bonetexture, vec2(u, 0.5), 0.0), p),\n"
    "              dot(texture2DLod(bonetexture, vec2(u + bonetextureparams, 0.5), 0.0), p),\n"
    "              dot(texture2DLod(bonetexture, vec2(u + 2.0 * bonetextureparams, 0.5), 0.0), p));\n"
    "}\n"
    "void main(void) {\n"
    "  vec4 w = skinweights * weightmask;\n"
    "  vec4 p = vec4(position, 1.0);\n"
    "  vec3 s = w.x * joint(skinindices.x, p) + w.y * joint(skinindices.y, p) +\n"
    "           w.z * joint(skinindices.z, p) + w.w * joint(skinindices.w, p);\n"
    "  vColor = color;\n"
    "  gl_Position = modelviewprojection * vec4(s, 1.0);\n"
    "}\n";

// The engine's quaternion of a matrix turns points by its conjugate.
inline const std::string kQuatShader =
    std::string(kHead) +
    "uniform highp vec4 bonequat0[8];\n"
    "uniform highp vec4 bonequat1[8];\n"
    "void main(void) {\n"
    "  vec4 w = skinweights * weightmask;\n"
    "  int a = int(skinindices.x), b = int(skinindices.y), c = int(skinindices.z), d = int(skinindices.w);\n"
    "  vec4 r = w.x * bonequat0[a] + w.y * bonequat0[b] + w.z * bonequat0[c] + w.w * bonequat0[d];\n"
    "  vec4 e = w.x * bonequat1[a] + w.y * bonequat1[b] + w.z * bonequat1[c] + w.w * bonequat1[d];\n"
    "  float n = length(r);\n"
    "  r /= n;\n"
    "  e /= n;\n"
    "  vec3 v = -r.xyz;\n"
    "  vec3 p = position + 2.0 * cross(v, cross(v, position) + r.w * position);\n"
    "  vec3 t = 2.0 * (r.w * e.xyz - e.w * r.xyz + cross(r.xyz, e.xyz));\n"
    "  vColor = color;\n"
    "  gl_Position = modelviewprojection * vec4(p + t, 1.0);\n"
    "}\n";

// Weights without joint indices: no vertex-shader technique takes it.
inline const std::string kWeightsOnlyShader = std::string(
    "attribute highp vec3 position;\n"
    "attribute lowp vec4 color;\n"
    "attribute highp vec4 skinweights;\n"
    "uniform highp mat4 modelviewprojection;\n"
    "uniform highp mat4 bonematrices[8];\n"
    "varying lowp vec4 vColor;\n"
    "void main(void) {\n"
    "  vColor = color * (skinweights.x > 2.0 ? bonematrices[0][0][0] : 1.0);\n"
    "  gl_Position = modelviewprojection * vec4(position, 1.0);\n"
    "}\n");

}  // namespace test
}  // namespace video
}  // namespace strova
