/*
 * Turns host names into hostent records and shares the first few across the process. lookupHost
 * searches the array, resolves outside the lock on a miss, then locks again to store the result.
 * g_mutex guards the array and its count, while the resolver pointer is atomic so that it can be
 * read without the lock. Records are built with new, so freeHostEntry is the only right way to
 * release them.
 */
#include "online/socket/HostCache.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "online/platform/ZQ_API.h"

namespace online {

bool resolveIPv4(const char* name, unsigned char address[4]) {
  addrinfo hints;
  std::memset(&hints, 0, sizeof(hints));
  hints.ai_family = AF_INET;
  // Naming one socket type keeps getaddrinfo from listing each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) return false;
  bool ok = false;
  for (addrinfo* a = found; a != nullptr && !ok; a = a->ai_next) {
    if (a->ai_family != AF_INET || a->ai_addr == nullptr) continue;
    const sockaddr_in* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
    std::memcpy(address, &in->sin_addr, 4);
    ok = true;
  }
  freeaddrinfo(found);
  return ok;
}

namespace {

std::atomic<HostResolver> g_resolver{nullptr};
std::mutex g_mutex;
hostent* g_entries[kHostCacheSize] = {nullptr};
int g_count = 0;

// The caller must hold g_mutex. The comparison is case-sensitive, so two spellings of one host
// take two entries.
hostent* findLocked(const char* name) {
  for (int i = 0; i < g_count; ++i) {
    if (std::strcmp(g_entries[i]->h_name, name) == 0) return g_entries[i];
  }
  return nullptr;
}

}  // namespace

void setHostResolver(HostResolver resolver) { g_resolver.store(resolver); }

hostent* makeHostEntry(const char* name, const unsigned char address[4]) {
  hostent* entry = new hostent();
  entry->h_name = ZQ_API_STRNEW(name);
  entry->h_aliases = nullptr;
  entry->h_addrtype = AF_INET;
  entry->h_length = 4;
  // Two pointers for one address: readers of a hostent expect the list to end in null.
  entry->h_addr_list = new char*[2];
  entry->h_addr_list[0] = new char[4];
  std::memcpy(entry->h_addr_list[0], address, 4);
  entry->h_addr_list[1] = nullptr;
  return entry;
}

void freeHostEntry(hostent* entry) {
  if (entry == nullptr) return;
  delete[] entry->h_name;
  if (entry->h_addr_list != nullptr) delete[] entry->h_addr_list[0];
  delete[] entry->h_addr_list;
  delete entry;
}

hostent* lookupHost(const char* name, hostent** uncached) {
  if (name == nullptr || std::strlen(name) > kHostNameLimit) return nullptr;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    hostent* cached = findLocked(name);
    if (cached != nullptr) return cached;
  }
  // The platform resolver blocks; the cache stays free for other threads meanwhile.
  unsigned char address[4] = {0, 0, 0, 0};
  HostResolver resolver = g_resolver.load();
  const bool ok = resolver != nullptr ? resolver(name, address) : resolveIPv4(name, address);
  if (!ok) return nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  hostent* cached = findLocked(name);  // another thread may have added it meanwhile
  if (cached != nullptr) return cached;
  hostent* entry = makeHostEntry(name, address);
  if (g_count < kHostCacheSize) {
    g_entries[g_count++] = entry;
    return entry;
  }
  // The slot's former record is freed here, so it must be null or come from makeHostEntry, and
  // pointers to it end with this call.
  if (uncached != nullptr) {
    freeHostEntry(*uncached);
    *uncached = entry;
    return entry;
  }
  // Without a slot nobody would own the record, so a full cache makes the lookup fail.
  freeHostEntry(entry);
  return nullptr;
}

// Pointers that lookupHost returned from the cache are invalid after this, including the m_host of
// a socket in mid-exchange.
void clearHostCache() {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (int i = 0; i < g_count; ++i) {
    freeHostEntry(g_entries[i]);
    g_entries[i] = nullptr;
  }
  g_count = 0;
}

int hostCacheCount() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_count;
}

}  // namespace online
