// The abstract car entity every car of a race or a menu is: its scene node, the spin of
// its wheels, its ambient colour and the names of its morph meshes. LogicCar adds the
// physics body and everything that ties it to the track.
//
//   car->UpdateCar(dt);                  // wheel spin, kept within (-2pi, 2pi)
//   car->UpdateCarAmbientColor(speed);   // channels step toward their targets
//
// Render thread only.
#pragma once

#include <cstdint>

namespace strova {
namespace scene {
class ISceneNode;
}
}  // namespace strova

// Levels of detail of a car model, -1 not drawn.
enum eLOD : int { LOD_NONE = -1, LOD_BOX = 0, LOD_LOW = 1, LOD_FULL = 2, LOD_HIGH = 3 };
enum eCarDamage : int { CAR_DAMAGE_FRONT = 0, CAR_DAMAGE_BACK = 1 };
// The rider's morph targets of a two-wheeled model, 0 to 11.
enum eMotoDriver : int { MOTO_DRIVER_COUNT = 12 };

class BaseCar {
 public:
  enum : uint32_t { DISPLAY_WHEEL_SPIN_FORCED = 0x40 };

  explicit BaseCar(int raceIndex);
  virtual ~BaseCar();
  BaseCar(const BaseCar&) = delete;
  BaseCar& operator=(const BaseCar&) = delete;

  virtual void InitCar(int carIndex) { m_carIndex = carIndex; }
  virtual void UpdateCar(int dt);
  virtual void UpdateCarReplay(int) {}
  virtual void UpdateCarAmbientColor(float value);
  virtual void SetDamageWeight(int zone, float weight) = 0;
  virtual float GetDamageWeight(int zone) = 0;
  virtual bool IsActive() { return true; }
  virtual bool IsDisabled() { return false; }
  // Draws the car alone, lit by the scene's first light.
  virtual void Render();

  static const char* GetCarMorphingMeshName(eLOD lod);
  // The damage sub-mesh name into out (at least 24 bytes).
  static void GetCarMorphingSubMeshName(eLOD lod, eCarDamage damage, char* out);
  static const char* GetCarMorphingSubMeshName(eMotoDriver target);

  float m_ambientColor[3];
  float m_targetAmbientColor[3];
  // The car's own red, green and blue tint factors, which the track lighting scales (1.0).
  float m_colorMultipliers[3];
  strova::scene::ISceneNode* m_node;  // one reference owned
  float m_wheelSteerAngle;
  float m_wheelSpinRate[2];   // front, rear, radians per second
  float m_wheelSpinAngle[2];  // front, rear, radians
  int m_raceIndex;
  int m_carIndex;
  int m_lod;
  uint32_t m_displayFlags;
  uint8_t m_shown;
};
