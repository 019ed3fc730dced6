// Static helpers the whole game uses: the race screens' texts for times, ranks and
// player names, the orderings that rank cars and sort car lists, the angle helpers that
// turn directions into yaw angles, a colour blend, the corner finder that maps touches
// onto a Flash-textured mesh, the garage turntable's spinner, the queue of debug 3D lines,
// and two raw image writers for texture data.
//
//   std::string t = SceneHelper::TimeToStrMSC(83450);          // "01:23.45"
//   std::sort(cars.begin(), cars.end(), SceneHelper::CompareRank);
//   float yaw = SceneHelper::GetYRotationFromDirection(dir, true);
//   SceneHelper::Draw3DLine(a, b, red);                        // drawn by the next Draw3DLines
//   SceneHelper::WriteTextureToFileTGA("shot.tga", w, h, 32, pixels);
//
// A race car's lap, distance left, items, rank and name come from the race car
// (car/RaceCarSeams.h); the localised rank texts from the string manager and the time
// parts from the menus' formatter (hub seams). The writers go through the engine's file
// system. Render thread only; only the debug line queue lives across calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/vector2d.h"
#include "core/vector3d.h"
#include "video/SColor.h"

class RaceCar;

namespace strova {
namespace io {
class IFileSystem;
}
namespace scene {
class ISceneNode;
}
}  // namespace strova

// Points ordered by x, then y, then z.
struct vector3dfCompare {
  bool operator()(const strova::core::vector3df& a, const strova::core::vector3df& b) const;
};

// A value that spins and coasts down (the garage turntable's angle). The owner sets every
// field; m_direction 0 grows the value, 2 holds it, any other value shrinks it.
class Spinner {
 public:
  float Update(int elapsedMs);
  void Reset(float value);
  void SetSpeed(float speed);

  float m_value;
  float m_speed;
  int m_direction;
  float m_minSpeed;
  float m_maxSpeed;
  float m_decay;
  bool m_held;
  bool m_dragged;
};

class SceneHelper {
 public:
  // ---- Texts (SceneHelperText.cpp) ----

  static std::string IntToStr(unsigned value);
  // "[-]mm:ss.hh", whole hours dropped.
  static std::string TimeToStrMSC(int ms);
  // Fields by flag: 8 hours, 4 minutes, 2 seconds, 1 hundredths, each two digits at least,
  // ":" before every field but the first.
  static std::string TimeToStr(int ms, int flags);
  // "[-]m:ss.hh" through the menus' time formatter.
  static std::string FormatTimeString(int ms);
  // The localised text of ranks 1 to 6; "" for any other.
  static std::string RankToString(int rank);
  // The car's player name, shortened to maxLength with "..." (0: never shortened).
  static std::string GetPlayerNameByCar(RaceCar* car, unsigned maxLength);

  // ---- Orderings (SceneHelperText.cpp) ----

  // More laps first; with equal laps, less distance left first.
  static bool CompareRank(RaceCar* a, RaceCar* b);
  // More collected items first; with equal counts, the better rank first.
  static bool CompareByCollectedItems(RaceCar* a, RaceCar* b);
  // Ascending star value (catalogue field 57) of two car ids.
  static bool CompareStars(int carIdA, int carIdB);

  // ---- Maths (SceneHelperDebug.cpp) ----

  // (smaller turn, turn from p to q in the positive sense, turn the other way), radians.
  static strova::core::vector3df GetATAN2AngleComponents(strova::core::vector2df p, strova::core::vector2df q);
  static float GetYRotationFromDirection(const strova::core::vector3df& direction, bool signedAngle);
  static float GetATAN2AnglePlusMinus(strova::core::vector2df p, strova::core::vector2df q);
  // Channels 0-7, 8-15 and 16-23 blended by alpha / 255; alpha in bits 24-31.
  static uint32_t CombineColorsUsingTransparency(uint32_t alpha, uint32_t colourA, uint32_t colourB);
  // Three points spanning the node's flat triangles: the least in x then y, the greatest
  // in x then y, and the one farthest from the line through those two.
  static void GetFlashScreenCorners(strova::scene::ISceneNode* node, strova::core::vector3df& corner1,
                                    strova::core::vector3df& corner2, strova::core::vector3df& corner3);

  // ---- Debug drawing and image writers (SceneHelperDebug.cpp) ----

  struct line3D {
    strova::core::vector3df m_start;
    strova::core::vector3df m_end;
    strova::video::SColor m_color;
  };
  // Queued lines, drawn and forgotten by the next Draw3DLines.
  static std::vector<line3D> line3DsToDisplay;
  static void Draw3DLine(const strova::core::vector3df& start, const strova::core::vector3df& end,
                         strova::video::SColor color);

  // Raw pixel data as an uncompressed true-colour TGA, or as a BMP whose 24-bit pixels
  // are written blue first (the caller's buffer is left as it is). False, with a log
  // line, when the file cannot be created or written.
  static bool WriteTextureToFileTGA(const char* fileName, int16_t width, int16_t height, uint8_t bitsPerPixel,
                                    const uint8_t* data);
  static bool WriteTextureToFileBMP(const char* fileName, int16_t width, int16_t height, uint8_t bitsPerPixel,
                                    const uint8_t* data);
  // The file system the writers go through: the hub device's unless one is set.
  static void SetWriterFileSystem(strova::io::IFileSystem* files);
};
