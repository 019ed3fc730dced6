// The bake of a particle system's render data: the template mesh's vertex block is copied
// once per particle into the render streams (both share one interleaved layout), then the
// copies are rewritten per particle, by the billboard bakers (quad corners, normal,
// texture coordinates, colour) or the generic bakers (positions of a mesh particle).
//
// `count` particles from the front of the array are baked; the caller keeps it within the
// render buffer. The bakers' scratch values are statics: one bake at a time.
#pragma once

#include <cstring>
#include <type_traits>

#include "core/CMatrix4.h"
#include "ps/IParticleContext.h"
#include "ps/PSBakers.h"
#include "ps/PSQuadBake.h"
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
    // A four-corner quad whose every byte the billboard bake writes needs no copy first.
    const bool rewritten = PositionBaker::IsBillboard && templateVertices == 4 && rewritesWholeVertex(render);
    if (!rewritten && !copyTemplate(templ, render, count)) return;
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

  // The render vertex is exactly position, normal, texture coordinates and colour, packed.
  static bool rewritesWholeVertex(const CVertexStreams& render) {
    const unsigned int all = (1u << EVA_POSITION) | (1u << EVA_NORMAL) | (1u << EVA_TEXCOORD0) | (1u << EVA_COLOR0);
    if (render.getStreamCount() != 4 || render.getActiveAttributeMask() != all) return false;
    const SVertexStream* s = render.getStreams();
    if (s[0].Stride != 12 + 12 + 8 + sizeof(SColor) || !s[0].Buffer) return false;
    unsigned int bytes = 0;
    for (unsigned int i = 0; i < 4; ++i) {
      if (s[i].Buffer != s[0].Buffer || s[i].Stride != s[0].Stride) return false;
      bytes += s[i].Attribute == EVA_COLOR0 ? (s[i].ComponentCount == 4 ? 4u : 0u) : 4u * s[i].ComponentCount;
    }
    // Colour as four bytes, the others as floats (3, 3 and 2 of them), filling the stride.
    return bytes == s[0].Stride && streamComponents(s, EVA_POSITION) == 3 && streamComponents(s, EVA_NORMAL) == 3 &&
           streamComponents(s, EVA_TEXCOORD0) == 2;
  }
  static unsigned int streamComponents(const SVertexStream* s, E_VERTEX_ATTRIBUTE a) {
    for (unsigned int i = 0; i < 4; ++i)
      if (s[i].Attribute == a) return s[i].ValueType == EVAVT_FLOAT ? s[i].ComponentCount : 0;
    return 0;
  }

  static SVertexStream* streamOf(CVertexStreams& s, E_VERTEX_ATTRIBUTE a) {
    SVertexStream* found = s.getStream(a);
    return found == s.getStreamsEnd() ? nullptr : found;
  }

  // The billboard bake: the packed quad layout goes through the block bake, any other
  // layout through the per-particle form. Both write the same bytes.
  template <typename Position, typename Normal, typename TexCoords, typename Color>
  static void bakeBillboards(ps::IParticleContext<P>& ctx, CVertexStreams& render, unsigned int count,
                             unsigned int templateVertices, const core::CMatrix4<float>& view) {
    constexpr bool standard = std::is_same<Position, ps::PSBillboardPositionBaker<P>>::value &&
                              std::is_same<Normal, ps::PSBillboardNormalBaker<P>>::value &&
                              std::is_same<TexCoords, ps::PSBillboardTexCoordsBaker<P>>::value &&
                              std::is_same<Color, ps::PSBillboardColorBaker<P>>::value;
    if constexpr (standard) {
      if (templateVertices == 4 && packedQuadLayout(render)) {
        bakePackedBillboards(ctx, render, count, view);
        return;
      }
    }
    bakeBillboardsPerParticle<Position, Normal, TexCoords, Color>(ctx, render, count, templateVertices, view);
  }

 public:
  // The billboard bake one particle at a time through the bakers' scratch values, for any
  // interleaved layout of the render streams.
  template <typename Position, typename Normal, typename TexCoords, typename Color>
  static void bakeBillboardsPerParticle(ps::IParticleContext<P>& ctx, CVertexStreams& render, unsigned int count,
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
    // The scratch statics are read into locals once per particle: the stores into the
    // vertex buffer could otherwise alias them and force a reload after every store.
    const core::vector3df normal = Normal::Normal;
    const bool hasNormals = normals.isValid(), hasTexCoords = texCoords.isValid(), hasColors = colors.isValid();
    for (unsigned int i = 0; i < count; ++i) {
      const P& p = particles[i];
      TexCoords::getPerParticleTexCoords(ctx, p);
      Color::Color = p.Color;
      Position::getPerParticlePosition(ctx, p);
      const core::vector3df origin = p.Position + Position::Pivot;
      const core::vector3df offsets[4] = {Position::Position[4], Position::Position[5], Position::Position[6],
                                          Position::Position[7]};
      const core::vector2df uv[4] = {TexCoords::TexCoords[0], TexCoords::TexCoords[1], TexCoords::TexCoords[2],
                                     TexCoords::TexCoords[3]};
      const SColor colour = Color::Color;
      const unsigned int first = i * templateVertices;
      for (unsigned int k = 0; k < corners; ++k) {
        positions[first + k] = origin + offsets[k];
        if (hasNormals) normals[first + k] = normal;
        if (hasTexCoords) texCoords[first + k] = uv[k];
        if (hasColors) colors[first + k] = colour;
      }
    }
  }

 private:
  // The render vertex is position, first texture coordinates, normal and colour, packed in
  // that order (the layout setupStreams gives those four attributes).
  static bool packedQuadLayout(const CVertexStreams& render) {
    if (!rewritesWholeVertex(render)) return false;
    const SVertexStream* s = render.getStreams();
    for (unsigned int i = 0; i < 4; ++i) {
      const unsigned int expected = s[i].Attribute == EVA_POSITION    ? 0u
                                    : s[i].Attribute == EVA_TEXCOORD0 ? 12u
                                    : s[i].Attribute == EVA_NORMAL    ? 20u
                                                                      : 32u;
      if (s[i].Offset != expected) return false;
    }
    return true;
  }

  // The same bake as bakeBillboardsPerParticle for the packed quad layout, in blocks; the
  // scratch values end as the per-particle form leaves them (the last particle's).
  static void bakePackedBillboards(ps::IParticleContext<P>& ctx, CVertexStreams& render, unsigned int count,
                                   const core::CMatrix4<float>& view) {
    typedef ps::PSBillboardPositionBaker<P> Position;
    if (count == 0) return;
    SVertexStream::SMapBuffer<unsigned char> bytes(*streamOf(render, EVA_POSITION), EBMA_READ_WRITE);
    if (!bytes.isValid()) return;
    ps::PSBillboardNormalBaker<P>::Normal = core::vector3df(-view[2], -view[6], -view[10]);
    Position::getPerParticleSystemPosition(ctx, view);
    ps::SQuadBakeAxes axes;
    axes.X = Position::Position[2];
    axes.Y = Position::Position[3];
    axes.Back = Position::Position[1];
    axes.Normal = ps::PSBillboardNormalBaker<P>::Normal;
    axes.AlignToVelocity = ctx.AlignToVelocity;
    const core::vector2df fixedUV[4] = {
        ps::PSBillboardTexCoordsBaker<P>::TexCoords[0], ps::PSBillboardTexCoordsBaker<P>::TexCoords[1],
        ps::PSBillboardTexCoordsBaker<P>::TexCoords[2], ps::PSBillboardTexCoordsBaker<P>::TexCoords[3]};
    const P* particles = ctx.particlesBegin();
    ps::bakePackedQuads(particles, count, axes, fixedUV, reinterpret_cast<float*>(&bytes[0]));
    const P& last = particles[count - 1];
    ps::PSBillboardTexCoordsBaker<P>::getPerParticleTexCoords(ctx, last);
    ps::PSBillboardColorBaker<P>::Color = last.Color;
    Position::getPerParticlePosition(ctx, last);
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
