// The sound engine as a test hears it: its process state reset and its OpenSL ES output in
// manual mode, where the test pulls the buffers itself (no device thread), on API level 9.
#pragma once

#include <kestrhost/opensles_control.h>

#include "driver/DriverAndroid.h"
#include "driver/DriverCallbackSource.h"

namespace kestrtest {

inline void resetCapturedSoundOutput() {
  kestrhost::ResetSL();
  kestrhost::SetSLManualMode(true);
  wum::DriverAndroid::ResetProcessState();
  WumSetAndroidAPILevel(9);
  wum::DriverCallbackSourceInterface::ResetClassState();
}

}  // namespace kestrtest
