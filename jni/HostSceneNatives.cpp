// The desktop launcher's "scene" script line: a scene file of the data folder built into
// the scene the game shows, in front of its camera. Called on the render thread, between
// frames; the built scene stays in the scene manager's tree until the game clears it.
#include <cstring>

#include "JniNames.h"
#include "JniSupport.h"
#include "core/quaternion.h"
#include "game/render/CustomSceneManager.h"
#include "os/Printer.h"
#include "platform/hub/Game.h"
#include "scene/ICameraSceneNode.h"

using namespace strova;

namespace {

// A plain file name of the data folder: letters, digits, '_', '-' and '.', not starting
// with '.', so a script can name no path outside it.
bool plainFileName(const char* name) {
  if (!name || !name[0] || name[0] == '.' || std::strlen(name) > 128) return false;
  for (const char* c = name; *c; ++c) {
    const bool ok = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '_' ||
                    *c == '-' || *c == '.';
    if (!ok) return false;
  }
  return true;
}

bool showScene(const char* file, float right, float up, float ahead) {
  if (!plainFileName(file)) {
    os::Printer::logf(ELOG_ERROR, "host scene: '%s' is not a plain file name", file ? file : "");
    return false;
  }
  CustomSceneManager* smgr =
      Game::s_pInstance ? dynamic_cast<CustomSceneManager*>(Game::s_pInstance->m_pSceneManager) : nullptr;
  scene::ICameraSceneNode* camera = smgr ? smgr->getActiveCamera() : nullptr;
  if (!camera) {
    os::Printer::logf(ELOG_ERROR, "host scene: no camera to show %s in front of", file);
    return false;
  }
  // The view's rows are the camera's right, up and viewing direction in the world; the
  // camera stands at the inverse view's translation.
  const core::CMatrix4<float>& view = camera->getViewMatrix();
  core::CMatrix4<float> inverse(core::CMatrix4<float>::EM4CONST_NOTHING);
  if (!view.getInverse(inverse)) {
    os::Printer::logf(ELOG_ERROR, "host scene: the camera's view cannot be inverted");
    return false;
  }
  const core::vector3df r(view[0], view[4], view[8]), u(view[1], view[5], view[9]), f(view[2], view[6], view[10]);
  const core::vector3df eye = inverse.getTranslation();
  const core::vector3df at = eye + r * right + u * up + f * ahead;
  // Turned as the camera: the file's x along its right, y along its up, z toward it.
  core::CMatrix4<float> turn;
  const core::vector3df back = -f;
  const float columns[3][3] = {{r.X, r.Y, r.Z}, {u.X, u.Y, u.Z}, {back.X, back.Y, back.Z}};
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 3; ++k) turn[4 * c + k] = columns[c][k];
  const core::quaternion rotation(turn);
  scene::ISceneNode* node = smgr->SceneMng_Construct(nullptr, file, true, &at, &rotation, nullptr, true);
  if (!node) {
    os::Printer::logf(ELOG_ERROR, "host scene: %s could not be built", file);
    return false;
  }
  node->drop();  // the tree holds it
  os::Printer::logf(ELOG_INFORMATION, "host scene: %s shown at %g %g %g", file, at.X, at.Y, at.Z);
  return true;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL KESTR_JNI(host_HostScene, nativeShowScene)(JNIEnv* env, jclass, jstring file, jfloat right,
                                                                        jfloat up, jfloat ahead) {
  if (!file) return JNI_FALSE;
  const char* name = env->GetStringUTFChars(file, nullptr);
  if (!name) return JNI_FALSE;
  const bool shown = showScene(name, right, up, ahead);
  env->ReleaseStringUTFChars(file, name);
  return shown ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
