#include "game/scene/TrackSceneSeams.h"

namespace seam {

namespace {
TrackNeighbours s_waiting;
TrackNeighbours* s_world = &s_waiting;
}  // namespace

TrackNeighbours& TrackWorld() { return *s_world; }
void SetTrackWorld(TrackNeighbours* world) { s_world = world ? world : &s_waiting; }
void ResetTrackSceneSeams() { s_world = &s_waiting; }

}  // namespace seam
