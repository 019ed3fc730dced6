// The full variant of the common game header: the camera variant (GameHeaderCamera.h)
// plus the registration of the sixteen game messages, which this file's static
// initialiser runs into its own messageCreationMap (net/game/GameMessages.h).
//
//   #include "platform/hub/GameHeaderFull.h"   // in the application object's file
#pragma once

#include "net/game/GameMessages.h"
#include "platform/hub/GameHeaderCamera.h"
