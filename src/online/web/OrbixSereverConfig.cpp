// The server configuration component: its request, the reply's pairs and the fallback.
#include "online/web/OrbixSereverConfig.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "online/OnlineSettings.h"
#include "online/http/OrbixHttp.h"
#include "online/platform/ZQ_API.h"
#include "online/web/ConfigLines.h"

// Fetches the named configuration values once per process and keeps them in static storage shared
// by all instances. The constructor reads the local settings, SendGetServerConfig sends the
// request, and Update drives it until the reply, or else the cache file, has filled the map. The
// loaded flag is set only when the required keys are present, and from then on further sends are
// answered without a request.
char OrbixSereverConfig::s_gameVersion[50] = {0};
int OrbixSereverConfig::s_tqi = 0;
std::map<std::string, std::string> OrbixSereverConfig::s_urlMap;
bool OrbixSereverConfig::s_isLoadConfig = false;
bool OrbixSereverConfig::m_isConfigured = false;

namespace {

// The tm is cleared first so that no field is read uninitialised; localtime_r fills the caller's
// struct instead of a shared one.
void localCalendar(SServerConfigDate& date) {
  const time_t now = time(nullptr);
  tm local;
  std::memset(&local, 0, sizeof(local));
  localtime_r(&now, &local);
  date.year = local.tm_year;
  date.day = local.tm_yday;
}

void (*g_calendar)(SServerConfigDate&) = nullptr;

const char kEmpty[] = "";

}  // namespace

OrbixSereverConfig::OrbixSereverConfig(const char* gameVersion)
    : OrbixWebComponent(NoConfig()), m_savedDate{0, 0}, m_currentDate{0, 0} {
  // At most 49 characters are kept, and the cleared last byte ends the text. A null version leaves
  // the one set by an earlier instance.
  if (gameVersion != nullptr) {
    std::memset(s_gameVersion, 0, sizeof(s_gameVersion));
    std::strncpy(s_gameVersion, gameVersion, sizeof(s_gameVersion) - 1);
  }
  // The date is taken once, here, and SaveServerConfig writes this one into the cache. LoadConfig
  // must precede the transport, which is built from the host and path, because it sets the service
  // URL.
  GetCurTimeDate(m_currentDate);
  LoadConfig();
  m_http = new OrbixHttp(m_host, nullptr, m_path);
}

OrbixSereverConfig::~OrbixSereverConfig() {}

void OrbixSereverConfig::GetCurTimeDate(SServerConfigDate& date) {
  (g_calendar != nullptr ? g_calendar : &localCalendar)(date);
}

void OrbixSereverConfig::SetCalendar(void (*calendar)(SServerConfigDate& date)) { g_calendar = calendar; }

int OrbixSereverConfig::LoadConfig() {
  char path[1024];
  if (!ZQ_API_GetConfigFilePath(path, sizeof(path), "oconf.bar")) return 0;
  // The settings lines first: they may name the configuration service's host.
  const bool found = online::readConfigLines(path, [this](const char* key, const char* value) {
    // The identifier is kept twice: the static copy serves GetTqi and the check before sending,
    // the member is this component's own.
    if (std::strcmp(key, "TQI") == 0) {
      s_tqi = ZQ_API_ATOI(value);
      m_TQI = static_cast<unsigned int>(s_tqi);
    } else {
      online::applyOnlineSetting(key, value);
    }
  });
  if (!found) return 0;
  std::string url = "http://";
  url += online::onlineSettings().configHost;
  url += "/ope/ServerConfig.php";
  SetServiceURL(url.c_str());
  return 1;
}

int OrbixSereverConfig::SendGetServerConfig(int& result) {
  if (s_tqi == 0 || s_gameVersion[0] == '\0') {
    result = -1;
    return 0;
  }
  if (s_isLoadConfig) {
    result = 1;
    return 1;
  }
  // AddValue never overwrites, so values left from an earlier attempt would win over the new reply
  // if the map were not emptied.
  s_urlMap.clear();
  char text[kRequestSize];
  // With s_tqi 7 this gives "f|1|i|7|v|1.0.2|". The game version must be set but is not part of
  // the text.
  std::snprintf(text, sizeof(text), "f|%d|i|%d|v|%s|", kConfigFunction, s_tqi, "1.0.2");
  sendRequest(text, false, false);
  result = 0;
  return 1;
}

void OrbixSereverConfig::Update() {
  int function = -1;
  const TransportStep step = stepTransport(&function);
  if (step == STEP_ENDED) {
    OnUpdateParse();
    return;
  }
  if (step != STEP_TIMED_OUT && step != STEP_FAILED) return;
  // The service cannot be reached: the cached configuration stands in for its reply.
  if (function == kConfigFunction && loadConfigFromLocal() != 0) {
    reportSuccess(kConfigFunction, nullptr, 0);
    return;
  }
  if (step == STEP_TIMED_OUT) {
    reportTimeout(function);
  } else {
    reportNetworkError();
  }
}

bool OrbixSereverConfig::isComplete() {
  return s_urlMap.count("OrbiqerURL") != 0 && s_urlMap.count("ZQPHPVerNo") != 0 && s_urlMap.count("type") != 0;
}

// Stops at an empty key, which is also what the reader returns at the end of the reply. A key with
// an empty value is skipped, so it does not block a later value for the same key.
void OrbixSereverConfig::readPairs(bool readConfigured) {
  for (;;) {
    char key[kValueSize];
    char value[kValueSize];
    GetNextResponseToken(key, sizeof(key));
    if (key[0] == '\0') return;
    GetNextResponseToken(value, sizeof(value));
    if (value[0] == '\0') continue;
    if (readConfigured && std::strcmp(key, "configured") == 0) {
      m_isConfigured = ZQ_API_ATOI(value) == 1;
      continue;
    }
    AddValue(key, value);
  }
}

void OrbixSereverConfig::AddValue(const char* key, const char* value) {
  if (key == nullptr || value == nullptr) return;
  s_urlMap.emplace(key, value);  // a key already present keeps its first value
}

void OrbixSereverConfig::OnUpdateSuccess(int functionId) {
  if (functionId != kConfigFunction) {
    OrbixWebComponent::OnUpdateSuccess(functionId);
    return;
  }
  readPairs(true);
  // The flag stays false after an incomplete reply, so the next send empties the map and asks
  // again.
  if (!isComplete()) {
    reportFailure(kConfigFunction, kIncomplete);
    return;
  }
  s_isLoadConfig = true;
  // The result is not checked: a cache that cannot be written does not turn a good reply into a
  // failure.
  SaveServerConfig();
  reportSuccess(kConfigFunction, restOfReply(), restLength());
}

void OrbixSereverConfig::OnUpdateFailure(int functionId) {
  // The code is the first field and must be read before any pairs. For 101 the pairs are stored
  // although the request fails, and "configured" is then kept as an ordinary value.
  const int code = GetNextResponseIntToken();
  if (functionId == kConfigFunction && code == kPairsFollow) readPairs(false);
  reportFailure(functionId, code);
}

// The pointer belongs to the map entry and is valid until the map is cleared by a new request or a
// reset. A missing key gives an empty text, never null.
const char* OrbixSereverConfig::GetValue(const char* key) {
  if (key == nullptr) return kEmpty;
  const auto found = s_urlMap.find(key);
  return found != s_urlMap.end() ? found->second.c_str() : kEmpty;
}

// Saved on day 10 with days 7, the cache is current through day 17 and out of date from day 18. An
// earlier year is out of date whatever days says, even from December 31 to January 1.
bool OrbixSereverConfig::isOutOfDate(int days) const {
  if (m_savedDate.year < m_currentDate.year) return true;
  return m_savedDate.year == m_currentDate.year && m_savedDate.day + days < m_currentDate.day;
}

void OrbixSereverConfig::ResetForTests() {
  std::memset(s_gameVersion, 0, sizeof(s_gameVersion));
  s_tqi = 0;
  s_urlMap.clear();
  s_isLoadConfig = false;
  m_isConfigured = false;
  g_calendar = nullptr;
}
