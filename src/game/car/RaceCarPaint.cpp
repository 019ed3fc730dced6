// The race car's paint: the pixel maths of body and rims, the colour conversions of the
// catalogue schemes, and the customisation pass that fills the work buffers from the TGA
// files and uploads them into the body and rim textures.
#include <algorithm>
#include <cstring>

#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/render/SceneHelper.h"
#include "platform/Application.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"

using namespace strova;

namespace {

// For this car index SetCarColor takes the scheme colours as they are, without AdjustSchemeColor.
const int CAR_INDEX_UNADJUSTED = 22;
// A mask word with full alpha and three zero bytes marks a pixel that takes no paint: both colour
// functions return its base unchanged.
const uint32_t MASK_KEEP = 0xFF000000u;

// The cast drops the fraction before the range test, so 254.9 gives 254 and -0.5 gives 0.
int ClampByte(float v) {
  const int i = static_cast<int>(v);
  return i < 0 ? 0 : i > 255 ? 255 : i;
}

// Byte 0 is the lowest: for 0x11223344, k = 0 gives 0x44 and k = 3 gives 0x11.
uint32_t Byte(uint32_t word, int k) { return (word >> (8 * k)) & 0xFF; }

// The pixels of a 32-bit TGA as words; empty when the file is missing or not 32-bit.
std::vector<uint32_t> LoadWords(const std::string& file, const video::CImageLoaderTGA& loader) {
  // The texture is local, so the pixels are copied into a vector that outlives it.
  RO_Texture texture;
  std::vector<uint32_t> words;
  if (!texture.Load(file, loader) || texture.GetBytesPerPixel() != 4) return words;
  words.resize(static_cast<size_t>(texture.GetWidth()) * static_cast<size_t>(texture.GetHeight()));
  std::memcpy(words.data(), texture.GetData(), words.size() * 4);
  return words;
}

// The 32-bit pixels of a TGA loaded into texture; null when missing or not 32-bit.
const uint32_t* Words32(RO_Texture& texture, const std::string& file, const video::CImageLoaderTGA& loader) {
  // The pointer comes from the texture, so the caller keeps that object in scope for as long as it
  // reads the pixels.
  if (!texture.Load(file, loader) || texture.GetBytesPerPixel() != 4) return nullptr;
  return reinterpret_cast<const uint32_t*>(texture.GetData());
}

size_t PixelCount(const RO_Texture& texture) {
  return static_cast<size_t>(texture.GetWidth()) * static_cast<size_t>(texture.GetHeight());
}

bool IsRaceState() {
  BaseState* state = Game::GetCurrentState();
  return state && state->IsStateOfKind("GS_Race");
}

// Copies no more than the smaller of texture and buffer. Empty pixels leave the texture untouched,
// which is what happens once EndCarCustomize has freed the work buffers.
void CopyInto(const RaceCar::TexturePtr& texture, const std::vector<uint32_t>& pixels, video::E_BUFFER_MAP_ACCESS mode) {
  if (!texture || pixels.empty()) return;
  void* target = texture->map(mode, video::ETCMF_POSITIVE_X, 0);
  if (!target) return;
  const size_t bytes = std::min(static_cast<size_t>(SceneHelper::GetTextureDataSize(texture)), pixels.size() * 4);
  std::memcpy(target, pixels.data(), bytes);
  texture->unmap();
}

void Upload(const RaceCar::TexturePtr& texture) {
  if (!texture) return;
  texture->bind(false);
  if (video::IVideoDriver* driver = GetGameDriver()) driver->forceCommitTexture(texture);
}

// Red sits in bits 16 to 23, so 0x9B1616 gives 155, 22, 22.
void SplitColour(int word, uint8_t rgb[3]) {
  rgb[0] = static_cast<uint8_t>((word >> 16) & 0xFF);
  rgb[1] = static_cast<uint8_t>((word >> 8) & 0xFF);
  rgb[2] = static_cast<uint8_t>(word & 0xFF);
}

}  // namespace

// Each mask byte is the weight of one paint colour, with the alpha byte inverted. The strongest
// weight alone picks the colour and sets its strength; colours are not mixed. On a tie the order
// of the comparisons below decides.
int CalculateOverlayColor(int base, int mask, const CarCustomizeColor* colour) {
  const bool shaderDriver = Application::m_DriverType != 0;
  const uint32_t m = static_cast<uint32_t>(mask), b = static_cast<uint32_t>(base);
  // Such a pixel has all four weights at 0. Without this exit it would pick the fourth colour at
  // strength 0 and lose 128 from each channel.
  if (m == MASK_KEEP) return base;
  const uint32_t c0 = Byte(m, 0), c1 = Byte(m, 1), c2 = Byte(m, 2), c3 = 255 - Byte(m, 3);
  const uint32_t most = std::max(std::max(c0, c1), std::max(c2, c3));
  // The fourth colour is compared first, then the third, the first and the second.
  const uint8_t* paint = most == c3 ? colour->rgb[3] : most == c0 ? colour->rgb[2] : most == c1 ? colour->rgb[0]
                                                                                                  : colour->rgb[1];
  const float t = std::min(static_cast<float>(most) / 255.0f, 1.0f);
  const uint32_t alpha = Byte(b, 3);
  int v[3];
  for (int k = 0; k < 3; ++k) {
    // A base of 128 is neutral and shows the paint itself. At full weight with paint 200, base 128
    // gives 200, base 160 gives 232, and base 255 gives 327, held at 255.
    v[k] = ClampByte(t * paint[k] + static_cast<float>(Byte(b, k)) - 128.0f);
    // With a driver type other than 0 the channels are multiplied by the base's alpha: 200 at
    // alpha 128 becomes 100. The alpha itself is passed on unchanged.
    if (shaderDriver) v[k] = static_cast<int>(static_cast<uint32_t>(v[k]) * alpha / 255);
  }
  return static_cast<int>((alpha << 24) | (static_cast<uint32_t>(v[0]) << 16) | (static_cast<uint32_t>(v[1]) << 8) |
                          static_cast<uint32_t>(v[2]));
}

// Same sum as the body's, but with one colour, weighted by mask byte 1 alone, and without the
// scaling by alpha. At full weight a paint of 128 returns the base's level: 128 + 100 - 128 = 100.
int CalculateRimsColor(int base, int mask, int r, int g, int bl) {
  const uint32_t m = static_cast<uint32_t>(mask), b = static_cast<uint32_t>(base);
  if (m == MASK_KEEP) return base;
  const float t = std::min(static_cast<float>(Byte(m, 1)) / 255.0f, 1.0f);
  const int paint[3] = {r, g, bl};
  uint32_t v[3];
  for (int k = 0; k < 3; ++k)
    v[k] = static_cast<uint32_t>(ClampByte(t * static_cast<float>(paint[k]) + static_cast<float>(Byte(b, k)) - 128.0f));
  return static_cast<int>((Byte(b, 3) << 24) | (v[0] << 16) | (v[1] << 8) | v[2]);
}

// Hue comes out in whole degrees below 360, saturation and lightness in whole percent, all cut and
// not rounded. For 155, 22, 22 the result is hue 0, saturation 75, lightness 34.
void RGBtoHSL(uint8_t r, uint8_t g, uint8_t b, unsigned& h, unsigned& s, unsigned& l) {
  const double R = r / 255.0, G = g / 255.0, B = b / 255.0;
  const double mx = (B >= R && B >= G) ? B : (G >= R && G >= B) ? G : R;
  const double mn = (B <= R && B <= G) ? B : (G <= R && G <= B) ? G : R;
  const double L = (mx + mn) / 2;
  l = static_cast<unsigned>(L * 100);
  // Greys have no hue, and the divisions by d below would be by zero.
  if (mx == mn) {
    s = 0;
    h = 0;
    return;
  }
  const double d = mx - mn;
  s = static_cast<unsigned>(L < 0.5 ? 100 * d / (mx + mn) : 100 * d / (2 - mx - mn));
  double hue;
  if (mx == B)
    hue = (R - G) / d + 4;
  else if (mx == G)
    hue = (B - R) / d + 2;
  else
    hue = (G - B) / d;
  hue *= 60;
  // Only the red case can go negative, when blue exceeds green: 255, 0, 128 gives about -30, which
  // becomes 329 after the cut.
  if (hue < 0) hue += 360;
  h = static_cast<unsigned>(hue);
}

// One channel from its place x on the hue circle, 0 to 1: it rises from p to q in the first sixth,
// holds q up to one half, falls back to p by two thirds and stays there. The result is a whole
// percent.
void HSLtoRGB_Subfunction(unsigned& out, float q, float p, float x) {
  float v;
  if (6 * x < 1)
    v = p + (q - p) * 6 * x;
  else if (2 * x < 1)
    v = q;
  else if (3 * x < 2)
    v = p + (q - p) * (0.66666f - x) * 6;
  else
    v = p;
  out = static_cast<unsigned>(v * 100);
}

// The inverse of RGBtoHSL, but not an exact one, since both directions cut to whole percents. Hue
// 0, saturation 75, lightness 34, taken from 155, 22, 22, comes back as 150, 20, 20. The h, s and
// l references are only read.
void HSLtoRGB(unsigned& h, unsigned& s, unsigned& l, uint8_t& r, uint8_t& g, uint8_t& b) {
  // A lightness pushed above 100 gives channels above 255: they are held at 255 rather
  // than wrapped in the byte.
  auto toByte = [](unsigned percent) {
    const unsigned v = static_cast<unsigned>(percent / 100.0f * 255);
    return static_cast<uint8_t>(v > 255 ? 255 : v);
  };
  if (s == 0) {
    r = g = b = toByte(l);
    return;
  }
  const float L = l / 100.0f, S = s / 100.0f;
  const float q = L < 0.5f ? L * (1 + S) : L + S - L * S;
  const float p = 2 * L - q;
  const float H = h / 360.0f;
  float hr = H + 0.33333f, hb = H - 0.33333f;
  // Red and blue sit a third of the circle to either side of the hue, so they may leave the range
  // 0 to 1 that the subfunction's comparisons expect.
  if (hr > 1) hr -= 1;
  if (hb < 0) hb += 1;
  unsigned out[3];
  HSLtoRGB_Subfunction(out[0], q, p, hr);
  HSLtoRGB_Subfunction(out[1], q, p, H);
  HSLtoRGB_Subfunction(out[2], q, p, hb);
  r = toByte(out[0]);
  g = toByte(out[1]);
  b = toByte(out[2]);
}

// Softens a catalogue colour: less saturated, slightly lighter. 155, 22, 22 has saturation 75 and
// lightness 34, which become 46 and 35. Colours with both hue and saturation at 5 or less, greys
// among them, skip the change but still go through the lossy conversion.
void AdjustSchemeColor(uint8_t rgb[3]) {
  unsigned h = 0, s = 0, l = 0;
  RGBtoHSL(rgb[0], rgb[1], rgb[2], h, s, l);
  if (h > 5 || s > 5) {
    s = static_cast<unsigned>(static_cast<float>(s) * 0.62f);
    l = static_cast<unsigned>(static_cast<float>(l) * 1.05f);
  }
  HSLtoRGB(h, s, l, rgb[0], rgb[1], rgb[2]);
}

// Opens a pass. The buffers take their size from the textures and start at zero, so a missing file
// leaves zeros and a file of another size is copied only as far as both reach. EndCarCustomize
// frees these buffers, so painting needs this call first.
void RaceCar::BeginCarCustomize() {
  m_bodyPixels.assign(static_cast<size_t>(SceneHelper::GetTextureDataSize(m_bodyTexture) / 4), 0);
  const std::vector<uint32_t> body = LoadWords(m_bodyTextureName, m_tgaLoader);
  std::copy_n(body.begin(), std::min(body.size(), m_bodyPixels.size()), m_bodyPixels.begin());
  m_wheelSourcePixels.assign(static_cast<size_t>(SceneHelper::GetTextureDataSize(m_wheelTexture) / 4), 0);
  const std::vector<uint32_t> wheel = LoadWords(m_wheelTextureName, m_tgaLoader);
  std::copy_n(wheel.begin(), std::min(wheel.size(), m_wheelSourcePixels.size()), m_wheelSourcePixels.begin());
  // The rims start as the plain source, so a pass that never calls CarCustomizeRims still has
  // valid wheel pixels to copy.
  m_wheelPixels = m_wheelSourcePixels;
}

void RaceCar::BeginCarBodyCustomize() {}

// The base is read from the file again and not from m_bodyPixels, so painting twice replaces the
// first colour instead of adding to it. If either file can't be used, the buffer stays as it was.
void RaceCar::CarCustomizeBody(const CarCustomizeColor* colour) {
  if (!colour) return;
  RO_Texture mask, body;
  const uint32_t* m = Words32(mask, m_bodyMaskName, m_tgaLoader);
  const uint32_t* b = Words32(body, m_bodyTextureName, m_tgaLoader);
  if (!m || !b) return;
  // Only the pixels that the mask, the body file and the body texture all hold.
  const size_t count = std::min(std::min(PixelCount(mask), PixelCount(body)), m_bodyPixels.size());
  // Neighbouring pixels often share mask and base; remembering the last pair saves the float work
  // for such runs.
  uint32_t lastMask = 0xFFFFFFFFu, lastBase = 0xFFFFFFFFu, lastResult = 0xFFFFFFFFu;
  for (size_t i = 0; i < count; ++i) {
    if (m[i] != lastMask || b[i] != lastBase) {
      lastMask = m[i];
      lastBase = b[i];
      lastResult = static_cast<uint32_t>(
          CalculateOverlayColor(static_cast<int>(lastBase), static_cast<int>(lastMask), colour));
    }
    m_bodyPixels[i] = lastResult;
  }
}

// Needed before CarCustomizeRims. A mask that can't be loaded leaves this buffer empty, and the
// rims pass then paints no pixel.
void RaceCar::BeginCarRimsCustomize() { m_wheelMaskPixels = LoadWords(m_wheelMaskName, m_tgaLoader); }

// Reads m_wheelSourcePixels and writes m_wheelPixels, so a second call with another colour starts
// from the unpainted rims.
void RaceCar::CarCustomizeRims(int r, int g, int b) {
  const size_t count = std::min(std::min(m_wheelSourcePixels.size(), m_wheelMaskPixels.size()), m_wheelPixels.size());
  uint32_t lastMask = 0xFFFFFFFFu, lastBase = 0xFFFFFFFFu, lastResult = 0xFFFFFFFFu;
  for (size_t i = 0; i < count; ++i) {
    if (m_wheelMaskPixels[i] != lastMask || m_wheelSourcePixels[i] != lastBase) {
      lastMask = m_wheelMaskPixels[i];
      lastBase = m_wheelSourcePixels[i];
      lastResult =
          static_cast<uint32_t>(CalculateRimsColor(static_cast<int>(lastBase), static_cast<int>(lastMask), r, g, b));
    }
    m_wheelPixels[i] = lastResult;
  }
}

// Swapping with an empty vector gives the memory back; clear() would keep the capacity.
void RaceCar::EndCarRimsCustomize() { std::vector<uint32_t>().swap(m_wheelMaskPixels); }

void RaceCar::UpdateCarCustomize() {
  // A valid decal frame hands the update to UpdateCarBodyWithDecalFrame and leaves out the plain
  // copies below. A frame of -1, which SetCarDecal uses for no decal, takes the plain way.
  if (!m_decalFrames.empty() && m_currentDecalFrame >= 0 &&
      m_currentDecalFrame < static_cast<int>(m_decalFrames.size())) {
    UpdateCarBodyWithDecalFrame(m_currentDecalFrame);
    return;
  }
  CopyInto(m_bodyTexture, m_bodyPixels, video::EBMA_READ_WRITE);
  CopyInto(m_wheelTexture, m_wheelPixels, video::EBMA_WRITE);
  if (IsRaceState()) {
    Upload(m_bodyTexture);
    Upload(m_wheelTexture);
  }
}

// The update must come first, because it reads the buffers that are freed next. Unlike
// UpdateCarCustomize, this uploads both textures in any game state.
void RaceCar::EndCarCustomize() {
  UpdateCarCustomize();
  std::vector<uint32_t>().swap(m_bodyPixels);
  std::vector<uint32_t>().swap(m_wheelSourcePixels);
  std::vector<uint32_t>().swap(m_wheelPixels);
  Upload(m_bodyTexture);
  Upload(m_wheelTexture);
}

// With wholePass false the caller has already opened the pass and will close it, as SetCarDecal
// does; otherwise the pass is opened and closed here.
void RaceCar::SetCarColor(int scheme, bool wholePass) {
  m_colorScheme = scheme;
  if (wholePass) BeginCarCustomize();
  BeginCarBodyCustomize();
  CarManager* cars = Game::GetCarMgr();
  // Zeroed because the loop fills only three colours; the fourth, which CalculateOverlayColor can
  // pick, stays black.
  CarCustomizeColor colour{};
  for (int c = 0; c < 3; ++c) {
    // Three consecutive entries per scheme, starting at 59: scheme 2, colour 1 reads entry 59 + 1
    // + 6 = 66.
    SplitColour(cars->GetCarInfo(BaseCar::m_carIndex, 59 + c + 3 * scheme), colour.rgb[c]);
    if (BaseCar::m_carIndex != CAR_INDEX_UNADJUSTED) AdjustSchemeColor(colour.rgb[c]);
  }
  CarCustomizeBody(&colour);
  EndCarBodyCustomize();
  if (wholePass) EndCarCustomize();
}

// Repaints the body in the current scheme before the decal step, all within one pass, so that the
// textures are written once at the end.
void RaceCar::SetCarDecal(int set, int index, bool wholePass) {
  if (wholePass) BeginCarCustomize();
  SetCarColor(m_colorScheme, false);
  BeginCarDecalCustomize();
  int frame = -1;
  // Six decals per set, with index counted from 1: set 1, index 3 gives frame 8, and set 0, index
  // 1 gives frame 0. Index 0 or a negative set means no decal.
  if (set >= 0 && index != 0) frame = std::max(set * 6 + index - 1, -1);
  SetCurrentDecalFrame(frame);
  CarCustomizeDecalLayer(0, 0, 0, 128, 128, 128, 0, 0, -1);
  EndCarDecalCustomize();
  if (wholePass) EndCarCustomize();
}

void RaceCar::RegenerateTexture() {
  // The request flag is cleared before the work, so each request rebuilds the textures once,
  // however often this is called.
  if (!m_regenerateTexture) return;
  m_regenerateTexture = false;
  CarManager* cars = Game::GetCarMgr();
  CarCustomizeColor colour{};
  // With entry 58 below 1 the fixed colours are used and m_colorScheme is left alone; otherwise
  // the scheme is read from entry 42.
  if (cars->GetCarInfo(BaseCar::m_carIndex, 58) < 1) {
    const uint8_t fixed[3][3] = {{155, 22, 22}, {245, 245, 245}, {128, 128, 128}};
    std::memcpy(colour.rgb, fixed, sizeof(fixed));
  } else {
    m_colorScheme = cars->GetCarInfo(BaseCar::m_carIndex, 42);
    for (int c = 0; c < 3; ++c) SplitColour(cars->GetCarInfo(BaseCar::m_carIndex, 59 + c + 3 * m_colorScheme), colour.rgb[c]);
  }
  BeginCarCustomize();
  BeginCarBodyCustomize();
  CarCustomizeBody(&colour);
  EndCarBodyCustomize();
  BeginCarRimsCustomize();
  // 128 is the neutral paint of CalculateRimsColor: rim pixels with full mask weight keep their
  // base colour levels.
  CarCustomizeRims(128, 128, 128);
  EndCarRimsCustomize();
  BeginCarDecalCustomize();
  SetCurrentDecalFrame(cars->GetCarInfo(BaseCar::m_carIndex, 43));
  CarCustomizeDecalLayer(0, 0, 0, 128, 128, 128, 0, 0, -1);
  EndCarDecalCustomize();
  EndCarCustomize();
}
