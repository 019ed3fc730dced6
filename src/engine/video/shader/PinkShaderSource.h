// The pink wireframe fallback's shader: its name and the two GLSL programs (155 and 65
// bytes) that a GLSL back end makes it from.
#pragma once

namespace strova {
namespace video {
namespace detail {

extern const char* const PinkShaderName;
extern const char* const PinkVertexProgramName;
extern const char* const PinkFragmentProgramName;
extern const char PinkVertexProgram[];
extern const char PinkFragmentProgram[];
extern const unsigned PinkVertexProgramLength;
extern const unsigned PinkFragmentProgramLength;

}  // namespace detail
}  // namespace video
}  // namespace strova
