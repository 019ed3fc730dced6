// The front end's 3D rooms for the sample data folder:
//
//   NewGarage.bdae   the garage walk: place markers "car1_node" … "car9_node" on a 3 x 3 grid
//                    800 apart (row z = 0 nearest the eye, place 1 at x = 400, place 2 at
//                    x = -400, the aisle between them on x = 0), each with its close-up camera
//                    node "carN_node_cam" at newGarageCloseUpOffset from it (beside the
//                    car's front), aimed at its target node "carN_node_cam_target" 100
//                    above the place, "eyelevel_node" at (800, 170, -450) by the side
//                    wall before the first row, "collisionfloor_node" (a floor 6000 across),
//                    "collisionwalls_node" (a wall between places 1 and 4 and one between
//                    places 6 and 9), both hidden while the garage is walked, the hall the
//                    player sees "garage_hall" (floor with a bay under each place, four
//                    walls, ceiling and lamps, the two walls between the rows) and a light
//                    "garage_light";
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
// Where each place's close-up camera stands, from the place.
strova::core::vector3df newGarageCloseUpOffset();
// The walls' triangles, nine floats each (for brute-force checks of what they hide).
std::vector<float> newGarageWallTriangles();
std::vector<unsigned char> newGarageSceneBytes();
std::vector<unsigned char> unlockSceneBytes();

}  // namespace kestrtest
