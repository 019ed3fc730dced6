/*
 * Forwards each device query to a static Java method, through one class reference and one method
 * table that Init sets up and ResetForTests drops. The text queries share copyInto, which moves
 * the Java result into the caller's buffer; currentTime reads the system clock and needs no Init.
 */
#include "ADevice.h"

#include "JniNames.h"
#include "JniSupport.h"

#include <sys/time.h>

#include <cstdlib>
#include <cstring>

using namespace jnisupport;

namespace {

SJavaClass cDevice{"QZUtils.Device"};

// Indexes into s_methods: both lists must keep the same order, with kMethodCount last to size the
// table.
enum { kIMEI, kOperator, kLineNumber, kGameVersion, kIsWifiEnable, kGetHostName, kSetUniqueCode, kUserAgent, kMethodCount };

SStaticMethod s_methods[kMethodCount] = {
    {"a", "()[B"}, {"b", "()[B"}, {"c", "()[B"}, {"d", "()[B"},
    {"IsWifiEnable", "()Z"}, {"getHostName", "()[B"}, {"e", "(I)V"}, {"f", "()[B"},
};

void copyInto(int method, char* buf, int len) {
  if (buf == nullptr || len <= 0) return;
  std::memset(buf, 0, static_cast<size_t>(len));
  char* text = CallText(cDevice, s_methods[method]);
  // Without a text the buffer stays zeroed, so the caller reads an empty string.
  if (text == nullptr) return;
  std::strncpy(buf, text, static_cast<size_t>(len - 1));
  // The text from CallText is a heap copy owned here.
  std::free(text);
}

}  // namespace

void ADevice::Init(JNIEnv* env, jclass clazz) {
  TakeClassRef(env, cDevice, clazz);
  FindStaticMethods(env, cDevice, s_methods, kMethodCount);
}

void ADevice::getIMEI(char* buf, int len) { copyInto(kIMEI, buf, len); }
void ADevice::getOperatorName(char* buf, int len) { copyInto(kOperator, buf, len); }
void ADevice::getLineNumber(char* buf, int len) { copyInto(kLineNumber, buf, len); }
void ADevice::getUserAgent(char* buf, int len) { copyInto(kUserAgent, buf, len); }
void ADevice::getHostName(char* buf, int len) { copyInto(kGetHostName, buf, len); }
void ADevice::getGameVersion(char* buf, int len) { copyInto(kGameVersion, buf, len); }
bool ADevice::isWifiEnable() { return CallBoolean(cDevice, s_methods[kIsWifiEnable]); }
void ADevice::setUniqueCode(int code) { CallVoidInt(cDevice, s_methods[kSetUniqueCode], code); }

int64_t ADevice::currentTime() {
  struct timeval now;
  gettimeofday(&now, nullptr);
  // Widened before multiplying, so a 32-bit time_t cannot overflow. 12 s and 345678 us give 12000
  // + 345 = 12345.
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

void ADevice::ResetForTests() {
  ReleaseClassRef(Env(), cDevice);
  ForgetMethods(s_methods, kMethodCount);
}

extern "C" {

JNIEXPORT void JNICALL KESTR_JNI(QZUtils_Device, nativeInit)(JNIEnv* env, jclass clazz) { ADevice::Init(env, clazz); }

}  // extern "C"
