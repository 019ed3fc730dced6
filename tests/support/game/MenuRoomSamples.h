// The front end's 3D rooms for the sample data folder:
//
//   NewGarage.bdae   the garage walk: place markers "car1_node" … "car9_node" on a 3 x 3 grid
//                    800 apart (row z = 0 nearest the eye), each with its close-up camera
//                    node "carN_node_cam" 300 above and 330 before it, aimed at the car
//                    (its target node "carN_node_cam_target" 150 above the place), "eyelevel_node" at
//                    (0, 170, -1500), "collisionfloor_node" (a floor 6000 across) and
//                    "collisionwalls_node" (a wall between places 1 and 4 and one between
//                    places 6 and 9), a light "garage_light";
//   unlock.bdae      the unlock screen: a stand under the car's place (146, 41, 340), a
//                    light "unlock_light" and the collada camera node "daec" aimed at the place.
//
//   kestrtest::writeWholeFile(folder + "NewGarage.bdae", kestrtest::newGarageSceneBytes());
#pragma once

#include <string>
#include <vector>

#include "core/vector3d.h"

namespace kestrtest {

// Where place slot (1 to 9) stands in the sample garage.
strova::core::vector3df newGaragePlace(int slot);
// The walls' triangles, nine floats each (for brute-force checks of what they hide).
std::vector<float> newGarageWallTriangles();
std::vector<unsigned char> newGarageSceneBytes();
std::vector<unsigned char> unlockSceneBytes();

}  // namespace kestrtest
