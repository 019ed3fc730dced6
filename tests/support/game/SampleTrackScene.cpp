/*
 * Turns named pieces of collision buffers into the bytes of a binary scene file. The functions
 * that return bytes all end in writeSceneInto, which first gathers the materials, then gives each
 * piece a top-level node, a geometry and a mesh node that ties the two together by url and
 * material index. Navigation lines take the same path as pieces whose one buffer holds nothing but
 * positions. The list of top-level nodes is sized once, and its slots are handed out by arithmetic
 * in the order pieces, light, camera and target, places, further cameras. The count and the
 * functions that fill the slots must therefore change together.
 */
#include "SampleTrackScene.h"

#include <algorithm>
#include <map>

#include "../AnimationWriter.h"
#include "../AssetSceneWriter.h"
#include "../GameEffectsWriter.h"

using strova::core::vector3df;

namespace kestrtest {

namespace {

typedef BdaeWriter::Ref Ref;

// kStride is the sum of the vertex attributes: 12 bytes of position, 8 of texture coordinates and
// 4 of colour. The offsets 0, 12 and 20 in writeGeometry depend on it.
const uint32_t kAssetFloat = 6, kAssetUByte = 1, kAssetSampler2D = 11, kGeometryInstance = 3, kStride = 24;

// One mesh of the scene: its buffers (a group each) and the materials they name.
struct SMeshPlan {
  // Written as the geometry's id and, with a "#" before it, as the url of the mesh node's
  // instance, so it must be unique within a scene.
  std::string Id;
  // Group g of the geometry and instance material g are paired by this order alone.
  std::vector<SCollisionBuffer> Buffers;
};

// Fills a node with id as both of its strings and a transform that changes nothing: position 0,
// rotation 0 0 0 1, scale 1. An empty property leaves the node without a property record.
void node(BdaeWriter& w, Ref n, const std::string& id, const std::string& property) {
  w.string(n, 0x00, id.c_str());
  w.string(n, 0x04, id.c_str());
  const float trs[] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
  for (int i = 0; i < 10; ++i) w.f32(n, 0x0c + 4 * i, trs[i]);
  w.u32(n, 0x34, 1);
  if (property.empty()) return;
  Ref properties = w.addRecord(8);
  w.string(properties, 0x00, property.c_str());
  w.pointer(n, 0x48, properties);
}

// Vertices (position float3, texcoord float2, colour ubyte4) of all buffers back to back,
// one group per buffer with its indices moved to the shared vertex numbers.
void writeGeometry(BdaeWriter& w, Ref geometry, const SMeshPlan& plan) {
  w.string(geometry, 0x00, plan.Id.c_str());
  Ref mesh = w.addRecord(0x2c);
  w.pointer(geometry, 0x0c, mesh);
  uint32_t vertexCount = 0;
  // The box starts inside out, so the first vertex sets both ends of each axis. A piece without
  // vertices keeps these starting values.
  float box[6] = {1e30f, 1e30f, 1e30f, -1e30f, -1e30f, -1e30f};
  for (const SCollisionBuffer& b : plan.Buffers) {
    vertexCount += static_cast<uint32_t>(b.Positions.size() / 3);
    // A trailing part of a triple is left out here, as it is by the division by 3 in the vertex
    // count.
    for (size_t i = 0; i + 2 < b.Positions.size(); i += 3)
      for (int k = 0; k < 3; ++k) {
        box[k] = std::min(box[k], b.Positions[i + k]);
        box[3 + k] = std::max(box[3 + k], b.Positions[i + k]);
      }
  }
  w.u32(mesh, 0x00, 1);
  w.u32(mesh, 0x04, vertexCount);
  for (int i = 0; i < 6; ++i) w.f32(mesh, 0x14 + 4 * i, box[i]);
  Ref shared = w.addRecord(0x2c);
  w.pointer(mesh, 0x08, shared);
  w.u32(shared, 0x00, kStride);
  Ref offsets = w.addRecord(12), types = w.addRecord(12), counts = w.addRecord(12);
  const uint32_t o[3] = {0, 12, 20}, t[3] = {kAssetFloat, kAssetFloat, kAssetUByte}, c[3] = {3, 2, 4};
  for (uint32_t i = 0; i < 3; ++i) {
    w.u32(offsets, 4 * i, o[i]);
    w.u32(types, 4 * i, t[i]);
    w.u32(counts, 4 * i, c[i]);
  }
  w.pointer(shared, 0x08, offsets);
  w.pointer(shared, 0x10, types);
  w.pointer(shared, 0x18, counts);
  // At least one vertex is reserved, so that the pointer to the vertices has a record to name even
  // for an empty piece.
  Ref vertices = w.addRecord(kStride * std::max(vertexCount, 1u));
  Ref groups = w.addList(mesh, 0x0c, static_cast<uint32_t>(plan.Buffers.size()), 56);
  // The number of the current buffer's first vertex in the shared vertex record. It moves on by
  // each buffer's vertex count.
  uint32_t first = 0;
  for (size_t g = 0; g < plan.Buffers.size(); ++g) {
    const SCollisionBuffer& b = plan.Buffers[g];
    const uint32_t count = static_cast<uint32_t>(b.Positions.size() / 3);
    for (uint32_t v = 0; v < count; ++v) {
      const Ref at = vertices.at(kStride * (first + v));
      for (int k = 0; k < 3; ++k) w.f32(at, 4 * k, b.Positions[3 * v + k]);
      // A vertex takes texture coordinates only if the buffer holds both of its values: vertex 3
      // needs at least 8 floats.
      if (b.TexCoords.size() >= 2 * (v + 1))
        for (int k = 0; k < 2; ++k) w.f32(at, 12 + 4 * k, b.TexCoords[2 * v + k]);
      // A buffer without colours, such as a spline's, comes out opaque white.
      for (int k = 0; k < 4; ++k) w.u8(at, 20 + k, b.Colours.size() >= 4 * (v + 1) ? b.Colours[4 * v + k] : 255);
    }
    const Ref group = groups.at(56 * static_cast<uint32_t>(g));
    const uint8_t sources[18] = {0, 0xff, 2, 0xff, 1, 0xff, 0xff, 0xff, 0xff,
                                 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    for (int i = 0; i < 18; ++i) w.u8(group, 0x0c + i, sources[i]);
    w.u32(group, 0x20, first);
    // The last vertex is inclusive: buffers of 4 and 6 vertices give the ranges 0 to 3 and 4 to 9.
    // An empty buffer names first twice, since subtracting 1 from a count of 0 would wrap round at
    // the start of the record.
    w.u32(group, 0x24, first + (count ? count - 1 : 0));
    // A buffer without indices gets 0, 1, 2 and so on, which keeps a spline's points in driving
    // order.
    std::vector<uint16_t> indices = b.Indices;
    if (indices.empty())
      for (uint32_t v = 0; v < count; ++v) indices.push_back(static_cast<uint16_t>(v));
    w.u32(group, 0x28, static_cast<uint32_t>(indices.size()));
    // Room for two indices at least, so the record is never empty.
    Ref list = w.addRecord(2 * std::max<uint32_t>(static_cast<uint32_t>(indices.size()), 2));
    // After a buffer of 4 vertices, index 2 of the next one becomes 6. The sum is stored in 16
    // bits, so all buffers of one piece together may have at most 65536 vertices.
    for (size_t i = 0; i < indices.size(); ++i)
      w.u16(list, 2 * static_cast<uint32_t>(i), static_cast<uint16_t>(indices[i] + first));
    w.pointer(group, 0x2c, list);
    first += count;
  }
  w.pointer(shared, 0x24, vertices);
}

// The geometry instance of a mesh node: one instance material per group, by material index.
void writeInstance(BdaeWriter& w, Ref n, const SMeshPlan& plan, const std::map<std::string, int32_t>& materials) {
  Ref entry = w.addList(n, 0x40, 1, 8);
  w.u32(entry, 0, kGeometryInstance);
  Ref instance = w.addRecord(0x1c);
  w.string(instance, 0x04, ("#" + plan.Id).c_str());
  w.s32(instance, 0x14, 3);
  Ref list = w.addList(instance, 0x0c, static_cast<uint32_t>(plan.Buffers.size()), bdae::InstanceMaterialSize);
  for (size_t g = 0; g < plan.Buffers.size(); ++g) {
    // The name for a buffer without a material must be the one writeSceneInto uses when it gathers
    // the materials, because at() throws for a name that is not in the map.
    const char* name = plan.Buffers[g].Material ? plan.Buffers[g].Material : "velmora";
    const Ref im = list.at(bdae::InstanceMaterialSize * static_cast<uint32_t>(g));
    w.s32(im, 0x08, materials.at(name));
    Ref inputs = w.addList(im, 0x24, 1, 12);
    w.string(inputs, 0x00, "Default");
    Ref passes = w.addList(inputs, 0x04, 1, 12);
    const uint8_t pairs[] = {0, 0, 1, 1, 18, 18};
    Ref bytes = w.addRecord(sizeof(pairs));
    for (uint32_t i = 0; i < sizeof(pairs); ++i) w.u8(bytes, i, pairs[i]);
    // The number of pairs, half the bytes in the table above, so the two change together.
    w.u32(passes, 0x04, 3);
    w.pointer(passes, 0x08, bytes);
  }
  w.pointer(entry, 4, instance);
}

// A top-level node at a place without a rotation, holding one instance of kind to url.
void placedNode(BdaeWriter& w, Ref n, const std::string& id, const float at[3], uint32_t kind, const char* url) {
  node(w, n, id, "");
  // Overwrites the zero position that node() has just written; rotation and scale stay as they
  // were.
  for (int k = 0; k < 3; ++k) w.f32(n, 0x0c + 4 * k, at[k]);
  // Without a url the node is an empty marker, as camera targets and places are, and kind is not
  // used.
  if (!url) return;
  Ref entry = w.addList(n, 0x40, 1, 8);
  w.u32(entry, 0, kind);
  Ref target = w.addRecord(0x1c);
  w.string(target, 0x04, url);
  w.pointer(entry, 4, target);
}

// The light and camera nodes after the pieces' nodes, from the first free top-level slot;
// returns the camera list (Camera's record first, room for the further cameras after it).
Ref writeStaging(BdaeWriter& w, Ref root, Ref top, uint32_t slot, const SSceneStaging& s) {
  // The slots used here, one for a light and two for a camera with its target, must match what
  // writeSceneInto counts in extra.
  if (!s.Light.empty()) {
    Ref light = w.addList(root, 0x44, 1, bdae::LightSize);
    w.string(light, 0x00, "sun");
    w.u32(light, 0x08, 3);
    for (int c = 0; c < 4; ++c) w.u8(light, 0x0c + c, 255);
    w.f32(light, 0x10, 1.0f);
    placedNode(w, top.at(bdae::NodeSize * slot++), s.Light, s.LightPosition, 4, "#sun");
  }
  // Camera and the further cameras share one list, so it is sized for both here, and writeCameras
  // fills the rest later.
  const uint32_t cameraCount = (s.Camera.empty() ? 0 : 1) + static_cast<uint32_t>(s.Cameras.size());
  const Ref cameras = cameraCount ? w.addList(root, 0x3c, cameraCount, bdae::CameraSize) : BdaeWriter::null();
  if (!s.Camera.empty()) {
    const std::string target = s.Camera + "_target";
    Ref camera = cameras;
    w.string(camera, 0x00, "cam");
    w.f32(camera, 0x08, s.CameraFov);
    w.f32(camera, 0x0c, s.CameraAspect);
    w.f32(camera, 0x10, s.CameraNear);
    w.f32(camera, 0x14, s.CameraFar);
    w.string(camera, 0x18, ("#" + target).c_str());
    const Ref cameraNode = top.at(bdae::NodeSize * slot++);
    placedNode(w, cameraNode, s.Camera, s.CameraPosition, 1, "#cam");
    placedNode(w, top.at(bdae::NodeSize * slot), target, s.CameraTarget, 0, nullptr);
    // The up node hangs below the camera node, so it takes no top-level slot and its position is
    // relative to the camera. Without a Camera it is not written.
    if (!s.UpNode.empty()) placedNode(w, w.addList(cameraNode, 0x38, 1, bdae::NodeSize), s.UpNode, s.UpPosition, 0, nullptr);
  }
  return cameras;
}

// The further cameras, from the top-level slot after the places.
void writeCameras(BdaeWriter& w, Ref cameras, Ref top, uint32_t slot, const SSceneStaging& s) {
  // Record 0 belongs to Camera when there is one, so the further cameras start after it.
  const uint32_t first = s.Camera.empty() ? 0 : 1;
  for (size_t i = 0; i < s.Cameras.size(); ++i) {
    const SSceneStaging::SCameraPlace& c = s.Cameras[i];
    const std::string id = "cam_" + c.Name, target = c.Name + "_target";
    Ref camera = cameras.at(bdae::CameraSize * (first + static_cast<uint32_t>(i)));
    w.string(camera, 0x00, id.c_str());
    // The further cameras have no lens values of their own and take those of the staging.
    w.f32(camera, 0x08, s.CameraFov);
    w.f32(camera, 0x0c, s.CameraAspect);
    w.f32(camera, 0x10, s.CameraNear);
    w.f32(camera, 0x14, s.CameraFar);
    w.string(camera, 0x18, ("#" + target).c_str());
    // Each camera takes two slots, its node and then its target: camera i stands at slot + 2i and
    // slot + 2i + 1, counted from the slot passed in.
    placedNode(w, top.at(bdae::NodeSize * slot++), c.Name, c.Position, 1, ("#" + id).c_str());
    placedNode(w, top.at(bdae::NodeSize * slot++), target, c.Target, 0, nullptr);
  }
}

// A top-level node holding one mesh node per entry of pieces; visual scene "vs" named
// sceneName.
void writeSceneInto(BdaeWriter& w, const std::string& sceneName, const std::vector<SampleTrackGeometry::SPiece>& pieces,
                    const SSceneStaging& staging) {
  Ref root = w.root();
  w.u32(root, 0x0c, 1);  // y up
  Ref sceneInstance = w.addList(root, 0xb4, 1, 8);
  w.u32(sceneInstance, 0, 6);
  Ref url = w.addRecord(8);
  // The scene instance finds the visual scene by id, so this url and the "vs" below belong
  // together.
  w.string(url, 0x04, "#vs");
  w.pointer(sceneInstance, 4, url);
  Ref scene = w.addList(root, 0x94, 1, bdae::VisualSceneSize);
  w.string(scene, 0x00, "vs");
  w.string(scene, 0x04, sceneName.c_str());

  // The map gives a name its index and order gives the names by index; both describe the material
  // list written below.
  std::map<std::string, int32_t> materials;
  std::vector<std::string> order;
  for (const SampleTrackGeometry::SPiece& piece : pieces)
    for (const SCollisionBuffer& b : piece.Buffers) {
      const std::string name = b.Material ? b.Material : "velmora";
      // Only a name's first appearance adds a material: buffers of "velmora", "ice" and "velmora"
      // give the indices 0, 1 and 0.
      if (materials.emplace(name, static_cast<int32_t>(order.size())).second) order.push_back(name);
    }
  // The scene's own effect is entry 0 and the textured one entry 1. The materials below store
  // these positions as well as the effects' names.
  Ref effects = w.addList(root, 0x54, staging.TexturedEffect ? 2 : 1, bdae::EffectSize);
  if (staging.Effect)
    writeGameEffect(w, effects, *staging.Effect);
  else
    writeColourEffect(w, effects, "fx_col");
  if (staging.TexturedEffect) writeGameEffect(w, effects.at(bdae::EffectSize), *staging.TexturedEffect);
  const bool imaged = staging.TexturedEffect && !staging.TexturedImage.empty();
  if (imaged) {
    Ref images = w.addList(root, 0x4c, 1, bdae::ImageSize);
    w.string(images, 0x00, "img_textured");
    w.string(images, 0x08, staging.TexturedImage.c_str());
  }
  // The list keeps one entry even when no piece has a buffer.
  Ref materialList = w.addList(root, 0x5c, static_cast<uint32_t>(std::max<size_t>(order.size(), 1)), bdae::MaterialSize);
  for (size_t i = 0; i < order.size(); ++i) {
    const Ref m = materialList.at(bdae::MaterialSize * static_cast<uint32_t>(i));
    // The choice goes by material name, so it holds for every buffer of that name in the scene.
    const bool textured = staging.TexturedEffect && std::find(staging.TexturedMaterials.begin(),
                                                              staging.TexturedMaterials.end(),
                                                              order[i]) != staging.TexturedMaterials.end();
    w.string(m, 0x00, order[i].c_str());
    w.string(m, 0x0c, textured ? ("#" + staging.TexturedEffect->Name).c_str() : "#fx_col");
    w.s32(m, 0x18, textured ? 1 : 0);  // the effect's index in the file
    if (textured && imaged) {
      // The material's "Texture" names image 0 of the file.
      Ref param = w.addList(m, 0x10, 1, bdae::ParamSize);
      w.string(param, 0x00, "Texture");
      w.u32(param, 0x08, kAssetSampler2D);
      // The value is reached in two steps: the parameter points to values, whose entry points to
      // the record with the image index.
      Ref values = w.addRecord(4), image = w.addRecord(4);
      w.s32(image, 0, 0);
      w.pointer(values, 0, image);
      w.pointer(param, 0x14, values);
    }
  }

  // With 9 pieces, a light and a camera, and neither places nor further cameras, the list has 12
  // nodes: the light at slot 9, the camera at 10 and its target at 11.
  const uint32_t extra = (staging.Light.empty() ? 0 : 1) + (staging.Camera.empty() ? 0 : 2);
  const uint32_t places = static_cast<uint32_t>(staging.Places.size());
  const uint32_t cameraNodes = 2 * static_cast<uint32_t>(staging.Cameras.size());
  Ref top =
      w.addList(scene, 0x08, static_cast<uint32_t>(pieces.size()) + extra + places + cameraNodes, bdae::NodeSize);
  // Geometry i belongs to piece i, which is also top-level node i.
  Ref geometries = w.addList(root, 0x64, static_cast<uint32_t>(pieces.size()), bdae::GeometrySize);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const SampleTrackGeometry::SPiece& piece = pieces[i];
    const Ref n = top.at(bdae::NodeSize * static_cast<uint32_t>(i));
    node(w, n, piece.Name, piece.Property);
    // "Collision_Wall" gives the geometry "Collision_Wall_geo" and the mesh node
    // "Collision_Wall_mesh", so two pieces of one name would share their ids.
    const SMeshPlan plan = {piece.Name + "_geo", piece.Buffers};
    writeGeometry(w, geometries.at(bdae::GeometrySize * static_cast<uint32_t>(i)), plan);
    Ref meshNode = w.addList(n, 0x38, 1, bdae::NodeSize);
    node(w, meshNode, piece.Name + "_mesh", "");
    writeInstance(w, meshNode, plan, materials);
  }
  const Ref cameras = writeStaging(w, root, top, static_cast<uint32_t>(pieces.size()), staging);
  for (uint32_t i = 0; i < places; ++i)
    placedNode(w, top.at(bdae::NodeSize * (static_cast<uint32_t>(pieces.size()) + extra + i)), staging.Places[i].Name,
               staging.Places[i].Position, 0, nullptr);
  writeCameras(w, cameras, top, static_cast<uint32_t>(pieces.size()) + extra + places, staging);
}

// The default staging has no effects and no names, so such a scene gets the plain colour effect
// and no nodes besides the pieces.
std::vector<unsigned char> writeScene(const std::string& sceneName, const std::vector<SampleTrackGeometry::SPiece>& pieces,
                                      const SSceneStaging& staging = SSceneStaging()) {
  BdaeWriter w;
  w.setVersion("0,0,0,779");
  writeSceneInto(w, sceneName, pieces, staging);
  return w.build();
}

}  // namespace

std::vector<SSplineLine> sampleNavigationLines(const SampleTrackGeometry& track) {
  const std::vector<vector3df>& c = track.centre();
  const size_t n = c.size();
  // The level driving direction at point i, taken from the point before to the point after, so
  // that it halves the bend at a corner. Adding n - 1 instead of subtracting 1 keeps the unsigned
  // index from wrapping at point 0.
  auto along = [&](size_t i) {
    vector3df d = c[(i + 1) % n] - c[(i + n - 1) % n];
    d.Y = 0;
    return d.normalize();
  };
  auto right = [&](size_t i) {
    const vector3df d = along(i);
    // A quarter turn of the driving direction: driving towards +z gives +x, driving towards +x
    // gives -z.
    return vector3df(d.Z, 0, -d.X);
  };
  std::vector<SSplineLine> lines;
  lines.push_back({"CENTER_ROUTE", c});
  SSplineLine camera{"camera_customspline", {}};
  for (const vector3df& p : c) camera.Points.push_back(p + vector3df(0, 300, 0));
  lines.push_back(camera);
  // Six grid places behind the start line, two abreast 360 units apart and the rows 600
  // apart, so that no two cars (none is 500 units long) touch; the front row stands 300
  // behind the line, its noses clear of the gate. A start line runs 200 units up to its
  // place: the start scene drives the cars along it, and the race starts from its end.
  for (int slot = 0; slot < 6; ++slot) {
    // The whole-number division puts two slots in a row: slots 0 and 1 stand 300 back, 2 and 3
    // stand 900 back, 4 and 5 stand 1500 back. Even slots are on the left, odd ones on the right.
    const float back = 300.0f + 600.0f * static_cast<float>(slot / 2);
    const float side = slot % 2 ? 180.0f : -180.0f;
    // The grid runs straight back from point 0 in that point's direction and does not follow the
    // loop, so it relies on the road being straight there for some 1700 units.
    const vector3df place = c[0] - along(0) * back + right(0) * side;
    lines.push_back({"start" + std::to_string(slot) + "_customspline", {place - along(0) * 200, place}});
  }
  SSplineLine traffic{"traffic_a", {}};
  for (size_t i = 0; i < n; ++i) traffic.Points.push_back(c[i] + right(i) * 200);
  // One more point close before the first, so that the line reads as a loop (its ends
  // within 10 m) and its cars drive round without despawning.
  traffic.Points.push_back(traffic.Points.back() + (traffic.Points.front() - traffic.Points.back()) * 0.9f);
  // The added point leaves a tenth of the closing gap open. To stay within 10 m, which is 920
  // units, the loop's last and first traffic points may be at most 9200 units apart.
  lines.push_back(traffic);
  lines.push_back({"short_customspline", track.shortcut()});
  return lines;
}

std::vector<unsigned char> sampleCollisionSceneBytes(const SampleTrackGeometry& track) {
  return writeScene("sampleCol", track.pieces());
}

namespace {

// Each line becomes one buffer of positions without indices or colours; writeGeometry supplies the
// running indices and the white.
std::vector<SampleTrackGeometry::SPiece> splinePieces(const std::vector<SSplineLine>& lines) {
  std::vector<SampleTrackGeometry::SPiece> pieces;
  for (const SSplineLine& line : lines) {
    SCollisionBuffer points;
    for (const vector3df& p : line.Points) points.Positions.insert(points.Positions.end(), {p.X, p.Y, p.Z});
    pieces.push_back({line.Name, "", {points}});
  }
  return pieces;
}

}  // namespace

std::vector<unsigned char> splineSceneBytes(const std::string& sceneName, const std::vector<SSplineLine>& lines) {
  return writeScene(sceneName, splinePieces(lines));
}

std::vector<unsigned char> pieceSceneBytes(const std::string& sceneName,
                                           const std::vector<SampleTrackGeometry::SPiece>& pieces) {
  return writeScene(sceneName, pieces);
}

// The effects that staging points to are read while the scene is written, so they must live until
// this returns.
std::vector<unsigned char> pieceSceneBytes(const std::string& sceneName,
                                           const std::vector<SampleTrackGeometry::SPiece>& pieces,
                                           const SSceneStaging& staging) {
  return writeScene(sceneName, pieces, staging);
}

std::vector<unsigned char> pieceSceneBytes(const std::string& sceneName,
                                           const std::vector<SampleTrackGeometry::SPiece>& pieces,
                                           const SSceneStaging& staging, AnimationAssetWriter& animation) {
  // The scene must be in the animation's writer before build() is called, since that call makes
  // the bytes of the whole file.
  writeSceneInto(animation.writer(), sceneName, pieces, staging);
  return animation.build();
}

std::vector<unsigned char> sampleLevelSceneBytes(const SampleTrackGeometry& track) {
  std::vector<SampleTrackGeometry::SPiece> pieces = splinePieces(sampleNavigationLines(track));
  // The ten navigation lines take the top-level slots 0 to 9, and the low-detail mesh follows at
  // 10.
  pieces.push_back(track.lowDetail());
  return writeScene("sample", pieces);
}

}  // namespace kestrtest
