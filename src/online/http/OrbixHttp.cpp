// The transport object: its socket, the observer side of the exchange and the steps.
#include "online/http/OrbixHttp.h"

#include <cstring>

#include "online/OnlineSettings.h"
#include "online/platform/ZQ_API.h"
#include "online/socket/CAndroidSocket.h"

OrbixHttp::OrbixHttp(const char* serverHost, const char* versionText, const char* servicePath)
    : m_socket(nullptr), m_host(serverHost != nullptr ? ZQ_API_STRNEW(serverHost) : nullptr),
      m_version(versionText != nullptr ? ZQ_API_STRNEW(versionText) : nullptr),
      m_path(servicePath != nullptr ? ZQ_API_STRNEW(servicePath) : nullptr), m_request(), m_postRequest(nullptr),
      m_postLength(0), m_sendByPost(false), m_response(nullptr), m_responseLength(0) {
  m_socket = OrbixSocketFactory::GetSocket(m_host, online::onlineSettings().webPort, this);
}

OrbixHttp::~OrbixHttp() {
  Cancel();
  delete m_socket;
  delete[] m_host;
  delete[] m_version;
  delete[] m_path;
}

const char* OrbixHttp::GetRequestData() { return m_sendByPost ? m_postRequest : m_request; }

int OrbixHttp::GetRequestLength() {
  return m_sendByPost ? m_postLength : static_cast<int>(std::strlen(m_request));
}

void OrbixHttp::SetResponseData(const char* data, int length) {
  delete[] m_response;
  if (length < 0) length = 0;
  m_response = new char[static_cast<size_t>(length) + 1];
  if (length > 0) std::memcpy(m_response, data, static_cast<size_t>(length));
  m_response[length] = '\0';
  m_responseLength = length;
}

void OrbixHttp::SetResponseLen(int length) { m_responseLength = length; }

const char* OrbixHttp::GetResponse() { return m_response; }
int OrbixHttp::GetResponseLen() { return m_responseLength; }

void OrbixHttp::UpdateRequest() {
  if (m_socket != nullptr) m_socket->Run();
}

void OrbixHttp::Cancel() {
  if (m_socket != nullptr) m_socket->Cancel();
  delete[] m_postRequest;
  m_postRequest = nullptr;
  m_postLength = 0;
  delete[] m_response;
  m_response = nullptr;
  m_responseLength = 0;
}

bool OrbixHttp::IsInProgress() { return m_socket != nullptr && m_socket->IsInProgress(); }
bool OrbixHttp::IsErrorOccurred() { return m_socket != nullptr && m_socket->IsErrorOccurred(); }
bool OrbixHttp::IsSendByPost() { return m_sendByPost; }

void OrbixHttp::Start() {
  if (m_socket != nullptr) m_socket->Start();
}

const char* OrbixHttp::GetServerAddress() { return m_host; }

int OrbixHttp::GetSendPercentage() { return m_socket != nullptr ? m_socket->GetSendPercentage() : 0; }

void OrbixHttp::beginRequest(bool post) {
  std::memset(m_request, 0, sizeof(m_request));
  delete[] m_postRequest;
  m_postRequest = nullptr;
  m_postLength = 0;
  delete[] m_response;
  m_response = nullptr;
  m_responseLength = 0;
  m_sendByPost = post;
}

void OrbixHttp::setPostRequest(char* data, int length) {
  m_postRequest = data;
  m_postLength = length;
}
