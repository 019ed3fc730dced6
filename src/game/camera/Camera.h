// The one game camera of the current scene: it drives one engine camera node, chosen and
// set up by the camera row of the current menu, and each frame runs the view of its type:
// the scene-file camera of the menus (and their animated transitions), the race chase
// camera with its springs, shake and tilt, the crash camera, the look-at camera, and the
// free, first-person and scripted views (CameraScripted.cpp).
//
//   Camera* camera = new Camera(sceneAnimator);   // the scene makes it
//   camera->Camera_Create();                       // reset, then set up for the menu
//   camera->Camera_PreUpdate(dt);                  // each frame: a deferred set-up
//   camera->Camera_Update(dt);                     // each frame: the view of the type
//   camera->SetCamPosConfigIndex(4);               // race pages: another preset
//   camera->Camera_InitCrashCamHQ(0, CRASHCAM_TOTAL_TIME, false, -1);
//
// Presets and tuning are GameHeaderCamera.h. The camera draws its random numbers from its
// own generator (SetRandomSeed for tests). Render thread only.
#pragma once

#include <cstddef>

#include "core/SAllocator.h"
#include "core/aabbox3d.h"
#include "core/quaternion.h"
#include "core/vector3d.h"
#include "game/camera/CameraMath.h"

class CustomAnimator;
class LogicCar;
struct sCameraInfo;
struct sCameraScriptInfo;

namespace strova {
namespace scene {
class ICameraSceneNode;
class ISceneNode;
}  // namespace scene
}  // namespace strova

typedef int eCameraType;
typedef int eRaceCamState;

class Camera {
 public:
  typedef strova::core::vector3df vec;
  enum { RACE_CAM_CHASE = 0, RACE_CAM_CRASH = 1 };
  // The scripted camera's current shot: a copy of a camera-script record. Kinds: 0 look-at
  // camera, 1 race preset, 2 preview animation, 3 cut-scene model camera, 4 none.
  struct ScriptShot {
    int id = -1;
    int kind = 4;
    strova::core::stringc name;
    int preset = 40;  // eCamPositions, 40 none
    int time = -1;    // ms left
    float blendFactor = 0;
    bool flag = false;
    int startPreset = -1;  // -1 none
  };
  // A blend start: a preset row's values in order.
  struct BlendStart {
    float fov = 0, roll = 0;
    vec position, target;
    unsigned char flag = 0, springs = 0, showCar = 0;
  };

  explicit Camera(CustomAnimator* animator);
  ~Camera();
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  // Set-up and the per-frame switch (Camera.cpp, CameraSetUp.cpp).
  void Camera_Create();
  void Camera_Init();
  void Camera_PreUpdate(int dt);
  void Camera_SetUp(eCameraType type, bool storeType, const char* nodeName, const char* animName,
                    const char* upNodeName, CustomAnimator* animator, const vec* position, bool loop);
  void Camera_Update(int dt);
  void Camera_Clean();
  strova::scene::ICameraSceneNode* Camera_CreateCam();
  void Camera_FixFov();
  strova::scene::ICameraSceneNode* GetCameraNode() const { return m_node; }
  void ResetCam();
  void SetRaceCamState(eRaceCamState state);
  void SetCamPosConfigIndex(int preset);
  // A blend from the current preset to another over durationMs (the race pages' move).
  void StartBlend(int preset, int durationMs);
  bool IsBlendActive() const { return m_blendTime < m_blendDuration; }

  // Services (CameraServices.cpp).
  bool IsInViewFrustrum(const strova::core::aabbox3df& box) const;
  bool AddCollisionAnimator(strova::scene::ISceneNode* root, const char* nodeName, const vec& radius,
                            const vec& gravity, const vec& translation, float unused);

  // Free, first-person and scripted views (CameraScripted.cpp).
  void Camera_UpdateVecs();
  void Camera_Move(float side, float up, float forward);
  // Degrees.
  void Camera_Rotate(float pitch, float yaw, float roll);
  void Camera_UpdateFreeCamAxis(int dt, float moveSpeed, float turnSpeed);
  void Camera_UpdateFPSCam(int dt);
  void SetMoveFactor(float side, float forward);
  void SetCursorMove(int x, int y);
  // The shot back to none.
  void ResetScript();
  // From record 0 with the repeat flag cleared (the set-up of type 9).
  void StartScript(int index);
  void Camera_ChangeScript(int index);
  void Camera_ChangeScript(const sCameraScriptInfo* record, int startPreset);
  void Camera_UpdateScript(int dt);

  // Chase (CameraChase.cpp, CameraTilt.cpp).
  void Camera_UpdateRaceCam(int dt);
  void UpdateTilt(int dt);
  vec ComputeCameraShake(int dt);
  void InitCamSpring();
  void ResetCamSpring();

  // Crash (CameraCrash.cpp).
  void Camera_InitCrashCamHQ(int carIndex, int durationMs, bool alternativeFocus, int otherIndex);
  void Camera_UpdateCrashCamHQ(int dt);

  // The camera's random generator: one LCG step and its top 16 bits (0..65535).
  static unsigned NextRandom();
  static void SetRandomSeed(unsigned seed);
  static unsigned GetRandomSeed();
  // Two steps, then the top 16 bits modulo count (count above 0).
  static size_t RandomIndex(size_t count);
  // One step: 2 amplitude R / 65535 - amplitude.
  static float RandomPlusMinus(float amplitude);

  static int s_pLastCamInfo;

  // Node and type.
  int m_type = 0;
  strova::scene::ICameraSceneNode* m_node = nullptr;
  bool m_ownsNode = false;
  strova::scene::ISceneNode* m_upNode = nullptr;
  CustomAnimator* m_animator = nullptr;
  const sCameraInfo* m_camInfo = nullptr;
  const sCameraInfo* m_transitionInfo = nullptr;
  int m_camInfoRow = 0;  // the row of m_camInfo in aCamInfoData, 0 none

  // Orientation vectors of the free and first-person cameras.
  vec m_right{1, 0, 0}, m_up{0, 1, 0}, m_forward{0, 0, 1};
  float m_roll = 0;

  // Race state.
  int m_raceCamState = RACE_CAM_CHASE;
  int m_carIndex = 0;
  bool m_followTraffic = false;
  int m_presetIndex = 3;
  bool m_hideCarPending = false;
  bool m_firstFrame = false;
  bool m_initPending = false;
  int m_scriptIndex = 0;
  bool m_scriptRepeat = false;
  ScriptShot m_script;
  bool m_freeCamEnabled = true;
  float m_moveFactor[2] = {0, 0};  // side, forward
  float m_cursorMove[2] = {0, 0};  // x, y: screen fractions

  vec m_lookAtPosition;

  // Blend.
  BlendStart m_blendStart;
  int m_blendDuration = -1;
  int m_blendTime = -1;
  bool m_blendRunning = false;

  // Chase.
  strova::core::quaternion m_heading;
  float m_fovOffset = 0;
  vec m_nitroOffset;
  vec m_lookAtPoint;
  float m_headingOffset = 0;
  float m_lateralOffset = 0;
  int m_jitterTimer = 0;
  int m_jitterPeriod = 0;
  vec m_jitter, m_jitterFrom, m_jitterTo;
  float m_swing = 0, m_swingTarget = 0;
  vec m_tiltFilter;
  float m_tilt = 0;
  float m_lastSpeed = 0;
  Spring m_springZ, m_springX, m_springY;
  // What the car physics multiplies into its spring impulses.
  float m_springGains[5] = {4, 50, 6, 0.1f, 30};

  // Crash.
  bool m_crashPending = false;
  int m_crashCarIndex = 0;
  int m_crashOtherIndex = -1;
  int m_crashTime = 0;
  int m_crashDuration = 0;
  bool m_crashFocusAlt = false;
  vec m_crashSide, m_crashUp, m_crashDir;
  float m_crashDistance = 0, m_crashOrbit = 0, m_crashHeight = 0, m_crashRoll = 0, m_crashFov = 0;

 private:
  void ClearChaseState();
  void ShowPlayerCar(bool visible);
  void SetUpSceneFileCamera(const char* nodeName, const char* animName, const char* upNodeName,
                            CustomAnimator* animator, bool loop, float& farValue);
  vec ChooseLookAtPoint();
  void UpdateSceneFileCamera(bool transition);
  void AdvanceBlendClock(bool wasActive);
  void SetUpShot(int startPreset);
  // A shot's set-up runs the first frame of the next one: a shot that ends at once waits
  // for the next frame instead of chaining within this one.
  bool m_changingScript = false;
  // Chase steps.
  void ChaseHeading(LogicCar* car, const vec& position, float speed, float drift);
  vec ChaseOffset(LogicCar* car, float speed, float drift, int dt);
  void ChaseShake(LogicCar* car, int raceKind);
  vec ShakeAmplitude(int raceKind);
};
