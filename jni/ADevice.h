// Device identity through the Java class QZUtils.Device. Each text query zero-fills the
// caller's buffer and copies at most its length minus one bytes, so the text stays
// terminated. Nothing in the game calls these.
#pragma once

#include <jni.h>

#include <cstdint>

class ADevice {
 public:
  static void Init(JNIEnv* env, jclass clazz);

  static void getIMEI(char* buf, int len = 255);
  static void getOperatorName(char* buf, int len = 255);
  static void getLineNumber(char* buf, int len = 255);
  static void getUserAgent(char* buf, int len = 255);
  static void getHostName(char* buf, int len = 255);
  static void getGameVersion(char* buf, int len = 7);
  static bool isWifiEnable();
  static void setUniqueCode(int code);
  // Wall-clock milliseconds: seconds * 1000 + microseconds / 1000.
  static int64_t currentTime();

  static void ResetForTests();
};
