/*
 * Picks a texture from the elapsed time and writes it into the node's material on each pass, so
 * nothing but the start time and the list decides what shows. Looping wraps the step count; a
 * single run compares the clock with FinishTime and then holds the last entry. Nodes whose
 * material lacks a renderer or a texture parameter are left unchanged.
 */
#include "scene/animators/CSceneNodeAnimatorTexture.h"

#include "io/IAttributes.h"
#include "scene/ISceneNode.h"
#include "scene/animators/NumberedAttributeName.h"
#include "video/EShaderParameterTypes.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace scene {

CSceneNodeAnimatorTexture::CSceneNodeAnimatorTexture(
    const std::vector<boost::intrusive_ptr<video::ITexture>>& textures, unsigned int timePerFrame, bool loop,
    unsigned int startTime)
    : Textures(textures), TimePerFrame(timePerFrame), StartTime(startTime), Loop(loop) {
  // Four textures of 250 ms started at 1000 finish at 2000. Only a run without looping consults
  // this time.
  FinishTime = StartTime + TimePerFrame * static_cast<unsigned int>(Textures.size());
}

CSceneNodeAnimatorTexture::~CSceneNodeAnimatorTexture() { clearTextures(); }

void CSceneNodeAnimatorTexture::clearTextures() { Textures.clear(); }

void CSceneNodeAnimatorTexture::animateNode(ISceneNode* node, unsigned int timeMs) {
  if (!node || Textures.empty()) return;
  const unsigned int count = static_cast<unsigned int>(Textures.size());
  // The last texture is the default, kept when a single run is over. With three textures of 100 ms
  // started at 0, time 250 gives index 2; time 350 gives 3 % 3 = 0 when looping.
  unsigned int index = count - 1;
  if (Loop || timeMs < FinishTime)
    // No time per frame has no steps to count: the first texture stays.
    index = TimePerFrame ? ((timeMs - StartTime) / TimePerFrame) % count : 0;
  boost::intrusive_ptr<video::CMaterial> material = node->getMaterial(0);
  if (!material || !material->Renderer) return;
  // The id is looked up on each pass from the renderer the material has now; 0xffff means there is
  // no such parameter to set.
  const uint16_t id = material->Renderer->getParameterID(video::EPST_TEXTURE, 0);
  if (id == 0xffff) return;
  material->setParameter(id, 0u, Textures[index]);
}

void CSceneNodeAnimatorTexture::serializeAttributes(io::IAttributes* out,
                                                    io::SAttributeReadWriteOptions* options) const {
  out->addInt("TimePerFrame", static_cast<int>(TimePerFrame), false);
  out->addBool("Loop", Loop, false);
  unsigned int number = 1;
  // The counter ends one past the last texture, which is the number the editor's empty slot takes.
  for (const boost::intrusive_ptr<video::ITexture>& t : Textures)
    out->addTexture(numberedAttributeName("Texture", number++).c_str(), t, false);
  if (options && (options->Flags & kAttributeEditorSlot))
    out->addTexture(numberedAttributeName("Texture", number).c_str(), nullptr, false);
}

void CSceneNodeAnimatorTexture::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*) {
  TimePerFrame = static_cast<unsigned int>(in->getInt("TimePerFrame"));
  Loop = in->getBool("Loop");
  clearTextures();
  for (unsigned int number = 1;; ++number) {
    const core::stringc name = numberedAttributeName("Texture", number);
    if (!in->existsAttribute(name.c_str())) break;
    boost::intrusive_ptr<video::ITexture> texture = in->getTexture(name.c_str());
    // A null entry, such as the saved empty slot, is skipped but does not end the reading; later
    // textures move up one place.
    if (texture) Textures.push_back(texture);
  }
}

ISceneNodeAnimator* CSceneNodeAnimatorTexture::createClone() {
  // The clone gets its own list of references to the same textures and the same start time, so it
  // runs in step.
  return new CSceneNodeAnimatorTexture(Textures, TimePerFrame, Loop, StartTime);
}

}  // namespace scene
}  // namespace strova
