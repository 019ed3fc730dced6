#include "TrackSamples.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include <utime.h>

#include "../AnimationWriter.h"
#include "../LevelObjectWriter.h"
#include "../PackFileWriter.h"
#include "../TempDataFolder.h"
#include "../ZipFixtures.h"
#include "../video/ImageFileWriters.h"
#include "SampleLevelObjects.h"
#include "SampleTrackScene.h"

using strova::core::vector3df;

namespace kestrtest {

namespace {

typedef SampleTrackGeometry::SPiece SPiece;

const uint8_t kSkyTop[4] = {70, 130, 230, 255};
const uint8_t kSkyLow[4] = {170, 200, 235, 255};
// The minimap picture's colours (RGB).
const uint8_t kMapGround[3] = {120, 200, 120}, kMapRoad[3] = {60, 60, 60}, kMapShortcut[3] = {150, 130, 100};
const uint8_t kHill[4] = {40, 110, 40, 255};
const uint8_t kField[4] = {70, 160, 50, 255};
const uint8_t kSun[4] = {255, 240, 180, 255};
const uint8_t kMarker[4] = {230, 40, 40, 255};

// The collision floor's triangles face down as drawn (the collision store reads them
// reversed): the drawn copies turn them over.
SCollisionBuffer turnedOver(SCollisionBuffer b) {
  for (size_t i = 0; i + 2 < b.Indices.size(); i += 3) std::swap(b.Indices[i + 1], b.Indices[i + 2]);
  return b;
}

SCollisionBuffer buffer(const char* material) {
  SCollisionBuffer b;
  b.Material = material;
  return b;
}

// A square pyramid of the given base half-size and height standing at centre.
void hill(SCollisionBuffer& b, const vector3df& centre, float half, float height) {
  const vector3df top = centre + vector3df(0, height, 0);
  const vector3df corners[4] = {centre + vector3df(-half, 0, -half), centre + vector3df(half, 0, -half),
                                centre + vector3df(half, 0, half), centre + vector3df(-half, 0, half)};
  for (int i = 0; i < 4; ++i) addQuad(b, corners[i], corners[(i + 1) % 4], top, top, kHill);
}

// A dome of rings about the origin, from the horizon (a little below it) to the top.
SCollisionBuffer dome(float radius) {
  SCollisionBuffer b = buffer("sky");
  const int segments = 16, rings = 4;
  auto at = [&](int s, int r) {
    const float a = 6.2831855f * static_cast<float>(s) / segments;
    const float e = -0.1f + 1.67f * static_cast<float>(r) / rings;
    return vector3df(radius * std::cos(e) * std::cos(a), radius * std::sin(e), radius * std::cos(e) * std::sin(a));
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      uint8_t colour[4];
      for (int k = 0; k < 4; ++k)
        colour[k] = static_cast<uint8_t>(kSkyLow[k] + (kSkyTop[k] - kSkyLow[k]) * r / (rings - 1));
      addQuad(b, at(s, r), at(s + 1, r), at(s + 1, r + 1), at(s, r + 1), colour);
    }
  return b;
}

}  // namespace

std::vector<int32_t> sampleTrackInfo(int trackId) {
  std::vector<int32_t> info(37, 0);
  info[STF_ID] = trackId;
  info[2] = 0;           // weather: rain kind (no weather files are asked for by this field alone)
  info[3] = 0;           // the sun has a flare
  info[7] = 0x606070;    // ambient
  info[8] = 0xfff0d0;    // diffuse
  info[9] = 0x9fb4c8;    // fog
  info[STF_DEFAULT_STATE] = 1;
  info[11] = -100;
  info[12] = -200;
  info[13] = -100;
  info[14] = 75;         // level of detail in percent
  info[STF_TAKEDOWN_COLOUR] = 0xff8000;
  info[STF_CRASH_COLOUR] = 0xff0000;
  info[STF_ADRENALINE_COLOUR] = 0x00c0ff;
  for (int t = 0; t <= 10; ++t) info[STF_FAR_CLIP_FIRST + t] = 100000;
  info[STF_CHECKPOINT_FIRST] = 30;
  info[STF_CHECKPOINT_FIRST + 1] = 60;
  info[STF_CHECKPOINT_FIRST + 2] = 90;
  info[STF_TRAFFIC_PERIOD] = 4000;
  return info;
}

std::vector<uint8_t> sampleTrackPack(int trackId) {
  PackFileWriter pack;
  pack.add(packInfo(sampleTrackInfo(trackId)));
  pack.add(sampleLevelObjectBytes(SampleTrackGeometry()));
  return pack.bytes();
}

const SGameEffect& sampleSceneEffect() {
  // The vertex colour times the material's "Diffuse Color" (white), which the track's
  // colour-ramp effects tint; "col-tex-comb" is the technique of adrenaline mode.
  static const SGameEffect effect{"fx_col",
                                  {{"plain", "DefaultColor.vsh", "DefaultColorMaterial.fsh", false},
                                   {"fog", "DefaultColor.vsh", "DefaultColorMaterial.fsh", false},
                                   {"lighting", "DefaultColor.vsh", "DefaultColorMaterial.fsh", false},
                                   {"fog_lighting", "DefaultColor.vsh", "DefaultColorMaterial.fsh", false},
                                   {"col-tex-comb", "DefaultColor.vsh", "DefaultColorMaterial.fsh", false}},
                                  {{"Diffuse Color", 7, 6, "diffusecolor"}}};
  return effect;
}

const SGameEffect& sampleScreenEffect() {
  // The sampled texture times the vertex colour, under the same technique names. Effect
  // names are the engine's across every loaded file, so this one is the screens' alone: the
  // object and lens samples name other effects "fx_tex".
  static const SGameEffect effect{"fx_screen",
                                  {{"plain", "DefaultTextured.vsh", "DefaultTextured.fsh", false},
                                   {"fog", "DefaultTextured.vsh", "DefaultTextured.fsh", false},
                                   {"lighting", "DefaultTextured.vsh", "DefaultTextured.fsh", false},
                                   {"fog_lighting", "DefaultTextured.vsh", "DefaultTextured.fsh", false},
                                   {"col-tex-comb", "DefaultTextured.vsh", "DefaultTextured.fsh", false}},
                                  {{"Texture", 11, 2, "texture"}}};
  return effect;
}

std::vector<SPiece> sampleTrackLevelPieces(const SampleTrackGeometry& track) {
  const std::vector<SCollisionBuffer>& floor = track.pieces()[0].Buffers;
  // The road, its ice stretch and the shortcut's gravel.
  SPiece road{"loop_road", "", {turnedOver(floor[0]), turnedOver(floor[1]), turnedOver(track.pieces()[3].Buffers[0])}};
  for (SCollisionBuffer& b : road.Buffers) b.Material = "road";
  SCollisionBuffer field = turnedOver(floor[2]);
  field.Material = "grass";
  // The field lies under the loop and its verges, a little below them.
  addQuad(field, vector3df(-45000, -20, -32000), vector3df(-45000, -20, 32000), vector3df(45000, -20, 32000),
       vector3df(45000, -20, -32000), kField);
  SPiece ground{"field", "", {field}};
  SCollisionBuffer hills = buffer("grass");
  hill(hills, vector3df(0, -20, 36000), 9000, 5000);
  hill(hills, vector3df(-46000, -20, 5000), 7000, 3500);
  SPiece hillsLow{"hills_low", "", {hills}};
  SCollisionBuffer sun = buffer("sun");
  const vector3df s(20000, 40000, 20000);
  addQuad(sun, s + vector3df(-800, 0, 800), s + vector3df(800, 0, 800), s + vector3df(800, 0, -800),
       s + vector3df(-800, 0, -800), kSun);
  SPiece sunCard{"sun_sun", "", {sun}};
  SCollisionBuffer marker = buffer("marker");
  const vector3df m = track.centre()[0] + vector3df(0, 0, -600);
  addQuad(marker, m + vector3df(-40, 0, 0), m + vector3df(40, 0, 0), m + vector3df(40, 250, 0),
       m + vector3df(-40, 250, 0), kMarker);
  SPiece markerNode{"marker_node", "", {marker}};

  std::vector<SPiece> pieces = {road, ground, hillsLow, sunCard, markerNode};
  for (const SSplineLine& line : sampleNavigationLines(track)) {
    SCollisionBuffer points;
    for (const vector3df& p : line.Points) points.Positions.insert(points.Positions.end(), {p.X, p.Y, p.Z});
    pieces.push_back({line.Name, "", {points}});
  }
  // The low-detail copy lies under the road and verges, so that they cover it.
  SPiece low = track.lowDetail();
  for (SCollisionBuffer& b : low.Buffers) {
    b = turnedOver(b);
    for (size_t i = 1; i < b.Positions.size(); i += 3) b.Positions[i] -= 10;
  }
  pieces.push_back(low);
  return pieces;
}

std::vector<unsigned char> sampleTrackLevelBytes(const SampleTrackGeometry& track) {
  SSceneStaging staging;
  staging.Effect = &sampleSceneEffect();
  staging.Light = "sun_light";
  // The sun, after the sun card so that its place is the one the track takes: far beyond
  // the loop's east end and low, so that the race camera looks into it (and its flare) on
  // the long sides of the loop while it drives east.
  staging.Places.push_back({"east_sun", {SampleSunPosition.X, SampleSunPosition.Y, SampleSunPosition.Z}});
  return pieceSceneBytes("sample", sampleTrackLevelPieces(track), staging);
}

std::vector<unsigned char> sampleTrackExtraBytes(const SampleTrackGeometry& track) {
  SCollisionBuffer vane = buffer("marker");
  const vector3df at = track.centre()[0] + vector3df(2800, 0, 0);  // beyond the outer wall
  addQuad(vane, at + vector3df(0, 0, -200), at + vector3df(0, 0, 200), at + vector3df(0, 600, 200),
       at + vector3df(0, 600, -200), kMarker);
  SSceneStaging staging;
  staging.Effect = &sampleSceneEffect();
  return pieceSceneBytes("sampleExtra", {{"dome_skybox", "", {dome(60000)}}, {"windmill", "", {vane}}}, staging);
}

std::vector<unsigned char> sampleNitroLineBytes(const SampleTrackGeometry& track) {
  SCollisionBuffer line = buffer("nitro");
  const std::vector<vector3df>& c = track.centre();
  const uint8_t blue[4] = {40, 120, 255, 255};
  for (size_t i = 0; i + 1 < c.size(); ++i)
    addQuad(line, c[i] + vector3df(-30, 2, 0), c[i] + vector3df(30, 2, 0), c[i + 1] + vector3df(30, 2, 0),
         c[i + 1] + vector3df(-30, 2, 0), blue);
  SSceneStaging staging;
  staging.Effect = &sampleSceneEffect();
  return pieceSceneBytes("sampleNitroLine", {{"nitro_line", "", {line}}}, staging);
}

std::string sampleTextureList() {
  std::string list;
  for (const char* name : {"road.tga", "grass.tga", "sample.anim", "rank_1.tga"}) list += std::string(name) + "\r\n";
  return list;
}

std::vector<unsigned char> garageSceneBytes() {
  SCollisionBuffer floor = buffer("garage");
  const uint8_t grey[4] = {90, 90, 100, 255}, stand[4] = {40, 40, 45, 255};
  // The stand's top is level with the car marks' nodes (the scene's origin), where the menus
  // set a car down on its wheels; the floor lies a step below it.
  const float kStandTop = 0, kFloor = kStandTop - 10;
  addQuad(floor, vector3df(-2000, kFloor, -2000), vector3df(-2000, kFloor, 2000), vector3df(2000, kFloor, 2000),
       vector3df(2000, kFloor, -2000), grey);
  SCollisionBuffer plinth = buffer("garage");
  addQuad(plinth, vector3df(-500, kStandTop, -500), vector3df(-500, kStandTop, 500), vector3df(500, kStandTop, 500),
       vector3df(500, kStandTop, -500), stand);
  SCollisionBuffer lamp = buffer("garage");
  addQuad(lamp, vector3df(-50, 900, -50), vector3df(50, 900, -50), vector3df(50, 900, 50), vector3df(-50, 900, 50), kSun);
  SSceneStaging staging;
  staging.Effect = &sampleSceneEffect();
  staging.Light = "garage_light";
  staging.Camera = "camera02_node";
  const float eye[3] = {0, 300, -900}, target[3] = {0, 90, 0};
  for (int k = 0; k < 3; ++k) {
    staging.CameraPosition[k] = eye[k];
    staging.CameraTarget[k] = target[k];
  }
  std::vector<SampleTrackGeometry::SPiece> pieces = {{"garage_floor", "", {floor}},
                                                     {"stand_node", "", {plinth}},
                                                     {"lamp_node", "", {lamp}}};
  // The Flash screens, upright in planes of constant z that face the camera, each textured
  // by a material of its own: the game gives each screen's node its movie's texture.
  const uint8_t white[4] = {255, 255, 255, 255};
  for (const SGarageScreen& s : GarageScreens()) {
    SCollisionBuffer quadBuffer = buffer(s.Material);
    staging.TexturedMaterials.push_back(s.Material);
    const float front[4][2] = {{s.X0, s.Y0}, {s.X0, s.Y1}, {s.X1, s.Y1}, {s.X1, s.Y0}};
    const float back[4][2] = {{s.X0, s.Y0}, {s.X1, s.Y0}, {s.X1, s.Y1}, {s.X0, s.Y1}};
    const float (&corners)[4][2] = s.FacesPlusZ ? back : front;
    addQuad(quadBuffer, vector3df(corners[0][0], corners[0][1], s.Z), vector3df(corners[1][0], corners[1][1], s.Z),
         vector3df(corners[2][0], corners[2][1], s.Z), vector3df(corners[3][0], corners[3][1], s.Z), white);
    for (const float* corner : corners) {
      float u = 0, v = 0;
      garageScreenFraction(s, corner[0], corner[1], u, v);
      quadBuffer.TexCoords.insert(quadBuffer.TexCoords.end(), {u, v});
    }
    pieces.push_back({s.Name, "", {quadBuffer}});
  }
  staging.TexturedEffect = &sampleScreenEffect();
  staging.TexturedImage = GarageScreenOff().File;
  // Where the menus place cars: small floor marks.
  struct Mark {
    const char* name;
    float x, z;
  } marks[] = {{"Car_PositionGarage01_node", 0, 0}, {"Car_PositionOptions_node", 700, 400}, {"CarGrid_node", -700, 400}};
  for (const Mark& m : marks) {
    SCollisionBuffer mark = buffer("garage");
    const float y = kFloor + 1;
    addQuad(mark, vector3df(m.x - 5, y, m.z - 5), vector3df(m.x - 5, y, m.z + 5), vector3df(m.x + 5, y, m.z + 5),
         vector3df(m.x + 5, y, m.z - 5), grey);
    pieces.push_back({m.name, "", {mark}});
  }
  staging.UpNode = "Camera02_UpNode";
  staging.UpPosition[0] = staging.UpPosition[2] = 0;
  staging.UpPosition[1] = 1000;
  // The camera's clips: one position key of the camera node at each end of every clip.
  AnimationDataBlock block;
  std::vector<int32_t> times;
  std::vector<float> camera, aim;
  for (const SGarageCameraClip& clip : GarageCameraClips()) {
    times.insert(times.end(), {clip.Start, clip.End});
    for (const float* at : {clip.From, clip.To}) camera.insert(camera.end(), at, at + 3);
    for (const float* at : {clip.AimFrom, clip.AimTo}) aim.insert(aim.end(), at, at + 3);
  }
  const int keys = block.addS32(times), cameraKeys = block.addFloats(camera), aimKeys = block.addFloats(aim);
  const uint32_t msKeys = 4;
  const int32_t position = 1;
  AnimationAssetWriter animation;
  animation.addAnimation(AnimationSpec("camera02_move", "camera02_node", position).sampler(msKeys, keys, cameraKeys));
  animation.addAnimation(
      AnimationSpec("camera02_aim", "camera02_node_target", position).sampler(msKeys, keys, aimKeys));
  for (const SGarageCameraClip& clip : GarageCameraClips()) animation.addClip(clip.Name, clip.Start, clip.End);
  const SGarageCameraClip& first = GarageCameraClips().front();
  animation.setDefaultClip(first.Name, first.Start, first.End);
  animation.addSegment(0, times.back() + 1, block.build(), false);
  return pieceSceneBytes("Garage", pieces, staging, animation);
}

const std::vector<SGarageScreen>& GarageScreens() {
  static const std::vector<SGarageScreen> screens = {
      {"MenuFlash_Screen_node03", "screen_monitor", -300, -60, 200, 440, 300, 1, true},
      {"MenuOfficeDesk_Screen_node", "screen_desk", 650, 950, 220, 370, 300, 3, false},
      {"MenuFlashScreenTable_node", "screen_table", 750, 950, 20, 140, -300, 3, false}};
  return screens;
}

const SGarageScreenOff& GarageScreenOff() {
  static const SGarageScreenOff off = {"garage_screen_off.tga", 20, 22, 30};
  return off;
}

void garageScreenFraction(const SGarageScreen& s, float x, float y, float& u, float& v) {
  // The corners the game measures across: (X0, Y0) and (X1, Y1), then (X0, Y1), the first of
  // the two farthest from the line through them. u runs down from the top edge, v across
  // from the left edge.
  u = (s.Y1 - y) / (s.Y1 - s.Y0);
  v = (x - s.X0) / (s.X1 - s.X0);
  if (s.Flags & 1) std::swap(u, v);
  if (s.Flags & 2) u = 1 - u;
  if (s.Flags & 4) v = 1 - v;
}

const std::vector<SGarageCameraClip>& GarageCameraClips() {
  static const std::vector<SGarageCameraClip> clips = [] {
    // The desk's pose looks square on at the desk screen from 320 in front of it, a little
    // to the screen's left of its middle (world +x is the screen's left); the options' pose
    // looks square on at the middle of the table screen from 260 in front of it.
    // The main menu's pose looks down at the middle of the monitor's front from 500 before it
    // and 240 above.
    const float p1[3] = {0, 300, -900}, p2[3] = {-180, 560, 800}, p3[3] = {840, 295, -20}, p4[3] = {500, 260, -600};
    const float p6[3] = {850, 80, -560};
    const float car[3] = {0, 90, 0}, monitor[3] = {-180, 320, 300}, desk[3] = {840, 295, 300},
                table[3] = {850, 80, -300};
    const float* poses[7] = {nullptr, p1, p2, p3, p4, nullptr, p6};
    const float* aims[7] = {nullptr, car, monitor, desk, car, nullptr, table};
    struct Row {
      const char* name;
      int from, to;
    } rows[] = {{"camera02_idle01", 1, 1}, {"camera02_idle02", 2, 2}, {"camera02_idle03", 3, 3},
                {"camera02_idle04", 4, 4}, {"camera02_anim01", 1, 2}, {"camera02_anim02", 2, 3},
                {"camera02_anim03", 3, 4}, {"camera02_anim05", 3, 2}, {"camera02_idle08", 6, 6},
                {"camera02_anim16", 2, 6}, {"camera02_anim17", 6, 2}};
    std::vector<SGarageCameraClip> out;
    int32_t start = 0;
    for (const Row& r : rows) {
      SGarageCameraClip clip{r.name, start, start + 1000, {}, {}, {}, {}};
      for (int k = 0; k < 3; ++k) {
        clip.From[k] = poses[r.from][k], clip.To[k] = poses[r.to][k];
        clip.AimFrom[k] = aims[r.from][k], clip.AimTo[k] = aims[r.to][k];
      }
      out.push_back(clip);
      start += 2000;
    }
    return out;
  }();
  return clips;
}

namespace {

ByteVector solidImage(uint16_t width, uint16_t height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  STgaSpec spec;
  spec.Width = width;
  spec.Height = height;
  for (int i = 0; i < width * height; ++i) spec.Pixels.insert(spec.Pixels.end(), {b, g, r, a});
  return writeTga(spec);
}

// A round icon of the colour on a clear ground.
ByteVector icon(uint8_t r, uint8_t g, uint8_t b) {
  STgaSpec spec;
  spec.Width = spec.Height = 16;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const float dx = x - 7.5f, dy = y - 7.5f;
      const uint8_t a = dx * dx + dy * dy <= 49 ? 255 : 0;
      spec.Pixels.insert(spec.Pixels.end(), {b, g, r, a});
    }
  return writeTga(spec);
}

// The horizontal distance from (x, z) to the polyline through points (closed: back to the
// first).
float distanceToPolyline(const std::vector<vector3df>& points, bool closed, float x, float z) {
  float best = 1e30f;
  for (size_t i = 0; i + (closed ? 0 : 1) < points.size(); ++i) {
    const vector3df& a = points[i];
    const vector3df& b = points[(i + 1) % points.size()];
    const float abx = b.X - a.X, abz = b.Z - a.Z, apx = x - a.X, apz = z - a.Z;
    float t = (apx * abx + apz * abz) / (abx * abx + abz * abz);
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    best = std::fmin(best, std::hypot(apx - t * abx, apz - t * abz));
  }
  return best;
}

// The map: the loop and its verges drawn dark and the shortcut lighter on a green ground,
// seen from above, at the scale and centre of the minimap table's row for track 1: the
// picture spans 310000 world units and its centre is the world's origin, texel column
// growing with x and row (top row first) with z, as the map position's texture point runs.
ByteVector minimapImage(const SampleTrackGeometry& track) {
  const int size = 256;
  const float across = 310000;
  // A texel is drawn as road when any of it may lie on the road or its verges: its centre
  // within their half width plus half the texel's diagonal.
  const float road = track.width() / 2 + 400 + 0.7072f * across / size;
  STgaSpec spec;
  spec.Width = spec.Height = size;
  spec.Pixels.assign(static_cast<size_t>(size) * size * 4, 0);
  for (int row = 0; row < size; ++row)
    for (int column = 0; column < size; ++column) {
      const float x = (column + 0.5f) / size * across - across / 2, z = (row + 0.5f) / size * across - across / 2;
      uint8_t* p = &spec.Pixels[4 * (static_cast<size_t>(row) * size + column)];
      const uint8_t* colour = kMapGround;
      if (distanceToPolyline(track.centre(), true, x, z) <= road)
        colour = kMapRoad;
      else if (distanceToPolyline(track.shortcut(), false, x, z) <= road)
        colour = kMapShortcut;
      p[0] = colour[2];
      p[1] = colour[1];
      p[2] = colour[0];
      p[3] = 255;
    }
  return writeTga(spec);
}

// The minimap's round mask: opaque inside the circle.
ByteVector minimapMask() {
  STgaSpec spec;
  spec.Width = spec.Height = 64;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = x - 31.5f, dy = y - 31.5f;
      const uint8_t v = dx * dx + dy * dy <= 31.0f * 31.0f ? 255 : 0;
      spec.Pixels.insert(spec.Pixels.end(), {v, v, v, v});
    }
  return writeTga(spec);
}

const char* const kMinimapNames[12] = {"bahamas", "neworleans", "innsbruck", "havana",   "losangeles", "capetown",
                                       "iceland", "moscow",     "tokyo",     "shanghai", "monaco",     "newyork"};

}  // namespace

std::vector<SSampleTrackFile> sampleTrackSideFiles(int trackId) {
  const SampleTrackGeometry track;
  std::vector<SSampleTrackFile> files = {{"road.tga", solidImage(8, 8, 118, 118, 124, 255)},
                                         {"grass.tga", solidImage(8, 8, 70, 160, 50, 255)},
                                         {"minimapmask.tga", minimapMask()},
                                         {"minimapcar0.tga", icon(255, 220, 0)},
                                         {"minimapcar1.tga", icon(230, 40, 40)},
                                         {"shadow2.tga", solidImage(8, 8, 0, 0, 0, 160)}};
  for (int i = 1; i <= 6; ++i)
    files.push_back({"rank_" + std::to_string(i) + ".tga",
                     solidImage(8, 8, static_cast<uint8_t>(40 * i), 200, static_cast<uint8_t>(255 - 40 * i), 255)});
  if (trackId >= 1 && trackId <= 12) {
    char name[64];
    std::snprintf(name, sizeof(name), "minimap%02d_%s.tga", trackId, kMinimapNames[trackId - 1]);
    files.push_back({name, minimapImage(track)});
  }
  return files;
}

std::vector<unsigned char> garageScreenOffImage() {
  const SGarageScreenOff& off = GarageScreenOff();
  return solidImage(8, 8, off.R, off.G, off.B, 255);
}

bool writeSampleTrack(const std::string& folder, const std::string& stem, int trackId) {
  const SampleTrackGeometry track;
  writeWholeFile(folder + stem + ".track", sampleTrackPack(trackId));
  writeWholeFile(folder + "little_endian_not_quantized.bdae", sampleTrackLevelBytes(track));
  const std::string list = sampleTextureList();
  writeWholeFile(folder + "dependancies.txt", std::vector<unsigned char>(list.begin(), list.end()));
  // The zip stores each entry's modification time: a fixed one keeps the archive the same
  // bytes from one writing to the next.
  const utimbuf fixed = {946728000, 946728000};  // 2000-01-01 12:00 UTC
  for (const char* entry : {"little_endian_not_quantized.bdae", "dependancies.txt"})
    if (utime((folder + entry).c_str(), &fixed) != 0) return false;
  const bool zipped =
      !runZipTool(folder, stem + ".bdae", "", {"little_endian_not_quantized.bdae", "dependancies.txt"}).empty();
  std::remove((folder + "little_endian_not_quantized.bdae").c_str());
  std::remove((folder + "dependancies.txt").c_str());
  if (!zipped) return false;
  writeWholeFile(folder + stem + "Col.bdae", sampleCollisionSceneBytes(track));
  writeWholeFile(folder + stem + "NitroLine.bdae", sampleNitroLineBytes(track));
  writeWholeFile(folder + stem + "Extra.bdae", sampleTrackExtraBytes(track));
  writeWholeFile(folder + "Garage.bdae", garageSceneBytes());
  writeWholeFile(folder + GarageScreenOff().File, garageScreenOffImage());
  for (const SSampleTrackFile& file : sampleTrackSideFiles(trackId)) writeWholeFile(folder + file.Name, file.Bytes);
  CustomEffectsWriter shadow;
  shadow.add(SGameEffect{"ShadowNeon-fx",
                         {{"shadowneon", "DefaultTextured.vsh", "DefaultTextured.fsh", true}},
                         {{"DiffSampler", 11, 2, "texture"}}});
  return shadow.write(folder, "ShadowNeon.bdae");
}

}  // namespace kestrtest
