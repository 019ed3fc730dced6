#include "online/web/OrbixLogin.h"

#include <cstring>

#include "online/platform/ZQ_API.h"
#include "online/web/OrbixReplyFields.h"
#include "online/web/OrbixRequestText.h"
#include "online/web/OrbixSereverConfig.h"

namespace {

const char* text(const char* value) { return value != nullptr ? value : ""; }

void replaceText(char*& slot, const char* value) {
  delete[] slot;
  slot = value != nullptr ? ZQ_API_STRNEW(value) : nullptr;
}

void copyCut(char* out, size_t size, const std::string& value) {
  std::memset(out, 0, size);
  std::memcpy(out, value.data(), value.size() < size - 1 ? value.size() : size - 1);
}

// Zero-fills a secret before its buffer is reused or goes away.
void wipe(char* buffer, size_t size) {
  volatile char* p = buffer;
  for (size_t i = 0; i < size; ++i) p[i] = 0;
}

bool allSafe(std::initializer_list<const char*> values) {
  for (const char* v : values)
    if (!OrbixRequestText::IsSafeValue(v)) return false;
  return true;
}

}  // namespace

OrbixLogin::OrbixLogin()
    : m_t(0), m_loggedIn(false), m_lastKeepAlive(0), m_pushHost(), m_pushPort(0), m_feedbackHost(),
      m_feedbackPort(0), m_publicPem(), m_privatePem(), m_privateKeyPassword(), m_productCount(0),
      m_productTQIs(nullptr), m_productIDs(nullptr), m_productNames(nullptr), m_language(nullptr), m_un(nullptr),
      m_n(nullptr), m_gct(nullptr), m_suggestedName() {}

OrbixLogin::~OrbixLogin() {
  clearProductInfo();
  wipe(m_privateKeyPassword, sizeof(m_privateKeyPassword));
  delete[] m_language;
  delete[] m_un;
  delete[] m_n;
  delete[] m_gct;
  m_loggedIn = false;
  m_t = 0;
}

int OrbixLogin::SendLogin(const char* user, const char* password, const char* deviceId, int o, const char* d,
                          const char* language, bool vexnetFlag) {
  if (user == nullptr || password == nullptr || !allSafe({user, password, deviceId, d, language}))
    return refuseRequest(15);
  OrbixRequestText request;
  request.add("f|%d|i|%d|", 15, static_cast<int>(m_TQI)).add("u|%s|p|%s|", user, password);
  if (o > 0) request.add("o|%d|", o);
  if (d != nullptr) request.add("d|%s|", d);
  request.add("un|%d|", 1).add("n|%d|", 1);
  if (language != nullptr) {
    request.add("l|%s|", language);
    replaceText(m_language, language);
  }
  if (m_t > 0) request.add("t|%d|", m_t);
  if (deviceId != nullptr) request.add("udid|%s|", deviceId);
  request.add("vexnet|%d|", vexnetFlag ? 1 : 0);
  const char* version = OrbixSereverConfig::GetGameVersion();
  if (version != nullptr && version[0] != '\0') request.add("ver|%s|", version);
  return sendText(15, request);
}

int OrbixLogin::sendRegister(const char* user, const char* password, const char* email, const char* country, int ef,
                             const char* deviceId, int o, const char* d, bool vexnetFlag) {
  if (user == nullptr || password == nullptr || email == nullptr || country == nullptr ||
      !allSafe({user, password, email, country, deviceId, d}))
    return refuseRequest(11);
  OrbixRequestText request;
  request.add("f|%d|i|%d|", 11, static_cast<int>(m_TQI))
      .add("u|%s|p|%s|e|%s|c|%s|ef|%d|o|%d|", user, password, email, country, ef, o);
  if (d != nullptr) request.add("d|%s|", d);
  if (deviceId != nullptr) request.add("udid|%s|", deviceId);
  const char* version = OrbixSereverConfig::GetGameVersion();
  if (version != nullptr && version[0] != '\0') request.add("ver|%s|", version);
  request.add("vexnet|%d|", vexnetFlag ? 1 : 0);
  return sendText(11, request);
}

int OrbixLogin::sendUserRequest(int function, const char* user, bool recordKeepAlive) {
  if (recordKeepAlive) m_lastKeepAlive = ZQ_API_GET_TIME();
  OrbixRequestText request;
  request.add("f|%d|i|%d|", function, static_cast<int>(m_TQI)).add("u|%s|", text(user));
  return sendText(function, request);
}

int OrbixLogin::SendKeepAlive() { return sendUserRequest(16, m_UID, true); }

int OrbixLogin::SendLogout() {
  m_loggedIn = false;
  return sendUserRequest(17, m_UID, false);
}

int OrbixLogin::SendGetLobbyServer() { return sendUserRequest(107, m_UID, true); }

int OrbixLogin::SendGetLobbyServerWithGameCenter(const char* id, const char* hu, const char* ver) {
  if (!allSafe({id, hu, ver})) return refuseRequest(107);
  m_lastKeepAlive = ZQ_API_GET_TIME();
  OrbixRequestText request;
  request.add("f|%d|i|%d|", 107, static_cast<int>(m_TQI)).add("u|%s|", text(id));
  if (ver != nullptr) request.add("ver|%s|", ver);
  if (hu != nullptr) request.add("hu|%s|", hu);
  return sendText(107, request);
}

int OrbixLogin::SendGameInvitationGetLobbyServer(const char* cn) {
  if (!allSafe({cn})) return refuseRequest(108);
  m_lastKeepAlive = ZQ_API_GET_TIME();
  OrbixRequestText request;
  request.add("f|%d|i|%d|", 108, static_cast<int>(m_TQI)).add("u|%s|cn|%s|", text(m_UID), text(cn));
  return sendText(108, request);
}

int OrbixLogin::SendGetProductInfo(const char* language) {
  if (!allSafe({language})) return refuseRequest(95);
  OrbixRequestText request;
  request.add("f|%d|i|%d|", 95, static_cast<int>(m_TQI)).add("u|%s|", text(m_UID));
  if (language != nullptr && language[0] != '\0') request.add("l|%s|", language);
  return sendText(95, request);
}

int OrbixLogin::SendGetAPNSInfo(int type) {
  OrbixRequestText request;
  request.add("f|%d|i|%d|", 83, static_cast<int>(m_TQI)).add("u|%s|t|%d|", text(m_UID), type);
  return sendText(83, request);
}

bool OrbixLogin::ShouldSendKeepAlive() const {
  return m_loggedIn && ZQ_API_TIME_DIFF(ZQ_API_GET_TIME(), m_lastKeepAlive) > kKeepAliveMs;
}

void OrbixLogin::KeepAlive() {
  if (ShouldSendKeepAlive()) SendKeepAlive();
}

void OrbixLogin::Update() {
  KeepAlive();
  OrbixWebComponent::Update();
}

void OrbixLogin::OnUpdateSuccess(int functionId) {
  char field[kTokenSize];
  switch (functionId) {
    case 15: {
      if (!IsNextResponseStringToken("u")) {
        reportFailure(15, 40);
        return;
      }
      SetUID(GetNextResponseToken(field, sizeof(field)));
      if (!IsNextResponseStringToken("t")) {
        reportFailure(15, 40);
        return;
      }
      m_t = GetNextResponseIntToken();
      if (IsNextResponseStringToken("un")) replaceText(m_un, GetNextResponseToken(field, sizeof(field)));
      if (IsNextResponseStringToken("n")) replaceText(m_n, GetNextResponseToken(field, sizeof(field)));
      if (IsNextResponseStringToken("gct")) replaceText(m_gct, GetNextResponseToken(field, sizeof(field)));
      m_loggedIn = true;
      break;
    }
    case 16:
      GetNextResponseToken(field, sizeof(field));
      m_t = GetNextResponseIntToken();
      break;
    case 17:
      m_loggedIn = false;
      break;
    case 83:
      readPushSettings();
      break;
    case 95:
      readProducts();
      break;
    default:
      break;
  }
  OrbixWebComponent::OnUpdateSuccess(functionId);
}

void OrbixLogin::readPushSettings() {
  const OrbixReplyFields fields(restText(), '|');
  copyCut(m_pushHost, sizeof(m_pushHost), fields.text(0, kShortText));
  m_pushPort = fields.integer(1);
  copyCut(m_feedbackHost, sizeof(m_feedbackHost), fields.text(2, kShortText));
  m_feedbackPort = fields.integer(3);
  copyCut(m_publicPem, sizeof(m_publicPem), fields.text(4, kLongText));
  copyCut(m_privatePem, sizeof(m_privatePem), fields.text(5, kLongText));
  wipe(m_privateKeyPassword, sizeof(m_privateKeyPassword));
  copyCut(m_privateKeyPassword, sizeof(m_privateKeyPassword), fields.text(6, kLongText));
}

void OrbixLogin::readProducts() {
  clearProductInfo();
  const OrbixReplyFields fields(restText(), '|');
  const int count = static_cast<int>(fields.separators()) + 1;
  m_productTQIs = new int[count]();
  m_productIDs = new int[count]();
  m_productNames = new char*[count]();
  for (int i = 0; i < count; ++i) {
    const OrbixReplyFields entry(fields.text(static_cast<size_t>(i), kLongText * 4), '^');
    m_productTQIs[i] = entry.integer(0);
    m_productIDs[i] = entry.integer(1);
    m_productNames[i] = ZQ_API_STRNEW(entry.text(2, kLongText).c_str());
  }
  m_productCount = count;
}

void OrbixLogin::OnUpdateFailure(int functionId) {
  const int code = GetNextResponseIntToken();
  if (functionId == 11 && code == 48 && IsNextResponseStringToken("u")) {
    char field[kTokenSize];
    GetNextResponseToken(field, sizeof(field));
    copyCut(m_suggestedName, sizeof(m_suggestedName), field);
  }
  reportFailure(functionId, code);
}

int OrbixLogin::getProductTQI(int index) const { return validProduct(index) ? m_productTQIs[index] : -1; }
int OrbixLogin::getProductID(int index) const { return validProduct(index) ? m_productIDs[index] : -1; }
const char* OrbixLogin::getProductName(int index) const { return validProduct(index) ? m_productNames[index] : nullptr; }

void OrbixLogin::clearProductInfo() {
  for (int i = 0; m_productNames != nullptr && i < m_productCount; ++i) delete[] m_productNames[i];
  delete[] m_productTQIs;
  delete[] m_productIDs;
  delete[] m_productNames;
  m_productTQIs = m_productIDs = nullptr;
  m_productNames = nullptr;
  m_productCount = 0;
}
