// The shell's scene-manager calls (platform/hub/HubSeams.h), answered by the game's own:
// the device's CustomSceneManager. It is installed when the library is loaded; tests
// install it again after a reset.
//
//   seam::SceneMgr().drawAll(nullptr, false, false);   // CustomSceneManager::drawAll
//   InstallSceneManagerSeams();                         // tests, after seam::ResetAll()
#pragma once

#include "platform/hub/HubSeams.h"

namespace seam {

class GameSceneManager : public SceneManager {
 public:
  void update(float timeMs, bool timeOnly) override;
  void ClearRenderList() override;
  void drawAll(void* root, bool keepDepth, bool registerAllLights) override;
  // The game's manager runs no post-effect pass of its own.
  bool PostEffectPassDone() override { return false; }
  void setVisibilityChanged() override;
  void* getRootSceneNode() override;
  void draw2DTriangle(uint32_t colour) override;
};

}  // namespace seam

void InstallSceneManagerSeams();
