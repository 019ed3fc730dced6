// The matching singleton by provider: the local network, Bluetooth and the online lobby.
#include <android/log.h>

#include "net/core/CMatching.h"
#include "net/matching/CMatchingBluetooth.h"
#include "net/matching/CMatchingLocal.h"
#include "net/vexnet/CMatchingVexnet.h"

// Creates the object on the first call and returns the same one while s_Matching stays set. The
// pointer is assigned after the constructor returns, so a Get call made inside that constructor
// would still find null.
CMatching* CMatching::Get() {
  if (s_Matching != nullptr) return s_Matching;
  // The fallback is stored, so the provider reads as LOCAL from here on.
  if (s_matchingProvider == MATCHING_PROVIDER_NONE) s_matchingProvider = MATCHING_PROVIDER_LOCAL;
  switch (s_matchingProvider) {
    case MATCHING_PROVIDER_LOCAL:
      s_Matching = new CMatchingLocal();
      s_createdByGet = true;
      break;
    case MATCHING_PROVIDER_BLUETOOTH:
      s_Matching = new CMatchingBluetooth();
      s_createdByGet = true;
      break;
    case MATCHING_PROVIDER_VEXNET:
      s_Matching = new CMatchingVexnet(false);
      s_createdByGet = true;
      break;
    case MATCHING_PROVIDER_VEXNET_FLAGGED:
      s_Matching = new CMatchingVexnet(true);
      s_createdByGet = true;
      break;
    // s_Matching stays null, so the caller gets null and the next call tries and logs again.
    default:
      __android_log_print(ANDROID_LOG_ERROR, "Net", "matching provider %d is not one of the providers: no matching",
                          static_cast<int>(s_matchingProvider));
      break;
  }
  return s_Matching;
}
