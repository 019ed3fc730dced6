// Engine enumerations as OpenGL ES 2 values, one constant table per enumeration, indexed
// by the engine value. A 0 entry means OpenGL has no such value (the driver draws or
// binds nothing for it).
#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "video/EVertexAttributes.h"

namespace strova {
namespace video {
namespace detail {
namespace glmap {

// Indexed by E_VERTEX_ATTRIBUTE_VALUE_TYPE.
const GLenum VertexValueTypeMap[] = {GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT, GL_INT, GL_UNSIGNED_INT,
                                     GL_FLOAT};

const GLenum BlendFactorMap[] = {GL_ZERO,
                                 GL_ONE,
                                 GL_SRC_COLOR,
                                 GL_ONE_MINUS_SRC_COLOR,
                                 GL_SRC_ALPHA,
                                 GL_ONE_MINUS_SRC_ALPHA,
                                 GL_DST_COLOR,
                                 GL_ONE_MINUS_DST_COLOR,
                                 GL_DST_ALPHA,
                                 GL_ONE_MINUS_DST_ALPHA,
                                 GL_CONSTANT_COLOR,
                                 GL_ONE_MINUS_CONSTANT_COLOR,
                                 GL_CONSTANT_ALPHA,
                                 GL_ONE_MINUS_CONSTANT_ALPHA,
                                 GL_SRC_ALPHA_SATURATE};
const GLenum BlendEquationMap[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, 0x8007, 0x8008};
const GLenum FaceCullingMap[] = {GL_BACK, GL_FRONT, GL_FRONT_AND_BACK};
const GLenum CompareFuncMap[] = {GL_NEVER, GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                 GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
const GLenum FaceWindingMap[] = {GL_CCW, GL_CW};
const GLenum StencilOpMap[] = {GL_KEEP, GL_ZERO,      GL_REPLACE, GL_INCR,
                               GL_INCR_WRAP, GL_DECR, GL_DECR_WRAP, GL_INVERT};
const GLenum TextureTypeMap[] = {GL_TEXTURE_2D, 0x806F, GL_TEXTURE_CUBE_MAP, 0x84F5};
const GLenum TextureFilterMap[] = {GL_NEAREST,
                                   GL_LINEAR,
                                   GL_NEAREST_MIPMAP_NEAREST,
                                   GL_LINEAR_MIPMAP_NEAREST,
                                   GL_NEAREST_MIPMAP_LINEAR,
                                   GL_LINEAR_MIPMAP_LINEAR};
// "Repeat", "Clamp", "Clamp to Edge", "Clamp to Border", "Mirror": mirroring draws as repeat.
const GLenum TextureWrapModeMap[] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_REPEAT};
// 32-bit indices are not drawn.
const GLenum IndexTypeMap[] = {GL_UNSIGNED_BYTE, GL_UNSIGNED_SHORT, 0};
// "Quad Strip" draws as a triangle strip; "Quads" has no OpenGL type.
const GLenum PrimitiveTypeMap[] = {GL_POINTS,         GL_LINE_STRIP,   GL_LINE_LOOP, GL_LINES,         GL_TRIANGLE_STRIP,
                                   GL_TRIANGLE_FAN,   GL_TRIANGLES,    GL_TRIANGLE_STRIP, 0};
// Pixel pack, pixel unpack and texture-reference buffers have no OpenGL target.
const GLenum BufferTypeMap[] = {GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER, 0, 0, 0};
const GLenum BufferAccessMap[] = {0, 0, GL_WRITE_ONLY_OES, 0x88BA, 0, 0};
const GLenum BufferUsageMap[] = {GL_STATIC_DRAW, GL_DYNAMIC_DRAW, GL_STREAM_DRAW, 0, 0};

// The value an attribute reads when no stream feeds it.
const float DefaultAttributeValue[EVA_COUNT][4] = {
    {0, 0, 0, 1},  // Position
    {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1},
    {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1},
    {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1},  // TexCoord0 to TexCoord15
    {0, 0, 1, 1},                                            // Normal
    {1, 1, 1, 1}, {1, 1, 1, 1},                              // Color0, Color1
    {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1},  // Tangent0 to Tangent3
    {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1},  // Binormal0 to Binormal3
    {0, 0, 0, 1}, {0, 0, 0, 1}};                             // SkinWeights, SkinIndices

}  // namespace glmap
}  // namespace detail
}  // namespace video
}  // namespace strova
