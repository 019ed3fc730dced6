// The bake of a particle system's render data: the template mesh's vertex block is copied
// once per particle into the render streams (both share one interleaved layout), then the
// copies are rewritten per particle, by the billboard bakers (quad corners, normal,
// texture coordinates, colour) or the generic bakers (positions of a mesh particle).
//
// `count` particles from the front of the array are baked; the caller keeps it within the
// render buffer. The bakers' scratch values are statics: one bake at a time.
#pragma once

#include <cstring>

#include "core/CMatrix4.h"
#include "ps/IParticleContext.h"
#include "ps/PSBakers.h"
#include "video/CVertexStreams.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace video {

template <typename P>
class CParticleSystemBaker {
 public:
  template <typename ColorBaker, typename NormalBaker, typename PositionBaker, typename TexCoordsBaker,
            typename ShaderBaker>
  static void bake(ps::IParticleContext<P>& ctx, CVertexStreams& templ, CVertexStreams& render, unsigned int count,
                   const core::CMatrix4<float>& view, CMaterial* /*material*/) {
    const unsigned int templateVertices = templ.getVertexCount();
    if (count == 0 || templateVertices == 0) return;
    if (!copyTemplate(templ, render, count)) return;
    if constexpr (PositionBaker::IsBillboard)
      bakeBillboards<PositionBaker, NormalBaker, TexCoordsBaker, ColorBaker>(ctx, render, count, templateVertices,
                                                                              view);
    else
      bakeGeneric<PositionBaker>(ctx, render, count, templateVertices);
  }

 private:
  // One memcpy of the template's leading vertex block per particle.
  static bool copyTemplate(CVertexStreams& templ, CVertexStreams& render, unsigned int count) {
    IBuffer* out = render.getStreams()[0].Buffer.get();
    const IBuffer* in = templ.getStreams()[0].Buffer.get();
    if (!out || !in) return false;
    const size_t block = static_cast<size_t>(templ.getVertexCount()) * render.getStreams()[0].Stride;
    void* dst = out->map(EBMA_DEVICE_WRITE);
    if (!dst) return false;
    const void* src = in->map(EBRMA_READ);
    if (!src) {
      out->unmap();
      return false;
    }
    unsigned char* d = static_cast<unsigned char*>(dst);
    for (unsigned int i = 0; i < count; ++i) std::memcpy(d + i * block, src, block);
    in->unmap();
    out->unmap();
    return true;
  }

  static SVertexStream* streamOf(CVertexStreams& s, E_VERTEX_ATTRIBUTE a) {
    SVertexStream* found = s.getStream(a);
    return found == s.getStreamsEnd() ? nullptr : found;
  }

  template <typename Position, typename Normal, typename TexCoords, typename Color>
  static void bakeBillboards(ps::IParticleContext<P>& ctx, CVertexStreams& render, unsigned int count,
                             unsigned int templateVertices, const core::CMatrix4<float>& view) {
    SVertexStream* ps = streamOf(render, EVA_POSITION);
    if (!ps) return;
    SVertexStream::SMapBuffer<core::vector3df> positions(*ps, EBMA_READ_WRITE);
    if (!positions.isValid()) return;
    SVertexStream empty;
    SVertexStream* ns = streamOf(render, EVA_NORMAL);
    SVertexStream* ts = streamOf(render, EVA_TEXCOORD0);
    SVertexStream* cs = streamOf(render, EVA_COLOR0);
    SVertexStream::SMapBuffer<core::vector3df> normals(ns ? *ns : empty, EBMA_READ_WRITE);
    SVertexStream::SMapBuffer<core::vector2df> texCoords(ts ? *ts : empty, EBMA_READ_WRITE);
    SVertexStream::SMapBuffer<SColor> colors(cs ? *cs : empty, EBMA_READ_WRITE);
    Normal::Normal = core::vector3df(-view[2], -view[6], -view[10]);
    Position::getPerParticleSystemPosition(ctx, view);
    const unsigned int corners = templateVertices < 4 ? templateVertices : 4;
    const P* particles = ctx.particlesBegin();
    for (unsigned int i = 0; i < count; ++i) {
      const P& p = particles[i];
      TexCoords::getPerParticleTexCoords(ctx, p);
      Color::Color = p.Color;
      Position::getPerParticlePosition(ctx, p);
      const core::vector3df origin = p.Position + Position::Pivot;
      const unsigned int first = i * templateVertices;
      for (unsigned int k = 0; k < corners; ++k) {
        positions[first + k] = origin + Position::Position[4 + k];
        if (normals.isValid()) normals[first + k] = Normal::Normal;
        if (texCoords.isValid()) texCoords[first + k] = TexCoords::TexCoords[k];
        if (colors.isValid()) colors[first + k] = Color::Color;
      }
    }
  }

  template <typename Position>
  static void bakeGeneric(ps::IParticleContext<P>& ctx, CVertexStreams& render, unsigned int count,
                          unsigned int templateVertices) {
    SVertexStream* ps = streamOf(render, EVA_POSITION);
    if (!ps) return;
    SVertexStream::SMapBuffer<core::vector3df> positions(*ps, EBMA_READ_WRITE);
    if (!positions.isValid()) return;
    Position::SceneNodeWorldMat = ctx.getWorldMatrixPtr();
    const P* particles = ctx.particlesBegin();
    for (unsigned int i = 0; i < count; ++i) {
      const P& p = particles[i];
      Position::getPerParticlePosition(ctx, p);
      for (unsigned int k = 0; k < templateVertices; ++k)
        Position::convertVertexPosition(p, i * templateVertices + k, k, positions);
    }
  }
};

}  // namespace video
}  // namespace strova
