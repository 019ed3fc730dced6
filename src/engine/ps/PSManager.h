// Composes particle systems: a record type and nine models (generation, size, colour,
// emitter, motion, forces, spin, life, render data) become one class that derives from
// IParticleSystem and every model in that order, all sharing one virtual IParticleContext.
// The object is zero-filled before its constructors run, so a model field that no
// constructor sets starts at 0.
//
//   IParticleSystem<SNPSParticle>* s = PSManager::getInstance().createParticleSystem<
//       SNPSParticle, SNPSGenerationModel<SNPSParticle>, ..., Render>();
//   s->init();
//   s->update(0.033f);
//   delete s;
#pragma once

#include <cstddef>
#include <cstring>
#include <new>

#include "ps/IParticleSystem.h"

namespace strova {
namespace ps {

class PSManager {
 public:
  static PSManager& getInstance();

  template <typename P, typename Generation, typename Size, typename Color, typename Emitter, typename Motion,
            typename Forces, typename Spin, typename Life, typename RenderData>
  IParticleSystem<P>* createParticleSystem() const {
    class Mixin final : public IParticleSystem<P>,
                        public Generation,
                        public Size,
                        public Color,
                        public Emitter,
                        public Motion,
                        public Forces,
                        public Spin,
                        public Life,
                        public RenderData {
     public:
      static void* operator new(std::size_t bytes) {
        void* block = ::operator new(bytes);
        std::memset(block, 0, bytes);
        return block;
      }
      static void operator delete(void* block) { ::operator delete(block); }
    };
    return new Mixin();
  }

 private:
  PSManager() {}
  ~PSManager() {}
};

}  // namespace ps
}  // namespace strova
