// The track's colour-ramp effects: a tint of the diffuse colour of every material of the
// track's main scene parts and placed objects that fades in, holds, and fades out after a
// stop. One effect runs at a time (takedown, crash or adrenaline).
//
//   effects.Init(level, extra, road, lowRes, batch);   // once per track: the material table
//   effects.StartEffect(200, 1400, 0xFF8040, 0x80FF40, 0xFFFFFF);
//   effects.UpdateEffect(dt);                          // every frame
//   effects.StopEffect();                              // fades out over the ramp-down time
//
// The material table origMaterialInfo is program-wide: it holds a reference to each
// recorded material until the next Init or ClearMaterialTable. Render thread only.
#pragma once

#include <cstdint>
#include <map>

#include <boost/intrusive_ptr.hpp>

#include "core/vector4d.h"
#include "video/SColor.h"

namespace strova {
namespace scene {
class ISceneNode;
}
namespace video {
class CMaterial;
}
}  // namespace strova

struct MaterialInfo {
  strova::video::SColor colour;  // what the effect multiplies: always opaque white
  uint8_t adrenalineTechnique;   // 255 for none
  uint8_t baseTechnique;         // the material's technique when the table was built
  int index;                     // always -1
};

struct MaterialByAddress {
  bool operator()(const boost::intrusive_ptr<strova::video::CMaterial>& a,
                  const boost::intrusive_ptr<strova::video::CMaterial>& b) const {
    return a.get() < b.get();
  }
};

typedef std::map<boost::intrusive_ptr<strova::video::CMaterial>, MaterialInfo, MaterialByAddress> MaterialTable;
extern MaterialTable origMaterialInfo;

// Writes the recorded colour back into every recorded material.
void RestoreColors();
// Records every material of a subtree that has a "Diffuse Color" parameter.
void RecursiveExtractNodeColor(strova::scene::ISceneNode* node);
// Prepares a subtree's materials for their adrenaline technique and records them.
void constructMaterialInfo(strova::scene::ISceneNode* node, MaterialTable& table);
void ClearMaterialTable();

class MaterialEffectManager {
 public:
  typedef strova::core::vector4d<float> Colour;

  MaterialEffectManager();

  void Init(strova::scene::ISceneNode* node0, strova::scene::ISceneNode* node1, strova::scene::ISceneNode* node2,
            strova::scene::ISceneNode* node3, strova::scene::ISceneNode* node4);
  static Colour ConvertRGBInt2Vector4df(uint32_t rgb);
  void StartEffect(int up, int down, const Colour& c1, const Colour& c2, const Colour& c3);
  void StartEffect(int up, int down, uint32_t c1, uint32_t c2, uint32_t c3);
  void StopEffect() { m_isActive = false; }
  void SetRampUpTime(int ms);
  void SetRampDownTime(int ms);
  void UpdateEffect(int dt);
  void SetSceneMaterial();
  void RecursiveSetNodeMaterial(strova::scene::ISceneNode* node, const Colour& f);

  // The blend weight of the current phase, 0 to 1.
  float Weight() const;

  Colour m_color1, m_color2, m_color3;
  int m_rampUpTime;
  int m_rampDownTime;
  int m_phaseLength;
  int m_phaseTime;
  strova::scene::ISceneNode* m_nodes[5];
  bool m_isActive;
};
