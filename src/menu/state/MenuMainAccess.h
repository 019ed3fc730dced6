// What the main-menu state's files read of the game around them: the current menu
// number (0 before the state stack exists), the game scene manager's root and its active
// camera (null without a scene manager).
#pragma once

namespace strova {
namespace scene {
class ICameraSceneNode;
class ISceneNode;
}  // namespace scene
}  // namespace strova

namespace menumain {

int CurrentMenu();
strova::scene::ISceneNode* Root();
strova::scene::ICameraSceneNode* ActiveCamera();

}  // namespace menumain
