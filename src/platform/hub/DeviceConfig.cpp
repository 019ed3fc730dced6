/*
 * Turns a device type into the quality settings that the rest of the game reads as statics.
 * SetupGameForDevice derives the type from the driver, copies that type's table row into the
 * statics, overrides some with fixed values and then judges the screen by the current render
 * target. It therefore needs Application::m_DriverType set beforehand, and a driver with a render
 * target if the real size is to count. Until it has run, the statics hold the defaults defined
 * here.
 */
#include "platform/hub/DeviceConfig.h"

#include "platform/Application.h"
#include "platform/hub/Game.h"
#include "platform/Application.h"
#include "video/driver/IVideoDriver.h"

namespace {
// Low-end (A) and high-end (B) car distance thresholds.
#define LOD_A {225000000.0f, 15000000.0f, 7500000.0f}
// Each macro expands to one braced row of aLODTable, with the distances in falling order.
#define LOD_B {225000000.0f, 27500000.0f, 15000000.0f}
}  // namespace

// menu, race, default LOD | interior, low-end, garage reflection, morph, full sounds |
// far clip, particles, crash shake, track factor | engine-sound cars | skid, nitro trails
const DeviceConfigRow DeviceConfig::aDeviceTable[DEVICE_TYPE_COUNT] = {
    {3, 2, 2, false, true, false, false, false, 70000.0f, 0.5f, 1.0f, -1.0f, 2, 16, 5},
    {3, 2, 2, false, true, false, false, false, 70000.0f, 0.5f, 2.0f, -1.0f, 2, 16, 5},
    {3, 3, 3, true, false, true, true, false, 150000.0f, 1.0f, 1.0f, -1.0f, 2, 24, 6},
    {3, 3, 3, true, false, true, true, false, 140000.0f, 0.7f, 1.0f, 0.4f, 1, 24, 6},
    {3, 3, 3, true, false, true, false, true, 150000.0f, 1.0f, 1.0f, -1.0f, 3, 24, 6},
    {3, 2, 2, false, true, false, false, false, 70000.0f, 0.5f, 1.0f, -1.0f, 2, 16, 5},
    {3, 2, 2, false, true, false, false, false, 70000.0f, 0.5f, 1.0f, -1.0f, 2, 16, 5},
    {3, 3, 3, true, false, true, true, true, 150000.0f, 1.0f, 1.0f, -1.0f, 3, 24, 6},
    {3, 3, 3, true, false, true, true, true, 150000.0f, 1.0f, 1.0f, -1.0f, 3, 24, 6},
    {3, 3, 3, true, false, true, true, true, 150000.0f, 1.0f, 1.0f, 0.4f, 3, 24, 6},
    {3, 3, 3, true, false, true, true, true, 150000.0f, 1.0f, 1.0f, -1.0f, 3, 24, 6},
};

// Indexed by device type like aDeviceTable, so the two must keep the same row order. Types 0, 1, 5
// and 6 take LOD_A, the same ones whose low-end flag is true above.
const float DeviceConfig::aLODTable[DEVICE_TYPE_COUNT][3] = {
    LOD_A, LOD_A, LOD_B, LOD_B, LOD_B, LOD_A, LOD_A, LOD_B, LOD_B, LOD_B, LOD_B,
};

// -1 means that no type has been chosen yet; GetDeviceFactorLOD checks for it before indexing the
// table.
int DeviceConfig::s_DeviceType = -1;
int DeviceConfig::s_MenuCarLOD = 3;
int DeviceConfig::s_GameplayCarLOD = 3;
int DeviceConfig::s_DefaultCarLOD = 3;
bool DeviceConfig::s_DrawInteriorIngameplay = false;
bool DeviceConfig::s_isLowResPlatform = false;
bool DeviceConfig::s_useMeshShadow = true;
bool DeviceConfig::s_useDynamicScreenRatio = false;
bool DeviceConfig::s_useAdrenalineNitro = false;
bool DeviceConfig::s_useRoadReflexion = false;
bool DeviceConfig::s_useGarageReflection = false;
bool DeviceConfig::s_useOneCarModel = false;
bool DeviceConfig::s_usePlayerParticules = true;
bool DeviceConfig::s_useAIParticules = true;
bool DeviceConfig::s_useCarMorphMesh = false;
bool DeviceConfig::s_useFullSounds = true;
float DeviceConfig::s_GameplayFarClip = DEFAULT_FAR_CLIP_FIXED;
float DeviceConfig::s_carParticleMultiplier = 1.0f;
float DeviceConfig::s_nearClipDistance = 35.0f;
float DeviceConfig::s_crashAmplitudeModifier = 1.0f;
int DeviceConfig::s_nbRaceCarAudio = 0;
int DeviceConfig::s_skidMarksTrailLength = 24;
int DeviceConfig::s_nitroTrailLength = 6;
float DeviceConfig::s_renderTargetScreenRatio = 1.0f;
bool DeviceConfig::s_isLowResScreen = false;
bool DeviceConfig::s_isCarViewer = false;
// SetupGameForDevice does not write this one; the factor in the table row is read through
// GetDeviceFactorLOD instead.
float DeviceConfig::s_GameplayFactorLOD = 0.6f;

// Repeats the initial values above, so a new setting has to be added in both places.
// Application::m_CheckForMipmap and the type stored in Game are not touched.
void DeviceConfig::ResetForTests() {
  s_DeviceType = -1;
  s_MenuCarLOD = s_GameplayCarLOD = s_DefaultCarLOD = 3;
  s_DrawInteriorIngameplay = false;
  s_isLowResPlatform = false;
  s_useMeshShadow = true;
  s_useDynamicScreenRatio = false;
  s_useAdrenalineNitro = false;
  s_useRoadReflexion = false;
  s_useGarageReflection = false;
  s_useOneCarModel = false;
  s_usePlayerParticules = true;
  s_useAIParticules = true;
  s_useCarMorphMesh = false;
  s_useFullSounds = true;
  s_GameplayFarClip = DEFAULT_FAR_CLIP_FIXED;
  s_carParticleMultiplier = 1.0f;
  s_nearClipDistance = 35.0f;
  s_crashAmplitudeModifier = 1.0f;
  s_nbRaceCarAudio = 0;
  s_skidMarksTrailLength = 24;
  s_nitroTrailLength = 6;
  s_renderTargetScreenRatio = 1.0f;
  s_isLowResScreen = false;
  s_isCarViewer = false;
  s_GameplayFactorLOD = 0.6f;
}

void DeviceConfig::SetupGameForDevice() {
  // Only types 1 and 2 are chosen here. Driver 1 gives type 2, with car detail 3 in races and a
  // far clip of 150000; other drivers give type 1, with detail 2 and 70000.
  s_DeviceType = Application::m_DriverType == 1 ? 2 : 1;
  // The game object may not exist yet; the static holds the type either way.
  if (Game::s_pInstance) Game::s_pInstance->m_deviceType = s_DeviceType;

  const DeviceConfigRow& row = aDeviceTable[s_DeviceType];
  s_MenuCarLOD = row.menuCarLOD;
  s_GameplayCarLOD = row.gameplayCarLOD;
  s_DefaultCarLOD = row.defaultCarLOD;
  // The interior also needs race detail 3, so lowering gameplayCarLOD in a row turns it off
  // whatever drawInterior says. Type 2 passes both tests.
  s_DrawInteriorIngameplay = row.drawInterior && s_GameplayCarLOD == 3;
  s_isLowResPlatform = row.lowResPlatform;
  s_useGarageReflection = row.garageReflection;
  s_useCarMorphMesh = row.carMorphMesh;
  s_useFullSounds = row.fullSounds;
  s_GameplayFarClip = row.farClip;
  s_carParticleMultiplier = row.particleMultiplier;
  s_crashAmplitudeModifier = row.crashAmplitude;
  s_nbRaceCarAudio = row.raceCarAudio;
  s_skidMarksTrailLength = row.skidMarksTrailLength;
  s_nitroTrailLength = row.nitroTrailLength;
  // The same in every row.
  s_useMeshShadow = false;
  // This group replaces defaults as well: s_useMeshShadow goes from true to false and
  // s_useAdrenalineNitro from false to true.
  s_useDynamicScreenRatio = false;
  s_useAdrenalineNitro = true;
  s_useRoadReflexion = false;
  s_useOneCarModel = false;
  s_usePlayerParticules = true;
  s_nearClipDistance = 35.0f;
  // Fixed whatever the type.
  s_useAIParticules = false;
  s_isCarViewer = false;
  s_renderTargetScreenRatio = 0.9f;

  int width = 0;
  int height = 0;
  strova::video::IVideoDriver* driver = GetGameDriver();
  // Without a driver or a target the size stays 0 by 0, which the test below counts as a
  // low-resolution screen.
  if (const strova::video::IRenderTarget* target = driver ? driver->getCurrentRenderTarget() : nullptr) {
    width = target->getSize().Width;
    height = target->getSize().Height;
  }
  // Both limits must hold: 480 by 320 is low resolution, but 320 by 480 is not, because its height
  // is over 320.
  if (width <= 480 && height <= 320) {
    s_isLowResScreen = true;
    Application::m_CheckForMipmap = true;
  } else {
    // s_isLowResScreen is not cleared on this path. After a run at 480 by 320, a later one at 800
    // by 480 still sets m_CheckForMipmap to true.
    Application::m_CheckForMipmap = s_isLowResScreen;
  }
}

// A result of -1 can mean that no type is set or that the row itself holds -1, as the rows for
// types 1 and 2 do; only types 3 and 9 hold 0.4.
float DeviceConfig::GetDeviceFactorLOD() {
  if (s_DeviceType < 0 || s_DeviceType >= DEVICE_TYPE_COUNT) return -1.0f;
  return aDeviceTable[s_DeviceType].factorLOD;
}
