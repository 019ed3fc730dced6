// The car of the player or of an opponent in a race, and the car shown in the garage, the
// academy and the unlock screens: the logic car's frame plus the race car's own steps of
// it (the AI before the frame, the visited lines and shortcut discovery, the physics or
// crash step, the wheels), and the car's look: its scene file and 43 named mesh nodes,
// its body and rim textures, paint, rims and decal composed on the CPU, the per-frame
// visibility and attitude of its meshes, the rank marker and the body tint.
//
//   RaceCar* car = new RaceCar(carIndex, scene, i, i == 0, control, i != 0, control != CONTROL_AI,
//                              tuning, sponsor, nullptr, nullptr);     // race loading
//   car->PreUpdateCar(dt); car->UpdateCar(dt);
//   car->SetCarColor(scheme, true);                                     // the paint shop
//
// Construction may be stopped between its steps by an abort flag another thread sets; a
// car left half-built that way is only destroyed. Everything else runs on the render
// thread.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "game/car/LogicCar.h"
#include "game/car/decals/DecalFile.h"
#include "game/car/decals/DecalFrameModule.h"
#include "game/car/decals/DecalImageManager.h"
#include "game/world/NavLineManager.h"
#include "video/image/CImageLoaderTGA.h"

namespace strova {
namespace collada {
class CMorphingMesh;
}
namespace video {
class ITexture;
class CMaterial;
}  // namespace video
}  // namespace strova

// The network player record a car is built for: name, three paint colours (0xRRGGBB)
// and the decal frame.
struct PlayerInfo {
  char m_name[16];
  int m_colors[3];
  int m_decalFrame;
};

// Four paint colours of three bytes (red, green, blue): first, second and third paint
// colour and a fourth colour (0, 0, 0 from every caller).
struct CarCustomizeColor {
  uint8_t rgb[4][3];
};

// The 43 named nodes of a car scene; "GlassLights" stands in slots 29 and 41.
enum { CAR_MESH_COUNT = 43, CAR_REFLECTION_COUNT = 15 };
extern const char* const CAR_MESH_NAMES[CAR_MESH_COUNT];
extern const char* const SURFACE_TEXTURE_NAMES[CAR_REFLECTION_COUNT];
extern const char* const SURFACE_TEXTURE_NAMES_FIXED[CAR_REFLECTION_COUNT];
extern const char* const GARAGE_SURFACE_TEXTURE_NAMES[CAR_REFLECTION_COUNT];
extern const char* const GARAGE_SURFACE_TEXTURE_NAMES_FIXED[CAR_REFLECTION_COUNT];

// Paint maths (RaceCarPaint.cpp). With a shader driver (Application::m_DriverType not 0)
// body pixels come out premultiplied by their alpha.
int CalculateOverlayColor(int base, int mask, const CarCustomizeColor* colour);
int CalculateRimsColor(int base, int mask, int r, int g, int b);
void RGBtoHSL(uint8_t r, uint8_t g, uint8_t b, unsigned& h, unsigned& s, unsigned& l);
void HSLtoRGB(unsigned& h, unsigned& s, unsigned& l, uint8_t& r, uint8_t& g, uint8_t& b);
void HSLtoRGB_Subfunction(unsigned& out, float q, float p, float x);
// The catalogue paint adjustment: unless hue and saturation are both at most 5,
// saturation x 0.62 and lightness x 1.05.
void AdjustSchemeColor(uint8_t rgb[3]);
// The largest x and z of every vertex of the node's mesh (from 0), times 1.2.
void getCarShadowBox(strova::scene::ISceneNode* node, float& maxX, float& maxZ);

class RaceCar : public LogicCar {
 public:
  typedef boost::intrusive_ptr<strova::video::ITexture> TexturePtr;
  typedef boost::intrusive_ptr<strova::video::CMaterial> MaterialPtr;

  // Slots of CAR_MESH_NAMES used by name.
  enum eMeshSlot {
    MESH_BOXRES = 0, MESH_LOWRES = 1, MESH_FULLRES = 2, MESH_HIRES = 3, MESH_DRIVER = 8,
    MESH_RIM_FL = 9, MESH_WHEEL_FL = 13, MESH_WHEEL_FR = 14, MESH_RIMHI_FL = 17, MESH_RIMHI_BL = 19,
    MESH_WHEELHI_FL = 21, MESH_GLOW_HEAD = 25, MESH_SHADOW_PLANE = 31, MESH_RANK = 40, MESH_GLASS_LIGHTS2 = 41,
  };
  // m_carFeatures bits beyond the physics' own.
  enum : uint32_t { FEATURE_NITRO_INTRO_HOLD = 0x02, FEATURE_NITRO_STAGE_CLIPS = 0x04, FEATURE_INTERIOR = 0x10 };
  // m_displayFlags bits.
  enum : uint32_t {
    DISPLAY_HEADLIGHTS = 0x01, DISPLAY_BRAKING = 0x02, DISPLAY_INTERIOR = 0x08,
    DISPLAY_FRONT_DAMAGE = 0x10, DISPLAY_REAR_DAMAGE = 0x20,
  };

  RaceCar(int carIndex, TrackScene* scene, int raceIndex, bool fullTextures, eControlType control, bool lowDetail,
          bool withDecal, int* tuning, int sponsor, PlayerInfo* info, bool* abort);
  ~RaceCar() override;

  void SetDamageWeight(int zone, float weight) override;
  float GetDamageWeight(int zone) override;
  bool IsDisabled() override { return !IsActive(); }
  void PreUpdateCar(int dt) override;
  void UpdateCar(int dt) override;
  bool HasVisitedNavLine(int line) const override;
  void InitCar(int carIndex) override;
  // Back to the start state (RaceCarStart.cpp).
  void ResetCar() override;

  // Appended operations, in slot order (the body's of these names are overridden too).
  void ManageCollisions(int ms) override { PhysicCar::ManageCollisions(ms); }
  void SetNitroLevel(eNitroLevel level) override { PhysicCar::SetNitroLevel(level); }
  virtual int GetNitroTime() { return 0; }
  bool IsNitroBoosting(bool flag = false) const override { return PhysicCar::IsNitroBoosting(flag); }
  void PrintDebugInfo(int) override {}
  int GetNitroLevel(bool flag) const override { return PhysicCar::GetNitroLevel(flag); }
  void UpdateDamageWeight(int zone, float weight) override { PhysicCar::UpdateDamageWeight(zone, weight); }

  void UpdateWheels();

  // Construction steps (RaceCarInit.cpp), each returning 1.
  int InitMeshNodes();
  int InitMeshMorph();
  // Textures and materials (RaceCarTextures.cpp).
  int InitBodyTexture(int raceIndex);
  int InitWheelTexture(int raceIndex);
  void InitReflectionTextures();
  void ReplacePlayerWindowMaterial();
  void SetSphereMapTechniques();

  // Onto start slot 0 to 5 (any other slot keeps the stored one), facing along its line.
  int SetToStartingPosition(int slot, bool flag, bool reverse);
  std::string GetLocalizedCarName() const;
  void SetName(const char* name) { m_carName = name ? name : ""; }
  strova::scene::ISceneNode* GetMeshNode(int slot) const {
    return slot >= 0 && slot < CAR_MESH_COUNT ? m_meshNodes[slot] : nullptr;
  }
  // The car uses its morphing meshes (animated driver, or damage morphs on a device that
  // shows them) in the race state.
  bool UsesMorphMesh() const;

  // Per-frame meshes, rank marker and driver poses (RaceCarMeshes.cpp).
  void UpdateMeshes(int dt);
  void UpdateRankTexture();
  void UpdateMotoDriver();
  float GetDriverWeight(int pose) const;
  void SetDriverWeight(int pose, float weight);
  // Whether slot shows at that level of detail, in a race or elsewhere (before the shadow
  // plane's height rule and the rank marker's timer).
  bool MeshSlotVisible(int slot, int lod, bool race) const;
  // 1 at 1000 units from the camera, 2.5 at 8000.
  static float RankMarkerScale(float distance);

  // Customisation pass (RaceCarPaint.cpp, RaceCarDecals.cpp).
  void BeginCarCustomize();
  void EndCarCustomize();
  void BeginCarBodyCustomize();
  void CarCustomizeBody(const CarCustomizeColor* colour);
  void EndCarBodyCustomize() {}
  void BeginCarRimsCustomize();
  void CarCustomizeRims(int r, int g, int b);
  void EndCarRimsCustomize();
  void BeginCarDecalCustomize();
  void SetCurrentDecalFrame(int frame);
  int GetCurrentDecalFrame() const { return m_currentDecalFrame; }
  void CarCustomizeDecalLayer(int layer, int mode, int unused, uint8_t r, uint8_t g, uint8_t b, int dx, int dy,
                              int image);
  void EndCarDecalCustomize();
  void UpdateCarCustomize();
  void SetCarColor(int scheme, bool wholePass);
  void SetCarDecal(int set, int index, bool wholePass);
  void RegenerateTexture();
  int GetNbDecals(int type) const;
  const std::vector<DecalFrameModule*>* GetDecalFrame(int frame) const;
  DecalFrameModule* GetDecalFrameModule(int frame, int module) const;
  bool GetFrameModuleInfo(int frame, int k, DecalFrameModule& out) const;
  bool IsActiveDecalImageLocked() const { return m_decalImages.IsActiveImageLocked(); }
  const std::map<int, std::string>& GetListOfDecalImages() const { return m_decalImages.GetListOfImages(); }
  void CreateDecalTextureEx(int frame, int k, uint8_t r, uint8_t g, uint8_t b, int dx, int dy);
  void UpdateCarBodyWithDecalFrame(int frame);
  void UpdateCarBodyWithDecalFrameModuleEx(int frame, int first, int last);

  // One byte per navigation line: the car has been on it.
  uint8_t m_visitedLines[NavLineManager::MAX_NAVLINES];

  // Scene nodes.
  strova::scene::ISceneNode* m_meshNodes[CAR_MESH_COUNT];
  strova::scene::ISceneNode* m_bodyRootNode;
  strova::scene::ISceneNode* m_headNode;
  strova::scene::ISceneNode* m_shadowNode;  // the player's mesh shadow, or null
  float m_bodyHeight;                       // the body root's rest height
  strova::collada::CMorphingMesh* m_morphMeshes[3];
  int m_morphTargets[3][2];  // 1-based front and back damage targets, 0 absent
  strova::collada::CMorphingMesh* m_driverMorpher;
  int m_driverTargets[12];
  std::string m_carName;
  int m_colorScheme;
  bool m_lowDetail;
  bool m_driverVisible;
  bool m_regenerateTexture;
  char m_playerName[16];
  float m_specularPowerCache;
  float m_contrastCache;
  int m_rankCache;
  int m_rankChangeTimer;  // ms the marker stays after a change of rank
  int m_startSlot;

  // Textures and materials.
  std::string m_bodyTextureName, m_bodyMaskName;
  std::string m_wheelTextureName, m_wheelMaskName;
  TexturePtr m_bodyTexture, m_wheelTexture;
  bool m_modelShared;
  TexturePtr m_reflectionTextures[CAR_REFLECTION_COUNT];

  // Customisation: pass buffers (one word per pixel) and decal state.
  strova::video::CImageLoaderTGA m_tgaLoader;
  std::vector<uint32_t> m_bodyPixels;
  std::vector<uint32_t> m_wheelSourcePixels;
  std::vector<uint32_t> m_wheelMaskPixels;
  std::vector<uint32_t> m_wheelPixels;
  DecalImageManager m_decalImages;
  DecalFileData m_decalFile;
  std::vector<std::vector<DecalFrameModule*>> m_decalFrames;
  int m_currentDecalFrame;

 private:
  bool Aborted(bool* abort) const { return abort && *abort; }
  void ConstructSteps(int carIndex, int raceIndex, bool fullTextures, bool withDecal, PlayerInfo* info, bool* abort);
  void ChoosePaint(int raceIndex, const PlayerInfo* info, CarCustomizeColor& colour);
  void BuildMeshShadow();
  void BuildBodyRoot();
  void BuildHeadNode();
  void ClearDecalFrames();
  void DestroyNodes();
  bool IsInRaceState() const;
  void UpdateWheelsAndBody(bool race);
  void UpdateShadow();
  void UpdateRankMarker(int dt, bool race, bool wasVisible);
  strova::scene::ISceneNode* BodyMeshNode() const;
};
