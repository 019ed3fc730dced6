#include "net/root/ResetForTests.h"

#include "net/core/CMatching.h"
#include "net/core/NetFrame.h"
#include "net/core/NetStruct.h"
#include "net/core/PlatformHooks.h"
#include "net/message/CMessage.h"

namespace net {

void ResetAllForTests() {
  SetFrameCounter(0);
  SetFrameNetworkTime(0);
  NetStruct::s_changeCounter = 0;
  CMessage::m_messageSerial = 0;
  CMatching::ResetForTests();
  ResetPlatformHooks();
}

}  // namespace net
