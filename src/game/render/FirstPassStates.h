// The render states the effect nodes change on the first pass of a material's technique,
// in the material renderer itself, so for every material of that renderer. A pass is
// marked changed only when the state really changes.
//
//   SetFirstPassState(material.get(), EFPS_DEPTH_TEST, false);
//   if (GetFirstPassState(material.get(), EFPS_BLEND)) ...
#pragma once

namespace strova {
namespace video {
class CMaterial;
}
}  // namespace strova

enum E_FIRST_PASS_STATE { EFPS_BLEND, EFPS_CULL_FACE, EFPS_DEPTH_TEST };

// False without a material, renderer or pass.
bool GetFirstPassState(const strova::video::CMaterial* material, E_FIRST_PASS_STATE state);
// Nothing without a material, renderer or pass.
void SetFirstPassState(const strova::video::CMaterial* material, E_FIRST_PASS_STATE state, bool on);
