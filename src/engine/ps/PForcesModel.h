// The forces model: owns the forces bound to a system and applies each once per step to
// all particles, in ascending priority. The list is sorted lazily (after an add or a
// removal by owner key), by insertion sort up to 16 forces (equal priorities keep their
// order) and by the standard introsort above.
#pragma once

#include <algorithm>

#include "core/SAllocator.h"
#include "ps/IParticleContext.h"
#include "ps/PForce.h"

namespace strova {
namespace ps {

template <typename P>
class PForcesModel : public virtual IParticleContext<P> {
 public:
  PForcesModel() : NeedsSort(false) {}
  ~PForcesModel() override {
    for (PForce<P>* f : Forces) delete f;
  }

  int addPForce(PForce<P>* force) override {
    if (Forces.size() == Forces.capacity()) Forces.reserve(Forces.empty() ? 1 : 2 * Forces.size());
    Forces.push_back(force);
    NeedsSort = true;
    return static_cast<int>(Forces.size());
  }

  // Deletes the first stored force with the argument's owner key.
  void removePForce(PForce<P>* force) override {
    for (size_t i = 0; i < Forces.size(); ++i) {
      if (Forces[i]->getOwnerKey() != force->getOwnerKey()) continue;
      delete Forces[i];
      Forces.erase(Forces.begin() + i);
      NeedsSort = true;
      return;
    }
  }

  void removePForce(int index) override {
    if (index < 0 || static_cast<size_t>(index) >= Forces.size()) return;
    delete Forces[index];
    Forces.erase(Forces.begin() + index);
  }

  void initPForcesModel() override {
    if (NeedsSort) sortForces();
  }
  void initPForces(P*, P*) override {}
  void applyPForces(P* first, P* last) override {
    if (NeedsSort) sortForces();
    for (PForce<P>* f : Forces) f->apply(first, last, this);
  }

  const core::vector<PForce<P>*>& getForces() const { return Forces; }

 private:
  static bool before(const PForce<P>* a, const PForce<P>* b) { return a->getPriority() < b->getPriority(); }

  void sortForces() {
    if (Forces.size() <= 16) {
      for (size_t i = 1; i < Forces.size(); ++i) {
        PForce<P>* f = Forces[i];
        size_t j = i;
        for (; j > 0 && before(f, Forces[j - 1]); --j) Forces[j] = Forces[j - 1];
        Forces[j] = f;
      }
    } else {
      std::sort(Forces.begin(), Forces.end(), before);
    }
    NeedsSort = false;
  }

  core::vector<PForce<P>*> Forces;
  bool NeedsSort;
};

}  // namespace ps
}  // namespace strova
