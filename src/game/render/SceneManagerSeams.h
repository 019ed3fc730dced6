// The shell's scene-manager and texture-factory calls (platform/hub/HubSeams.h), answered
// by the game's own: the device's CustomSceneManager and the hub's CustomResFactory. They
// are installed when the library is loaded; tests install them again after a reset.
//
//   seam::SceneMgr().drawAll(nullptr, false, false);   // CustomSceneManager::drawAll
//   InstallSceneManagerSeams();                         // tests, after seam::ResetAll()
#pragma once

#include "platform/hub/HubSeams.h"

class CustomResFactory;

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

class GameResFactory : public ResFactory {
 public:
  void Construct() override;
  void InstallInResFileManager() override;
  void Destroy() override;
  // The hub's factory, null outside Construct .. Destroy.
  CustomResFactory* Factory() const { return m_factory; }

 private:
  CustomResFactory* m_factory = nullptr;
};

}  // namespace seam

void InstallSceneManagerSeams();
