/*
 * Keeps one atomic pointer to the caller's record, so installing and fetching need no lock.
 */
#include "kestrbase/file/PackageResources.h"

#include <atomic>

namespace {
std::atomic<const SPackageResourceSource*> g_source{nullptr};
}

void SetPackageResourceSource(const SPackageResourceSource* source) { g_source.store(source); }
const SPackageResourceSource* GetPackageResourceSource() { return g_source.load(); }
