/*
 * Moves a render pass's fixed state to and from attributes; reading it back also marks what was
 * derived from the old block as stale.
 */
#include "video/material/SRenderPass.h"

#include "io/IAttributes.h"
#include "io/SAttributeReadWriteOptions.h"

namespace strova {
namespace video {

void SRenderPass::serializeAttributes(io::IAttributes* attributes, io::SAttributeReadWriteOptions* options) const {
  if (options && (options->Flags & 2) && Shader) {
    attributes->push("Shader");
    Shader->serializeAttributes(attributes);
    attributes->pop();
  }
  attributes->push("Render States");
  RenderState.serializeAttributes(attributes);
  attributes->pop();
}

void SRenderPass::deserializeAttributes(io::IAttributes* attributes, io::SAttributeReadWriteOptions*) {
  attributes->push("Render States");
  // Reading fills a local that starts from the defaults, so RenderState is replaced by one
  // whole-block assignment.
  detail::renderpass::SRenderState state;
  state.deserializeAttributes(attributes);
  RenderState = state;
  RenderStateDirty = 1;
  HashCodeDirty = 1;
  detail::invalidateMaterialSortKeys();
  attributes->pop();
}

}  // namespace video
}  // namespace strova
