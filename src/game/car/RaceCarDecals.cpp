// The race car's decals: the decal sub-file turned into frames of placed modules, each
// module cut from its sheet, transformed, shaded by the body and laid over the painted
// body where the mask allows.
#include <algorithm>
#include <cstring>

#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/render/SceneHelper.h"
#include "io/IReadFile.h"
#include "platform/hub/Game.h"
#include "video/ITexture.h"

using namespace strova;

namespace {

uint8_t ClampByte(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// The rest of an open file from its position.
std::vector<uint8_t> ReadRest(io::IReadFile* file) {
  // A read that comes up short shrinks the buffer to what arrived, and a failed one or a position
  // at the end gives an empty buffer.
  std::vector<uint8_t> bytes;
  const long left = file->getSize() - file->getPos();
  if (left <= 0) return bytes;
  bytes.resize(static_cast<size_t>(left));
  const int got = file->read(bytes.data(), static_cast<unsigned>(left));
  bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return bytes;
}

}  // namespace

void RaceCar::ClearDecalFrames() {
  for (std::vector<DecalFrameModule*>& frame : m_decalFrames)
    for (DecalFrameModule* module : frame) delete module;
  m_decalFrames.clear();
}

void RaceCar::BeginCarDecalCustomize() {
  // The frame modules point into m_decalFile.modules, so they are deleted before that table is
  // replaced.
  ClearDecalFrames();
  m_decalFile.Clear();
  m_decalImages.Reset();
  CarManager* cars = Game::GetCarMgr();
  io::IReadFile* file = cars->GetPackFile(BaseCar::m_carIndex, cars->GetDecalId());
  // Without a pack file the car is left with no frames, and GetNbDecals then answers -1.
  if (!file) return;
  const std::vector<uint8_t> bytes = ReadRest(file);
  file->drop();
  ReadDecalFile(bytes.data(), bytes.size(), m_decalFile);
  for (const auto& image : m_decalFile.images) m_decalImages.AddEntry(image.first, image.second);
  const int frames = m_decalFile.FrameCount();
  m_decalFrames.resize(static_cast<size_t>(frames));
  for (int f = 0; f < frames; ++f) {
    for (int k = 0; k < m_decalFile.FramePlacementCount(f); ++k) {
      DecalFrameModule* module = new DecalFrameModule;
      // A placement outside the table, or one naming a module that is not there, is no
      // part of the frame.
      if (!GetFrameModuleInfo(f, k, *module) || module->moduleIndex >= static_cast<int>(m_decalFile.modules.size())) {
        delete module;
        continue;
      }
      // This points into the vector itself, so m_decalFile.modules must not grow or be cleared
      // while the frames are alive.
      module->module = &m_decalFile.modules[static_cast<size_t>(module->moduleIndex)];
      // A rejected placement closes the gap: if placement 1 of 0 to 3 is skipped, placement 2 sits
      // at index 1. Module numbers passed to GetDecalFrameModule are indices into this list, not
      // placement numbers.
      m_decalFrames[static_cast<size_t>(f)].push_back(module);
    }
  }
}

bool RaceCar::GetFrameModuleInfo(int frame, int k, DecalFrameModule& out) const {
  if (frame < 0 || frame >= m_decalFile.FrameCount() || k < 0) return false;
  DecalPlacement placement;
  // k counts within the frame, while the table is shared by all frames: with a first placement of
  // 12, k = 3 reads entry 15.
  if (!m_decalFile.GetPlacement(m_decalFile.FrameFirstPlacement(frame) + k, placement)) return false;
  out.moduleIndex = placement.moduleIndex;
  out.x = placement.x;
  out.y = placement.y;
  out.flags = placement.flags;
  return true;
}

void RaceCar::EndCarDecalCustomize() {
  // Just the tables that built the frames are dropped. The modules stay because the frames point
  // into them and CreateDecalTextureEx still reads their rectangles and image ids.
  m_decalFile.placements.clear();
  m_decalFile.frameHeaders.clear();
}

void RaceCar::SetCurrentDecalFrame(int frame) {
  const int n = static_cast<int>(m_decalFrames.size());
  if (frame > n) frame = n > 0 ? 0 : -1;
  m_currentDecalFrame = frame;
}

int RaceCar::GetNbDecals(int type) const {
  // -1 means that no frames are loaded, as opposed to 0, the answer for types -1 and 1 once there
  // are frames.
  if (m_decalFrames.empty()) return -1;
  if (type == -1 || type == 1) return 0;
  return static_cast<int>(m_decalFrames.size());
}

const std::vector<DecalFrameModule*>* RaceCar::GetDecalFrame(int frame) const {
  if (frame < 0 || frame >= static_cast<int>(m_decalFrames.size())) return nullptr;
  // The pointer holds until the frames are next cleared or rebuilt.
  return &m_decalFrames[static_cast<size_t>(frame)];
}

DecalFrameModule* RaceCar::GetDecalFrameModule(int frame, int module) const {
  const std::vector<DecalFrameModule*>* modules = GetDecalFrame(frame);
  if (!modules || module < 0 || module >= static_cast<int>(modules->size())) return nullptr;
  return (*modules)[static_cast<size_t>(module)];
}

void RaceCar::CarCustomizeDecalLayer(int, int mode, int, uint8_t r, uint8_t g, uint8_t b, int dx, int dy, int image) {
  if (mode == -1 || !GetDecalFrame(m_currentDecalFrame)) return;
  // Image numbers from the caller are offset by 100, so 103 activates image 3. Zero or less leaves
  // the active image alone.
  if (image > 0 && m_decalImages.ActivateDecalImage(image - 100, m_tgaLoader)) m_decalImages.LockActiveImage();
  const int count = static_cast<int>(m_decalFrames[static_cast<size_t>(m_currentDecalFrame)].size());
  // Module 0 is passed over here, and UpdateCarBodyWithDecalFrame starts from 1 as well.
  for (int k = 1; k < count; ++k) CreateDecalTextureEx(m_currentDecalFrame, k, r, g, b, dx, dy);
}

// Prepares one module's picture in placed->image without touching the body texture;
// UpdateCarBodyWithDecalFrameModuleEx draws it later. The three colour arguments are ignored.
void RaceCar::CreateDecalTextureEx(int frame, int k, uint8_t, uint8_t, uint8_t, int dx, int dy) {
  DecalFrameModule* placed = GetDecalFrameModule(frame, k);
  if (!placed || !placed->module) return;
  DecalModule& module = *placed->module;
  m_decalImages.ActivateDecalImage(module.imageId, m_tgaLoader);
  const RO_Texture& sheet = m_decalImages.GetDecalImage();
  if (!sheet.GetData()) return;
  const BasicRectangle<short>& rect = module.rect;
  // The transforms and the blend work on 32-bit pixels only.
  if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.x + rect.width > sheet.GetWidth() ||
      rect.y + rect.height > sheet.GetHeight() || sheet.GetBytesPerPixel() != 4) {
    // The mark is on the shared module, so it counts for every placement that names it. Drawing
    // stops at the first placement whose module is marked.
    module.invalid = 1;
    return;
  }
  // Each call cuts fresh pixels from the sheet, so flips, scaling and shading do not pile up on an
  // earlier result.
  delete placed->image;
  placed->image = new RawImageData(rect.width, rect.height, sheet.GetBytesPerPixel());
  placed->image->PopulateWithDecalExtract(rect, sheet);
  // The offsets are added to the stored placement and accumulate from call to call: x = 40 with dx
  // = 5 gives 45, then 50.
  placed->x += dx;
  placed->y += dy;
  placed->image->x = static_cast<int16_t>(placed->x);
  placed->image->y = static_cast<int16_t>(placed->y);
  if (m_bodyTexture && m_bodyTexture->getWidth() == 256 && m_bodyTexture->getHeight() == 256)
    placed->image->ResizeToHalf();
  // The flips come before the turn. With just one flip set, the other order would give a different
  // picture, since a horizontal flip followed by a quarter turn equals the turn followed by a
  // vertical flip.
  if (placed->IsHorizontalFlipFlagOn()) placed->image->FlipHorizontally();
  if (placed->IsVerticalFlipFlagOn()) placed->image->FlipVertically();
  if (placed->IsRotate90FlagOn()) placed->image->Rotate90DegreesClockWise();

  BasicRectangle<int> onBody, inImage;
  placed->CalcIntersectionWithCarBody(m_bodyTexture, onBody, inImage);
  RO_Texture body;
  // Shading comes from the body's texture file and not from m_bodyTexture, so decals already laid
  // on the car do not affect it.
  if (!body.Load(m_bodyTextureName, m_tgaLoader) || body.GetBytesPerPixel() != 4) return;
  for (int row = 0; row < onBody.height; ++row) {
    const int by = onBody.y + row;
    if (by >= body.GetHeight()) break;
    for (int col = 0; col < onBody.width; ++col) {
      const int bx = onBody.x + col;
      if (bx >= body.GetWidth()) break;
      uint8_t* d = placed->image->GetDataPtr(inImage.x + col, inImage.y + row);
      if (d[3] == 0) continue;
      const uint8_t* s = body.GetDataPtr(bx, by);
      // A body value of 128 leaves the decal as it is, darker ones darken it and lighter ones
      // brighten it: 200 over 100 gives 172, and 200 over 220 gives 292, clamped to 255. Alpha is
      // kept.
      for (int c = 0; c < 3; ++c) d[c] = ClampByte(static_cast<int>(d[c]) + static_cast<int>(s[c]) - 128);
    }
  }
}

void RaceCar::UpdateCarBodyWithDecalFrame(int frame) {
  const std::vector<DecalFrameModule*>* modules = GetDecalFrame(frame);
  // A frame of 5 modules draws 1 to 4. A missing frame passes last = 0, so the loop draws nothing
  // and the body returns to its plain paint.
  UpdateCarBodyWithDecalFrameModuleEx(frame, 1, modules ? static_cast<int>(modules->size()) - 1 : 0);
}

void RaceCar::UpdateCarBodyWithDecalFrameModuleEx(int frame, int first, int last) {
  RO_Texture mask;
  const bool haveMask = mask.Load(m_bodyMaskName, m_tgaLoader) && mask.GetBytesPerPixel() == 4;
  if (m_bodyTexture) {
    uint32_t* target = static_cast<uint32_t*>(m_bodyTexture->map(video::EBMA_READ_WRITE, video::ETCMF_POSITIVE_X, 0));
    if (target) {
      const size_t words = static_cast<size_t>(SceneHelper::GetTextureDataSize(m_bodyTexture) / 4);
      // The body is restored from m_bodyPixels before anything is drawn, so the previous decals
      // vanish instead of being blended over. The copy is limited to the smaller of the two
      // buffers.
      std::memcpy(target, m_bodyPixels.data(), std::min(words, m_bodyPixels.size()) * 4);
      const int width = static_cast<int>(m_bodyTexture->getWidth());
      const int height = static_cast<int>(m_bodyTexture->getHeight());
      // Without a usable mask no decal is drawn, but the restored body above still stands.
      for (int k = first; haveMask && k <= last; ++k) {
        DecalFrameModule* placed = GetDecalFrameModule(frame, k);
        if (!placed || !placed->module || placed->module->invalid) break;
        // A module that CreateDecalTextureEx has not prepared yet is skipped, and the ones after
        // it are still drawn.
        if (!placed->image || !placed->image->data) continue;
        BasicRectangle<int> onBody, inImage;
        placed->CalcIntersectionWithCarBody(m_bodyTexture, onBody, inImage);
        for (int row = 0; row < onBody.height; ++row) {
          const int by = onBody.y + row;
          if (by >= height || by >= mask.GetHeight()) break;
          for (int col = 0; col < onBody.width; ++col) {
            const int bx = onBody.x + col;
            if (bx >= width || bx >= mask.GetWidth()) break;
            const uint8_t* m = mask.GetDataPtr(bx, by);
            uint32_t decal;
            std::memcpy(&decal, placed->image->GetDataPtr(inImage.x + col, inImage.y + row), 4);
            const uint32_t alpha = decal >> 24;
            // The mask lets a decal pixel through when byte 1 or byte 2 is exactly 255: 255 and 0
            // pass, 254 and 254 do not.
            if ((m[1] != 255 && m[2] != 255) || alpha == 0) continue;
            uint32_t& pixel = target[bx + by * width];
            pixel = SceneHelper::CombineColorsUsingTransparency(alpha, decal, pixel);
          }
        }
      }
      m_bodyTexture->unmap();
    }
    m_bodyTexture->bind(false);
  }
  if (m_wheelTexture) {
    if (void* rims = m_wheelTexture->map(video::EBMA_WRITE, video::ETCMF_POSITIVE_X, 0)) {
      const size_t bytes = std::min(static_cast<size_t>(SceneHelper::GetTextureDataSize(m_wheelTexture)),
                                    m_wheelPixels.size() * 4);
      std::memcpy(rims, m_wheelPixels.data(), bytes);
      m_wheelTexture->unmap();
    }
    m_wheelTexture->bind(false);
  }
}
