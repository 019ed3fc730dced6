// Sending, polling and dispatching of a web component.
#include "online/web/OrbixWebComponent.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "online/encoding/SSEncDec.h"
#include "online/http/OrbixHttp.h"
#include "online/platform/ZQ_API.h"
#include "online/web/OrbixObserver.h"
#include "online/web/OrbixRequestText.h"
#include "online/web/OrbixSereverConfig.h"

OrbixWebComponent::OrbixWebComponent(NoConfig)
    : m_url(nullptr), m_host(nullptr), m_path(nullptr), m_version(nullptr), m_http(nullptr), m_cursor(nullptr),
      m_remaining(0), m_active(false), m_sendTime(0), m_functionNumber(-1) {}

OrbixWebComponent::OrbixWebComponent() : OrbixWebComponent(NoConfig()) {
  LoadConfig();
  m_http = new OrbixHttp(m_host, m_version, m_path);
}

OrbixWebComponent::~OrbixWebComponent() {
  delete[] m_url;
  delete[] m_host;
  delete[] m_path;
  delete[] m_version;
  delete m_http;
}

int OrbixWebComponent::LoadConfig() {
  SetServiceURL(OrbixSereverConfig::GetOrbiqerURL());
  SetVersion(OrbixSereverConfig::GetPhpVer());
  m_TQI = static_cast<unsigned int>(OrbixSereverConfig::GetTqi());
  return 1;
}

void OrbixWebComponent::SetVersion(const char* text) {
  delete[] m_version;
  m_version = text != nullptr ? ZQ_API_STRNEW(text) : nullptr;
}

void OrbixWebComponent::SetServiceURL(const char* url) {
  delete[] m_url;
  delete[] m_host;
  delete[] m_path;
  m_url = m_host = m_path = nullptr;
  const char* slashes = url != nullptr ? std::strstr(url, "//") : nullptr;
  if (slashes == nullptr) return;
  const char* host = slashes + 2;
  if (std::strlen(host) > 255) return;
  // The host runs up to the first '/', which starts the path (none: an empty path).
  const size_t hostLength = std::strcspn(host, "/");
  const char* path = host[hostLength] == '/' ? host + hostLength : nullptr;
  if (hostLength == 0) return;
  m_url = ZQ_API_STRNEW(url);
  m_host = new char[hostLength + 1]();
  std::memcpy(m_host, host, hostLength);
  m_path = ZQ_API_STRNEW(path != nullptr ? path : "");
}

int OrbixWebComponent::WriteRequestPrefix(char* buffer, size_t size, int function) const {
  const int n = std::snprintf(nullptr, 0, "f|%d|i|%d|u|%s|", function, static_cast<int>(m_TQI),
                              m_UID != nullptr ? m_UID : "");
  if (n < 0 || static_cast<size_t>(n) + 1 > size) return -1;
  std::snprintf(buffer, size, "f|%d|i|%d|u|%s|", function, static_cast<int>(m_TQI), m_UID != nullptr ? m_UID : "");
  return n;
}

int OrbixWebComponent::AppendRequestField(char* buffer, size_t size, const char* key, const char* value) {
  const size_t have = std::strlen(buffer);
  const size_t k = key != nullptr ? std::strlen(key) : 0;
  const size_t v = value != nullptr ? std::strlen(value) : 0;
  if (have + k + v + 2 + 1 > size) return -1;
  char* out = buffer + have;
  if (k > 0) std::memcpy(out, key, k);
  out[k] = '|';
  if (v > 0) std::memcpy(out + k + 1, value, v);
  out[k + 1 + v] = '|';
  out[k + 2 + v] = '\0';
  return static_cast<int>(have + k + v + 2);
}

int OrbixWebComponent::sendRequest(const char* text, bool post, bool withVersion) {
  // A new request abandons the one still waiting.
  if (m_active) Cancel();
  char number[kTokenSize];
  getValue(text, number, sizeof(number), 1, '|');
  const int function = ZQ_API_ATOI(number);
  char* blob = text != nullptr && m_url != nullptr ? SSEncDec_String2Blob(text) : nullptr;
  if (blob == nullptr) {
    reportFailure(function, kNotSent);
    return 0;
  }
  std::string query = "b=";
  query += blob;
  delete[] blob;
  int sent = 0;
  if (post) {
    sent = m_http->sendByPost(m_url, query.c_str());
  } else if (query.size() + 1 <= kQuerySize) {
    sent = withVersion ? m_http->sendByGet(m_url, query.c_str()) : m_http->sendByGetWithNoVer(m_url, query.c_str());
  }
  if (sent == 0) {
    reportFailure(function, kNotSent);
    return 0;
  }
  m_active = true;
  m_functionNumber = function;
  m_sendTime = ZQ_API_GET_TIME();
  return 1;
}

int OrbixWebComponent::SendByGet(const char* text) {
  if (text == nullptr || std::strlen(text) + 1 > kRequestSize) {
    if (m_active) Cancel();
    char number[kTokenSize];
    getValue(text, number, sizeof(number), 1, '|');
    reportFailure(ZQ_API_ATOI(number), kNotSent);
    return 0;
  }
  return sendRequest(text, false, true);
}

int OrbixWebComponent::SendByPost(const char* text) { return sendRequest(text, true, true); }

void OrbixWebComponent::Cancel() {
  m_active = false;
  m_cursor = nullptr;
  m_remaining = 0;
  if (m_http != nullptr) m_http->Cancel();
  m_sendTime = 0;
  m_functionNumber = -1;
}

OrbixWebComponent::TransportStep OrbixWebComponent::stepTransport(int* requestFunction) {
  if (!m_active || m_http == nullptr) return STEP_IDLE;
  m_http->UpdateRequest();
  *requestFunction = m_functionNumber;
  if (m_http->IsInProgress()) {
    if (ZQ_API_TIME_DIFF(ZQ_API_GET_TIME(), m_sendTime) <= kRequestTimeoutMs) return STEP_WAITING;
    Cancel();
    return STEP_TIMED_OUT;
  }
  m_active = false;
  if (m_http->IsErrorOccurred()) {
    Cancel();
    return STEP_FAILED;
  }
  return STEP_ENDED;
}

void OrbixWebComponent::Update() {
  int function = -1;
  switch (stepTransport(&function)) {
    case STEP_TIMED_OUT: reportTimeout(function); break;
    case STEP_FAILED: reportNetworkError(); break;
    case STEP_ENDED: OnUpdateParse(); break;
    default: break;
  }
}

void OrbixWebComponent::OnUpdateParse() {
  StartResponseParser(m_http->GetResponse(), m_http->GetResponseLen());
  if (m_cursor == nullptr || m_remaining <= 0) {
    reportNetworkError();
    return;
  }
  char field[kRequestSize];
  GetNextResponseToken(field, sizeof(field));
  if (std::strcmp(field, "f") != 0 && std::strcmp(field, "g") != 0) {
    reportNetworkError();
    return;
  }
  const char kind[2] = {field[0], '\0'};
  GetNextResponseToken(field, sizeof(field));
  const int functionId = GetFunctionID(kind, ZQ_API_ATOI(field));
  if (!IsNextResponseStringToken("r")) {
    reportNetworkError();
    return;
  }
  GetNextResponseToken(field, sizeof(field));
  if (std::strcmp(field, "s") == 0) {
    OnUpdateSuccess(functionId);
  } else if (std::strcmp(field, "e") == 0) {
    OnUpdateFailure(functionId);
  }
}

void OrbixWebComponent::OnUpdateSuccess(int functionId) { reportSuccess(functionId, m_cursor, m_remaining); }

void OrbixWebComponent::OnUpdateFailure(int functionId) { reportFailure(functionId, GetNextResponseIntToken()); }

int OrbixWebComponent::GetFunctionID(const char* kind, int number) {
  if (kind != nullptr && std::strcmp(kind, "f") == 0) return number;
  if (kind != nullptr && std::strcmp(kind, "g") == 0) return number + 500;
  return -1;
}

void OrbixWebComponent::reportNetworkError() {
  if (m_observer != nullptr) m_observer->OnNetworkError();
}

void OrbixWebComponent::reportTimeout(int functionId) {
  if (m_observer != nullptr) m_observer->OnRequestTimeout(functionId);
}

void OrbixWebComponent::reportSuccess(int functionId, const char* rest, int length) {
  if (m_observer != nullptr) m_observer->OnRequestSuccess(functionId, rest, length);
}

void OrbixWebComponent::reportFailure(int functionId, int code) {
  if (m_observer != nullptr) m_observer->OnRequestFailure(functionId, code);
}

std::string OrbixWebComponent::restText() const {
  if (m_cursor == nullptr || m_remaining <= 0) return std::string();
  const void* zero = std::memchr(m_cursor, '\0', static_cast<size_t>(m_remaining));
  const size_t n = zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - m_cursor)
                                   : static_cast<size_t>(m_remaining);
  return std::string(m_cursor, n);
}

int OrbixWebComponent::refuseRequest(int function) {
  reportFailure(function, kNotSent);
  return 0;
}

int OrbixWebComponent::sendText(int function, const OrbixRequestText& text, bool post) {
  if (!text.ok()) return refuseRequest(function);
  return post ? SendByPost(text.c_str()) : SendByGet(text.c_str());
}
