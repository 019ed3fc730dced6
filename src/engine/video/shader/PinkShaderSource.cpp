/*
 * Holds the fallback shader as constant GLSL text: the vertex program multiplies each vertex by
 * one matrix and the fragment program writes one fixed colour.
 */
#include "video/shader/PinkShaderSource.h"

namespace strova {
namespace video {
namespace detail {

const char* const PinkShaderName = "Pink Bad Shader";
const char* const PinkVertexProgramName = "PinkBadShaderVS.glsl";
const char* const PinkFragmentProgramName = "PinkBadShaderFS.glsl";
// An array rather than a pointer, so that sizeof below gives the length of the text.
const char PinkVertexProgram[] =
    "attribute highp   vec4 Vertex;\n"
    "uniform   mediump mat4 WorldViewProjectionMatrix;\n"
    "void main(void)\n"
    "{\n"
    "    gl_Position = WorldViewProjectionMatrix * Vertex;\n"
    "}\n";
const char PinkFragmentProgram[] =
    "void main(void)\n"
    "{\n"
    "    gl_FragColor = vec4(0.8, 0.3, 0.5, 1.0);\n"
    "}\n";
const unsigned PinkVertexProgramLength = sizeof(PinkVertexProgram) - 1;
const unsigned PinkFragmentProgramLength = sizeof(PinkFragmentProgram) - 1;

// A change to either text must change these numbers too, or the build stops.
static_assert(sizeof(PinkVertexProgram) - 1 == 155, "the vertex program is 155 bytes");
static_assert(sizeof(PinkFragmentProgram) - 1 == 65, "the fragment program is 65 bytes");

}  // namespace detail
}  // namespace video
}  // namespace strova
