// A scene manager with an active camera and the glm view-projection of that camera.
#pragma once

#include <glm/gtc/matrix_transform.hpp>

#include "SceneManagerFixture.h"
#include "scene/CCameraSceneNode.h"

namespace scenetest {

class CameraFixture : public SceneManagerFixture {
 protected:
  strova::scene::CCameraSceneNode* makeActiveCamera(const vector3df& position, const vector3df& target, float fovy,
                                                    float aspect, float zNear, float zFar) {
    strova::scene::CCameraSceneNode* camera = new strova::scene::CCameraSceneNode(1, position, target, false);
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    camera->setFOV(fovy);
    camera->setAspectRatio(aspect);
    camera->setNearValue(zNear);
    camera->setFarValue(zFar);
    smgr->setActiveCamera(camera);
    camera->onRegisterSceneNode();  // view and frustum
    return camera;
  }

  // The engine's view: glm's right-handed look-at with its third row negated.
  static glm::mat4 glmView(const vector3df& position, const vector3df& target, const vector3df& up) {
    glm::mat4 view = glm::lookAtRH(toGlm(position), toGlm(target), toGlm(up));
    for (int c = 0; c < 4; ++c) view[c][2] = -view[c][2];
    return view;
  }
};

}  // namespace scenetest
