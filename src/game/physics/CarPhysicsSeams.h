// The traffic catalogue, the one neighbour of the car's physics set-up that is not built
// yet: a traffic car's pack entries come from TrafficManager (Game::GetTrafficMgr), a
// BaseCarManager over the traffic packs. Race cars read the car catalogue
// (Game::GetCarMgr) directly. Whoever builds the traffic catalogue installs it:
//
//   seam::SetTrafficCatalogue(Game::GetTrafficMgr());
//   BaseCarManager* traffic = seam::TrafficCatalogue();   // the car's call site
//   seam::SetTrafficCatalogue(nullptr);                   // tests: waiting again
//
// With nothing installed TrafficCatalogue answers null (no traffic car can be built) and
// the first such call is logged by name. Render thread only.
#pragma once

class BaseCarManager;

namespace seam {

BaseCarManager* TrafficCatalogue();
void SetTrafficCatalogue(BaseCarManager* catalogue);

}  // namespace seam
