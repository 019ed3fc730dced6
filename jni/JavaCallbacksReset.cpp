/*
 * Runs the per-class resets in turn, after which Java calls need nativeInit again.
 */
#include "ADevice.h"
#include "JavaCallbacks.h"
#include "JniReset.h"

void JavaCallbacksResetForTests() {
  QZGameResetForTests();
  GameRendererResetForTests();
  QZMediaPlayerResetForTests();
  QZResLoaderResetForTests();
  ADevice::ResetForTests();
}
