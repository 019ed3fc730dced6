#include "game/render/RenderSeams.h"

namespace seam {

namespace {
TrailManagers* s_trails = nullptr;
FrameOverlays* s_overlays = nullptr;
Showcase* s_showcase = nullptr;
}  // namespace

TrailManagers& Trails() {
  static TrailManagers neutral;
  return s_trails ? *s_trails : neutral;
}
FrameOverlays& Overlays() {
  static FrameOverlays neutral;
  return s_overlays ? *s_overlays : neutral;
}
Showcase& ShowcaseCar() {
  static Showcase neutral;
  return s_showcase ? *s_showcase : neutral;
}
void SetTrails(TrailManagers* seam) { s_trails = seam; }
void SetOverlays(FrameOverlays* seam) { s_overlays = seam; }
void SetShowcase(Showcase* seam) { s_showcase = seam; }
void ResetRenderSeams() {
  s_trails = nullptr;
  s_overlays = nullptr;
  s_showcase = nullptr;
}

}  // namespace seam
