// The scene helper's maths (yaw angles, colour blend, Flash screen corners), the garage
// spinner, the debug line queue and the raw TGA and BMP writers.
#include <android/log.h>

#include <cmath>
#include <cstring>
#include <set>

#include "IDevice.h"
#include "core/triangle3d.h"
#include "game/render/SceneHelper.h"
#include "io/IFileSystem.h"
#include "io/IWriteFile.h"
#include "platform/hub/Game.h"
#include "scene/ISceneNode.h"
#include "scene/ITriangleSelector.h"

using strova::core::vector2df;
using strova::core::vector3df;

namespace {

const char* const kTag = "SceneHelper";
const float TWO_PI = 6.2831855f;

// Takes the place of the device's file system while it is set; setting null brings the device's
// back. It is a plain pointer with no reference counted, so its owner must keep the object alive
// until another is set.
strova::io::IFileSystem* s_writerFileSystem = nullptr;

// A zero vector comes back as it is, which avoids a division by zero; TurnAngle then gives it
// angle 0.
vector2df Normalised(vector2df v) {
  const float length = std::sqrt(v.X * v.X + v.Y * v.Y);
  return length == 0 ? v : vector2df(v.X / length, v.Y / length);
}

// Moves atan2's range of -pi to pi up to 0 to TWO_PI, so that two angles can be subtracted
// directly. For (0, -1), -1.571 becomes 4.712.
float TurnAngle(vector2df v) {
  const float a = std::atan2(v.Y, v.X);
  return a < 0 ? a + TWO_PI : a;
}

// A little-endian header being built field by field.
class HeaderBytes {
 public:
  void u8(uint32_t v) { m_bytes.push_back(static_cast<uint8_t>(v)); }
  void u16(uint32_t v) {
    u8(v & 0xff);
    u8((v >> 8) & 0xff);
  }
  // Low half first, and u16 puts the low byte first, so 54 is stored as the bytes 54, 0, 0, 0
  // whatever the processor's own byte order.
  void u32(uint32_t v) {
    u16(v & 0xffff);
    u16(v >> 16);
  }
  const std::vector<uint8_t>& bytes() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

strova::io::IFileSystem* WriterFileSystem() {
  if (s_writerFileSystem) return s_writerFileSystem;
  strova::IDevice* device = GetGameDevice();
  return device ? device->getFileSystem() : nullptr;
}

// The header, then size bytes of pixels; false (and said) when the file cannot be made or
// takes fewer bytes than given.
bool WriteImageFile(const char* fileName, const std::vector<uint8_t>& header, const uint8_t* pixels, unsigned size) {
  strova::io::IFileSystem* files = WriterFileSystem();
  strova::io::IWriteFile* file = files && fileName ? files->createAndWriteFile(fileName, false) : nullptr;
  if (!file) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "cannot create the image file \"%s\"", fileName ? fileName : "");
    return false;
  }
  bool written = file->write(header.data(), static_cast<unsigned>(header.size())) == static_cast<int>(header.size());
  // Runs after a complete header write. Size 0 leaves a file with just the header and counts as
  // success, while missing pixels with a size above 0 count as a failure.
  if (written && size) written = pixels && file->write(pixels, size) == static_cast<int>(size);
  // Gives back the reference from createAndWriteFile on success and failure alike, so a return
  // added above this line would leak the file.
  file->drop();
  if (!written) __android_log_print(ANDROID_LOG_ERROR, kTag, "cannot write the image file \"%s\"", fileName);
  return written;
}

// Width x height x whole bytes per pixel; 0 for a negative side.
unsigned DataSize(int16_t width, int16_t height, uint8_t bitsPerPixel) {
  // Tested before the casts, since a negative side turned unsigned would become a huge size. For
  // 64 x 32 at 24 bits the result is 64 * 32 * 3 = 6144.
  if (width < 0 || height < 0) return 0;
  return static_cast<unsigned>(width) * static_cast<unsigned>(height) * (bitsPerPixel / 8u);
}

}  // namespace

// Filled by Draw3DLine and emptied by Draw3DLines once the lines are drawn.
std::vector<SceneHelper::line3D> SceneHelper::line3DsToDisplay;

// Orders by X, then Y, then Z, as std::set needs to tell points apart. The comparison is exact, so
// points that differ by a rounding error stay separate.
bool vector3dfCompare::operator()(const vector3df& a, const vector3df& b) const {
  if (a.X != b.X) return a.X < b.X;
  if (a.Y != b.Y) return a.Y < b.Y;
  return a.Z < b.Z;
}

// Returns the shorter turn in X, the counter-clockwise turn from p to q in Y and the clockwise one
// in Z; Y and Z add up to a full turn. For p = (1, 0) and q = (0, 1) that is 1.571, 1.571 and
// 4.712. Equal angles take the else branch and give Y a full turn and Z 0.
vector3df SceneHelper::GetATAN2AngleComponents(vector2df p, vector2df q) {
  const float a1 = TurnAngle(Normalised(p));
  const float a2 = TurnAngle(Normalised(q));
  float y, z;
  if (a2 > a1) {
    y = a2 - a1;
    z = TWO_PI - a2 + a1;
  } else {
    y = TWO_PI - a1 + a2;
    z = a1 - a2;
  }
  return vector3df(y > z ? z : y, y, z);
}

// Measures from the direction's X and Z to the +Z axis and ignores its height. Direction (1, 0, 0)
// gives 1.571 unsigned and -1.571 signed; (-1, 0, 0) gives 4.712 and 1.571.
float SceneHelper::GetYRotationFromDirection(const vector3df& direction, bool signedAngle) {
  const vector3df r = GetATAN2AngleComponents(vector2df(direction.X, direction.Z), vector2df(0, 1));
  if (!signedAngle) return r.Y;
  return r.Y < r.Z ? -r.X : r.X;
}

// The shorter turn with a sign: minus when going from p to q counter-clockwise is shorter, plus
// otherwise.
float SceneHelper::GetATAN2AnglePlusMinus(vector2df p, vector2df q) {
  const vector3df r = GetATAN2AngleComponents(p, q);
  return r.Y < r.Z ? -r.X : r.X;
}

// Alpha is the weight of colourA and also becomes the top byte; the top bytes of both colours are
// ignored. It must lie in 0 to 255. With alpha 64, channels 200 and 100 give 50.2 + 74.9, cut to
// 125.
uint32_t SceneHelper::CombineColorsUsingTransparency(uint32_t alpha, uint32_t colourA, uint32_t colourB) {
  const float t = static_cast<float>(alpha) / 255.0f;
  uint32_t result = (alpha & 0xff) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    const float a = static_cast<float>((colourA >> shift) & 0xff);
    const float b = static_cast<float>((colourB >> shift) & 0xff);
    result |= (static_cast<uint32_t>(a * t + b * (1.0f - t)) & 0xff) << shift;
  }
  return result;
}

// corner1 is the point with the smallest X, then Y; corner2 has the largest X, then Y; corner3
// lies farthest from the line between them. The three outputs keep their old values when there is
// no node, selector or triangle, so callers should set them beforehand.
void SceneHelper::GetFlashScreenCorners(strova::scene::ISceneNode* node, vector3df& corner1, vector3df& corner2,
                                        vector3df& corner3) {
  const strova::scene::ITriangleSelector* selector = node ? node->getTriangleSelector() : nullptr;
  if (!selector) return;
  const int count = selector->getTriangleCount();
  if (count <= 0) return;
  std::vector<strova::core::triangle3df> triangles(static_cast<size_t>(count));
  int found = 0;
  selector->getTriangles(triangles.data(), count, found, nullptr);
  // Drops the exact duplicates that neighbouring triangles share and fixes the order, so the
  // result doesn't depend on the order of the triangles.
  std::set<vector3df, vector3dfCompare> points;
  for (int i = 0; i < found && i < count; ++i) {
    points.insert(triangles[i].pointA);
    points.insert(triangles[i].pointB);
    points.insert(triangles[i].pointC);
  }
  if (points.empty()) return;
  vector3df c1 = *points.begin(), c2 = c1;
  for (const vector3df& p : points) {
    if (p.X < c1.X || (p.X == c1.X && p.Y < c1.Y)) c1 = p;
    if (p.X > c2.X || (p.X == c2.X && p.Y > c2.Y)) c2 = p;
  }
  // The farthest point from the line through c1 and c2 by triangle area, from the first
  // point at area 0; the earliest wins a tie.
  const vector3df d = c2 - c1;
  // With all points on one line no area beats 0, and corner3 stays equal to corner1. For a
  // rectangle from (0, 0) to (6, 4) both remaining corners have area 12, and (0, 4) wins because
  // it sorts before (6, 0).
  vector3df c3 = *points.begin();
  float best = 0;
  for (const vector3df& p : points) {
    const float area = d.crossProduct(p - c1).getLength() / 2;
    if (area > best) {
      best = area;
      c3 = p;
    }
  }
  corner1 = c1;
  corner2 = c2;
  corner3 = c3;
}

// Slows the spinner, applies the minimum speed, then moves the value by speed units per second.
// With 100 ms, decay 0.5 and speed 40, k is 50, the speed falls to 38 and the value moves by 3.8.
float Spinner::Update(int elapsedMs) {
  const float e = static_cast<float>(elapsedMs);
  const float k = e * m_decay;
  m_speed = (1.0f - k / 1000.0f) * m_speed;
  if (m_speed < m_minSpeed) m_speed = m_minSpeed;
  // Moves when held and dragged agree, so a spinner held without a drag stands still. Direction 0
  // counts up, 2 stands still and other values count down.
  if (m_held == m_dragged) {
    if (m_direction == 0)
      m_value += e * m_speed / 1000.0f;
    else if (m_direction != 2)
      m_value -= e * m_speed / 1000.0f;
  }
  // A held spinner brakes ten times as hard: k = 50 halves the speed here. The minimum is applied
  // again at the next update.
  if (m_held) m_speed *= (1.0f - k / 100.0f);
  // The drag mark lasts for one update and has to be set again before the next.
  m_dragged = false;
  return m_value;
}

void Spinner::Reset(float value) {
  m_value = value;
  m_speed = m_minSpeed;
}

// Drops the sign, as m_direction decides which way the value moves. The minimum speed is left to
// the next Update.
void Spinner::SetSpeed(float speed) {
  const float s = std::fabs(speed);
  m_speed = s < m_maxSpeed ? s : m_maxSpeed;
}

void SceneHelper::Draw3DLine(const vector3df& start, const vector3df& end, strova::video::SColor color) {
  line3DsToDisplay.push_back({start, end, color});
}

void SceneHelper::SetWriterFileSystem(strova::io::IFileSystem* files) { s_writerFileSystem = files; }

// Writes an 18-byte header and then the pixels in the order given, without the red and blue swap
// of the BMP writer.
bool SceneHelper::WriteTextureToFileTGA(const char* fileName, int16_t width, int16_t height, uint8_t bitsPerPixel,
                                        const uint8_t* data) {
  HeaderBytes h;
  h.u8(0);  // image id length
  h.u8(0);  // colour map type
  h.u8(2);  // uncompressed true colour
  h.u16(0);
  h.u16(0);
  h.u8(0);
  h.u16(0);  // x origin
  h.u16(0);  // y origin
  h.u16(static_cast<uint16_t>(width));
  h.u16(static_cast<uint16_t>(height));
  h.u8(bitsPerPixel);
  h.u8(8);  // image descriptor
  return WriteImageFile(fileName, h.bytes(), data, DataSize(width, height, bitsPerPixel));
}

bool SceneHelper::WriteTextureToFileBMP(const char* fileName, int16_t width, int16_t height, uint8_t bitsPerPixel,
                                        const uint8_t* data) {
  const unsigned size = DataSize(width, height, bitsPerPixel);
  HeaderBytes h;
  h.u8('B');
  h.u8('M');
  // The whole file's size: a 14-byte file header, the 40-byte info header and the pixels. For 64 x
  // 32 at 24 bits that is 6144 + 54 = 6198.
  h.u32(size + 54);
  h.u16(0);
  h.u16(0);
  h.u32(54);  // pixel data offset
  h.u32(40);  // info header size
  h.u32(static_cast<uint32_t>(static_cast<int32_t>(width)));
  h.u32(static_cast<uint32_t>(static_cast<int32_t>(height)));
  h.u16(1);
  h.u16(bitsPerPixel);
  h.u32(0);  // no compression
  h.u32(size);
  h.u32(static_cast<uint32_t>(static_cast<int32_t>(width) * 72));
  h.u32(static_cast<uint32_t>(static_cast<int32_t>(height) * 72));
  h.u32(0);
  h.u32(0);
  // Red and blue change places in every whole group of three bytes: in a copy, so the
  // caller's pixels stay as they were.
  std::vector<uint8_t> pixels(data && size ? data : nullptr, data && size ? data + size : nullptr);
  // Bytes 10, 20, 30 become 30, 20, 10. Adding 2 to i, rather than subtracting 2 from the unsigned
  // size, keeps the test right for an empty vector.
  for (size_t i = 0; i + 2 < pixels.size(); i += 3) std::swap(pixels[i], pixels[i + 2]);
  return WriteImageFile(fileName, h.bytes(), pixels.data(), size);
}
