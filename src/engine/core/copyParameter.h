// Moving material parameter values between materials of different renderers that bind the
// same shader: batching copies each draw's values into its batch material, and compares
// parameters to tell whether two draws may share a batch.
#pragma once

#include <cstdint>

namespace strova {
namespace video {
class CMaterial;
}  // namespace video

namespace core {

// Copies the first min(array sizes) elements of the source parameter into the target one,
// read and written as the source parameter's value type. "ubyte", "float2x2" and
// "float3x3" values are not copied. Returns true.
bool copyParameter(video::CMaterial& target, uint16_t targetId, const video::CMaterial& source, uint16_t sourceId);

// For the material parameters of the first two parameter groups (the two shader stages)
// of the target's current technique's first pass, walks the parameter tables of both
// first passes in step and copies where both entries name material parameters.
void copyMaterialParameters(video::CMaterial& target, const video::CMaterial& source);

// True when the two parameters have the same array size and value type and equal values:
// numbers and 32-bit colours exactly, matrices element by element unless both are flagged
// identity, textures and lights by identity, "colorf" channels within 1e-6. Other types
// compare equal.
bool compareParameter(const video::CMaterial& a, uint16_t idA, const video::CMaterial& b, uint16_t idB);

}  // namespace core
}  // namespace strova
