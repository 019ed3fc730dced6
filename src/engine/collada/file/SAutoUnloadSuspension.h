// Suspends the resource file manager's auto-unload for a scope, so that a temporary
// database handle made by a one-shot builder does not unload the file it was made for.
#pragma once

#include "collada/file/CResFileManager.h"

namespace strova {
namespace collada {

struct SAutoUnloadSuspension {
  SAutoUnloadSuspension() : Manager(CResFileManager::Inst), Saved(Manager && Manager->getAutoUnload()) {
    if (Manager) Manager->setAutoUnload(false);
  }
  ~SAutoUnloadSuspension() {
    if (Manager) Manager->setAutoUnload(Saved);
  }
  SAutoUnloadSuspension(const SAutoUnloadSuspension&) = delete;
  SAutoUnloadSuspension& operator=(const SAutoUnloadSuspension&) = delete;

  CResFileManager* Manager;
  bool Saved;
};

}  // namespace collada
}  // namespace strova
