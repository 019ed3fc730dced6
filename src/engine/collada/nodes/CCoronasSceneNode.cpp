/*
 * Keeps a four-vertex strip in the node's own memory and recomputes its corners for the current
 * view. The constructors fill in texture coordinates and colours and bind a buffer to the array.
 * Registration queues the node with a non-null render data mark unless the line to the camera is
 * blocked. Rendering then reads the driver's view and projection, unprojects the node's screen
 * position, turns the quad and draws it. The driver's matrices must therefore already belong to
 * the active camera when render is called.
 */
#include "collada/nodes/CCoronasSceneNode.h"

#include <cmath>
#include <cstring>

#include "collada/file/SceneRecords.h"
#include "io/IAttributes.h"
#include "os/Printer.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "video/CPrimitiveStream.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace collada {

namespace {

const core::aabbox3df UnitBox(core::vector3df(-1, -1, -1), core::vector3df(1, 1, 1));
const unsigned int StreamMask = (1u << video::EVA_NORMAL) | (1u << video::EVA_COLOR0);
// In the order of the corners built in render: right-bottom, right-top, left-bottom, left-top. U
// grows to the right and V downwards; changing one order without the other mirrors or twists the
// image.
const float TexCoords[4][2] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};

// A zero vector is returned as it is, so there is no direction to rely on when camera and target
// coincide.
core::vector3df normalized(core::vector3df v) {
  if (v.X != 0 || v.Y != 0 || v.Z != 0) v.normalize();
  return v;
}

core::vector3df point(const core::CMatrix4<float>& m, const core::vector3df& p) {
  core::vector3df out;
  m.transformVect(out, p);
  return out;
}

// Leaves out elements 12 to 14, the translation, so a direction is only turned and scaled.
core::vector3df direction(const core::CMatrix4<float>& m, const core::vector3df& v) {
  return core::vector3df(v.X * m[0] + v.Y * m[4] + v.Z * m[8], v.X * m[1] + v.Y * m[5] + v.Z * m[9],
                         v.X * m[2] + v.Y * m[6] + v.Z * m[10]);
}

// A matrix that cannot be inverted is replaced by the identity, which keeps the unprojection in
// render defined.
core::CMatrix4<float> inverseOrIdentity(const core::CMatrix4<float>& m) {
  core::CMatrix4<float> inverse;
  if (!m.getInverse(inverse)) inverse.makeIdentity();
  return inverse;
}

}  // namespace

// The size is stored as recorded, without passing through setSize and its rule for 0.
CCoronasSceneNode::CCoronasSceneNode(const CColladaDatabase&, video::IVideoDriver* driver, const res::Record& record,
                                     CRootSceneNode* root)
    : ISceneNode(-1),
      Blocking(nullptr),
      RotationSpeed(record.f32(rec::coronas::RotationSpeed)),
      BaseAngle(record.f32(rec::coronas::BaseAngle)),
      FirstValue(record.f32(rec::coronas::FirstValue)),
      SecondValue(record.f32(rec::coronas::SecondValue)),
      Flag(record.u8(rec::coronas::Flag) != 0),
      Size(record.f32(rec::coronas::Width), record.f32(rec::coronas::Height)),
      Box(UnitBox),
      Root(root) {
  setName(record.string(rec::coronas::Name).text());
  setupVertices(driver, video::SColor(255, 255, 255, 255));
}

// Nothing in the system uses this form; the record's values start as 0 and no root.
CCoronasSceneNode::CCoronasSceneNode(video::IVideoDriver* driver, int id, const core::vector3df& position,
                                     const boost::intrusive_ptr<video::CMaterial>& material,
                                     const core::dimension2d<float>& size, video::SColor color)
    : ISceneNode(id, position),
      Blocking(nullptr),
      RotationSpeed(0),
      BaseAngle(0),
      FirstValue(0),
      SecondValue(0),
      Flag(false),
      Size(size),
      Box(UnitBox),
      Material(material),
      Root(nullptr) {
  setupVertices(driver, color);
}

CCoronasSceneNode::~CCoronasSceneNode() {
  // The stream's buffer points into Vertices, so the node lets go of it while the array still
  // exists.
  Streams = nullptr;
  Material = nullptr;
}

void CCoronasSceneNode::setupVertices(video::IVideoDriver* driver, video::SColor color) {
  // Positions and normals stay 0 until the first render; only texture coordinates and colour are
  // final here.
  std::memset(Vertices, 0, sizeof(Vertices));
  for (int i = 0; i < 4; ++i) {
    Vertices[i].TexCoord[0] = TexCoords[i][0];
    Vertices[i].TexCoord[1] = TexCoords[i][1];
    Vertices[i].Color[0] = static_cast<uint8_t>(color.getRed());
    Vertices[i].Color[1] = static_cast<uint8_t>(color.getGreen());
    Vertices[i].Color[2] = static_cast<uint8_t>(color.getBlue());
    Vertices[i].Color[3] = static_cast<uint8_t>(color.getAlpha());
  }
  Streams = video::CVertexStreams::allocate(1, StreamMask);
  if (!Streams || !driver) return;
  // A memory buffer over the node's own array: never uploaded, never freed by the buffer.
  const boost::intrusive_ptr<video::IBuffer> buffer =
      driver->createBuffer(video::EBT_VERTEX, video::EBU_PROCESS, sizeof(Vertices), Vertices, false);
  if (!buffer) return;
  Streams->setupStreams(buffer, Streams->getAttributeMask());
  Streams->setVertexCount(4);
}

void CCoronasSceneNode::setSize(const core::dimension2d<float>& size) {
  Size = size;
  // Width and height are tested separately: 0 by 3 becomes 1 by 3.
  if (Size.Width == 0) Size.Width = 1.0f;
  if (Size.Height == 0) Size.Height = 1.0f;
}

bool CCoronasSceneNode::isBlocked() const {
  if (!Blocking) return false;
  scene::ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
  if (!camera) return false;
  return Blocking(core::line3d<float>(getAbsolutePosition(), camera->getAbsolutePosition()));
}

// The blocking test runs here, at registration, and is not repeated in render. The value 1 is no
// real pointer: render only compares it with null. The result is true even when the node was not
// queued.
bool CCoronasSceneNode::onRegisterSceneNode() {
  if (!isBlocked() && SceneManager)
    SceneManager->registerNodeForRendering(this, Material, reinterpret_cast<void*>(1), scene::ERP_AUTOMATIC,
                                           nullptr, scene::RenderingLayerKey);
  return true;
}

void CCoronasSceneNode::render(void* renderData) {
  scene::ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
  video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
  if (!camera || !driver) return;

  const core::CMatrix4<float> projection = driver->getTransform(video::ETS_PROJECTION);
  const core::CMatrix4<float> view = driver->getTransform(video::ETS_VIEW);
  const core::CMatrix4<float> projectionInverse = inverseOrIdentity(projection);
  const core::CMatrix4<float> viewInverse = inverseOrIdentity(view);

  // Points from the target back towards the camera and serves both as the normal of all four
  // vertices and as the axis of the turn. A camera at (0, 0, 10) looking at the origin gives (0,
  // 0, 1).
  const core::vector3df d = normalized(camera->getAbsolutePosition() - camera->getTarget());
  for (SVertex& v : Vertices) {
    v.Normal[0] = d.X;
    v.Normal[1] = d.Y;
    v.Normal[2] = d.Z;
  }

  // The screen's right and up directions in world space.
  auto unproject = [&](const core::vector3df& p) { return point(viewInverse, point(projectionInverse, p)); };
  const core::vector3df origin = unproject(core::vector3df(0, 0, 0));
  const core::vector3df right = normalized(unproject(core::vector3df(1, 0, 0)) - origin);
  const core::vector3df up = normalized(unproject(core::vector3df(0, 1, 0)) - origin);
  // These are offsets from the centre to an edge, so the quad spans four times the size: a width
  // of 1.5 gives an offset of 3 and a quad 6 units wide.
  const core::vector3df right2 = right * (2 * Size.Width);
  const core::vector3df up2 = up * (2 * Size.Height);

  const core::vector3df absolute = getAbsolutePosition();
  const core::vector3df clip = point(projection, point(view, absolute));
  const float k = 1 / clip.Z;
  // The depth given to unproject is a constant 0, so the node's own distance does not decide how
  // far the quad stands from the camera. Subtracting d moves it one unit further along the view.
  const core::vector3df centre = unproject(core::vector3df(2 * k * clip.X, 2 * k * clip.Y, 0)) - d;

  const core::vector3df eye = camera->getAbsolutePosition();
  const double dx = double(absolute.X) - eye.X, dy = double(absolute.Y) - eye.Y, dz = double(absolute.Z) - eye.Z;
  const float distance = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
  // With base angle 0 and speed 1, a distance of 25 gives a quarter turn and 100 a full one.
  const float angle = BaseAngle + distance / 50 * 3.1415927f * RotationSpeed;
  // A negative angle also reverses the axis and the two cancel out, so -0.5 turns the quad exactly
  // as 0.5 does.
  const core::vector3df axis = angle < 0 ? -d : d;
  os::Printer::logf(ELOG_INFORMATION, "%f\n", angle);

  // Quaternion of the turn, hence the half angle. If d is zero, X, Y and Z are 0 and the matrix
  // below becomes the identity.
  const float sn = std::sin(angle / 2), cs = std::cos(angle / 2);
  const float X = axis.X * sn, Y = axis.Y * sn, Z = axis.Z * sn, W = cs;
  core::CMatrix4<float> turn;
  // Only the nine elements that direction reads are set. For axis (0, 0, 1) and a quarter turn,
  // turn[0] is 0 and turn[1] is 1, so right (1, 0, 0) becomes (0, 1, 0).
  turn[0] = 1 - 2 * Y * Y - 2 * Z * Z;
  turn[1] = 2 * X * Y + 2 * W * Z;
  turn[2] = 2 * X * Z - 2 * W * Y;
  turn[4] = 2 * X * Y - 2 * W * Z;
  turn[5] = 1 - 2 * X * X - 2 * Z * Z;
  turn[6] = 2 * Y * Z + 2 * W * X;
  turn[8] = 2 * X * Z + 2 * W * Y;
  turn[9] = 2 * Y * Z - 2 * W * X;
  turn[10] = 1 - 2 * X * X - 2 * Y * Y;
  const core::vector3df right3 = direction(turn, right2);
  const core::vector3df up3 = direction(turn, up2);

  const core::vector3df corners[4] = {centre + right3 - up3, centre + right3 + up3, centre - right3 - up3,
                                      centre - right3 + up3};
  for (int i = 0; i < 4; ++i) {
    Vertices[i].Position[0] = corners[i].X;
    Vertices[i].Position[1] = corners[i].Y;
    Vertices[i].Position[2] = corners[i].Z;
  }

  // Without render data the vertices have still been updated, but nothing is drawn and no driver
  // state changes.
  if (!renderData || !Streams) return;
  const video::E_COMPARE_FUNC depth = driver->getDepthFunc();
  // The corners are already in world space, so a node transformation here would be applied twice.
  driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
  driver->setMaterial(Material, Material ? Material->getTechnique() : 0xFF, nullptr);
  driver->setDepthFunc(video::ECF_ALWAYS);
  video::CPrimitiveStream primitives;
  primitives.IndexType = video::EIT_NONE;
  primitives.PrimitiveType = video::EPT_TRIANGLE_STRIP;
  primitives.VertexStart = 0;
  primitives.VertexEnd = 4;
  // There is no index buffer; the count is that of the strip's vertices.
  primitives.IndexCount = 4;
  driver->draw(Streams, primitives, nullptr, nullptr);
  driver->setDepthFunc(depth);
}

void CCoronasSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const {
  if (!out) return;
  out->addFloat("Width", Size.Width, false);
  out->addFloat("Height", Size.Height, false);
  // Vertex 0 speaks for all four, since setupVertices and deserializeAttributes give them one
  // colour.
  out->addColor("VColor",
                video::SColor(Vertices[0].Color[0], Vertices[0].Color[1], Vertices[0].Color[2], Vertices[0].Color[3]),
                false);
}

void CCoronasSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*) {
  if (!in) return;
  const float width = in->getFloat("Width");
  const float height = in->getFloat("Height");
  const video::SColor color = in->getColor("VColor");
  for (SVertex& v : Vertices) {
    v.Color[0] = static_cast<uint8_t>(color.getRed());
    v.Color[1] = static_cast<uint8_t>(color.getGreen());
    v.Color[2] = static_cast<uint8_t>(color.getBlue());
    v.Color[3] = static_cast<uint8_t>(color.getAlpha());
  }
  // Through setSize, so a loaded 0 becomes 1. The corners follow at the next render.
  setSize(core::dimension2d<float>(width, height));
}

}  // namespace collada
}  // namespace strova
