// The process-wide cache of resolved host names: up to 4 entries, filled in order and never
// replaced, searched and filled under one mutex (the ping thread resolves too). A name
// that finds the cache full is resolved again each time it is asked for.
//
// Entries are laid out as the platform's host entry (name, address length, one address).
// Names are resolved to one IPv4 address by the installed resolver: getaddrinfo by
// default; tests install their own so that no query leaves the machine.
#pragma once

#include <netdb.h>

namespace online {

enum { kHostCacheSize = 4, kHostNameLimit = 1024 };

// Resolves name to one IPv4 address (network order bytes); true on success.
typedef bool (*HostResolver)(const char* name, unsigned char address[4]);
// Null puts back getaddrinfo.
void setHostResolver(HostResolver resolver);

// getaddrinfo's first IPv4 address for name, uncached and whatever resolver is installed.
bool resolveIPv4(const char* name, unsigned char address[4]);

// A new host entry (name, length 4, one address); freed with freeHostEntry.
hostent* makeHostEntry(const char* name, const unsigned char address[4]);
void freeHostEntry(hostent* entry);

// The cached entry for name, or a fresh lookup: a new cache entry while there is room,
// else *uncached receives a new entry the caller frees (and is returned). Null for a null
// name, a name longer than 1024 characters or a failed lookup.
hostent* lookupHost(const char* name, hostent** uncached);

// Empties the cache, freeing its entries.
void clearHostCache();
int hostCacheCount();

}  // namespace online
