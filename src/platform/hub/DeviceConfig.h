// The game scales its cost to the device through one row of settings per device type.
// SetupGameForDevice runs once at start-up, after the hub exists: it picks the type (2
// with the OpenGL ES 2 driver, else 1) and copies the row into the statics below, which
// the cars, the scene manager, the track, the sound and the effects read.
#pragma once

struct DeviceConfigRow {
  int menuCarLOD, gameplayCarLOD, defaultCarLOD;
  bool drawInterior;
  bool lowResPlatform;
  bool garageReflection;
  bool carMorphMesh;
  bool fullSounds;
  float farClip;
  float particleMultiplier;
  float crashAmplitude;
  float factorLOD;  // -1: the track's own factor applies
  int raceCarAudio;
  int skidMarksTrailLength, nitroTrailLength;
};

class DeviceConfig {
 public:
  enum { DEVICE_TYPE_COUNT = 11 };
  static const DeviceConfigRow aDeviceTable[DEVICE_TYPE_COUNT];
  // Squared car distances: beyond [0] not drawn, beyond [1] level 0, beyond [2] level 1.
  static const float aLODTable[DEVICE_TYPE_COUNT][3];

  static void SetupGameForDevice();
  // The track factor of the current type; -1 (the track's own) before the setup.
  static float GetDeviceFactorLOD();
  // Tests: back to the load-time values.
  static void ResetForTests();

  static int s_DeviceType;
  static int s_MenuCarLOD, s_GameplayCarLOD, s_DefaultCarLOD;
  static bool s_DrawInteriorIngameplay;
  static bool s_isLowResPlatform;
  static bool s_useMeshShadow;
  static bool s_useDynamicScreenRatio;
  static bool s_useAdrenalineNitro;
  static bool s_useRoadReflexion;
  static bool s_useGarageReflection;
  static bool s_useOneCarModel;
  static bool s_usePlayerParticules, s_useAIParticules;
  static bool s_useCarMorphMesh;
  static bool s_useFullSounds;
  static float s_GameplayFarClip;
  static float s_carParticleMultiplier;
  static float s_nearClipDistance;
  static float s_crashAmplitudeModifier;
  static int s_nbRaceCarAudio;
  static int s_skidMarksTrailLength, s_nitroTrailLength;
  static float s_renderTargetScreenRatio;
  static bool s_isLowResScreen;
  static bool s_isCarViewer;
  static float s_GameplayFactorLOD;
};

#define DEFAULT_FAR_CLIP_FIXED 100000.0f
