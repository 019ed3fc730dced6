// Making and sending game messages from the network manager.
#pragma once

#include "net/game/GameMessages.h"
#include "net/message/CMessaging.h"

// A new message of the type with its serial, null when it cannot be made.
template <class T>
T* NewGameMessage() {
  return static_cast<T*>(CMessage::CreateMessage(T::TypeName(), true));
}

// To everyone; to one member when member is 0 or more. Without messaging the message is
// dropped.
inline void SendGameMessage(CMessage* message, int member = -1) {
  if (message == nullptr) return;
  if (!CMessaging::IsInitialized()) {
    delete message;
    return;
  }
  if (member >= 0) {
    CMessaging::Get()->SendMsgTo(message, member);
  } else {
    CMessaging::Get()->SendMsg(message);
  }
}
