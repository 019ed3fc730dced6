// The request texts, byte for byte. Each builder measures its request before it writes
// anything: a request that does not fit its buffer is refused (0) and nothing is sent.
#include <cstdio>
#include <cstring>
#include <string>

#include "online/http/OrbixHttp.h"
#include "online/platform/ZQ_API.h"

namespace {

const char* orEmpty(const char* text) { return text != nullptr ? text : ""; }

// Caller texts that go into header lines: a CR or LF would start a header of its own.
bool isHeaderSafe(const char* text) {
  return text == nullptr || (std::strchr(text, '\r') == nullptr && std::strchr(text, '\n') == nullptr);
}

char* copyBytes(const std::string& bytes) {
  char* copy = new char[bytes.size() + 1];
  std::memcpy(copy, bytes.data(), bytes.size());
  copy[bytes.size()] = '\0';
  return copy;
}

const char kBoundaryLine[] = "------QZ_HTTP_POST_AVI\r\n";
const char kBoundaryEnd[] = "\r\n------QZ_HTTP_POST_AVI--\r\n";

}  // namespace

int OrbixHttp::sendGet(const char* url, const char* query, bool withVersion) {
  if (url == nullptr || query == nullptr) return 0;
  std::string request = "GET ";
  request += url;
  request += "?";
  request += query;
  if (withVersion) {
    request += "&v=";
    request += orEmpty(m_version);
  }
  request += " HTTP/1.1\r\nHost: ";
  request += orEmpty(m_host);
  request += "\r\n\r\n";
  if (request.size() + 1 > sizeof(m_request) || !isHeaderSafe(url) || !isHeaderSafe(query)) return 0;
  beginRequest(false);
  std::memcpy(m_request, request.data(), request.size());
  Start();
  return 1;
}

int OrbixHttp::sendByGet(const char* url, const char* query) { return sendGet(url, query, true); }

int OrbixHttp::sendByGetWithNoVer(const char* url, const char* query) { return sendGet(url, query, false); }

int OrbixHttp::sendByPost(const char* url, const char* body) {
  if (url == nullptr || body == nullptr || !isHeaderSafe(url)) return 0;
  // The body with the version parameter, in a buffer of our own: the caller's stays as it is.
  std::string content = body;
  content += "&v=";
  content += orEmpty(m_version);
  const char* format =
      "POST %s HTTP/1.1\r\nHost: %s\r\nContent-type: application/x-www-form-urlencoded\r\nContent-length: %d\r\n\r\n";
  const int headerLength = std::snprintf(nullptr, 0, format, url, orEmpty(m_host), static_cast<int>(content.size()));
  if (headerLength < 0) return 0;
  std::string request(static_cast<size_t>(headerLength) + 1, '\0');
  std::snprintf(&request[0], request.size(), format, url, orEmpty(m_host), static_cast<int>(content.size()));
  request.resize(static_cast<size_t>(headerLength));
  request += content;
  beginRequest(true);
  setPostRequest(copyBytes(request), static_cast<int>(request.size()));
  Start();
  return 1;
}

int OrbixHttp::sendVideoByPost(const char* url, const char* query, const char* data, int* length,
                               const char* fileName) {
  if (url == nullptr || query == nullptr || length == nullptr || *length < 0 || (data == nullptr && *length > 0) ||
      !isHeaderSafe(url) || !isHeaderSafe(query) || !isHeaderSafe(fileName))
    return 0;
  std::string fullQuery = query;
  fullQuery += "&v=";
  fullQuery += orEmpty(m_version);
  std::string part = kBoundaryLine;
  part += "Content-Disposition: form-data; name=\"file\"; filename=\"";
  part += orEmpty(fileName);
  part += "\"\r\nContent-Type: video/avi\r\n\r\n";
  const size_t dataLength = static_cast<size_t>(*length);
  const size_t partLength = part.size() + dataLength + std::strlen(kBoundaryEnd);
  const char* format =
      "POST %s?%s HTTP/1.1\r\nHost: %s\r\nAccept: */*\r\nContent-Type: multipart/form-data; "
      "boundary=----QZ_HTTP_POST_AVI\r\nContent-length: %d\r\nProxy-Connection: Keep-Alive\r\nPragma: "
      "no-cache\r\n\r\n";
  const int headerLength = std::snprintf(nullptr, 0, format, url, fullQuery.c_str(), orEmpty(m_host),
                                         static_cast<int>(partLength));
  // The texts around the data have 1024 bytes of room.
  if (headerLength < 0 || static_cast<size_t>(headerLength) + partLength - dataLength > kVideoTextRoom) return 0;
  std::string request(static_cast<size_t>(headerLength) + 1, '\0');
  std::snprintf(&request[0], request.size(), format, url, fullQuery.c_str(), orEmpty(m_host),
                static_cast<int>(partLength));
  request.resize(static_cast<size_t>(headerLength));
  request += part;
  if (dataLength > 0) request.append(data, dataLength);
  request += kBoundaryEnd;
  beginRequest(true);
  setPostRequest(copyBytes(request), static_cast<int>(request.size()));
  *length = static_cast<int>(request.size());
  Start();
  return 1;
}

int OrbixHttp::downloadFile(const char* host, const char* path, const char* cookie, const char* referer, int from,
                            int to) {
  if (path == nullptr || !isHeaderSafe(host) || !isHeaderSafe(path) || !isHeaderSafe(cookie) ||
      !isHeaderSafe(referer))
    return 0;
  std::string request = "GET ";
  request += path;
  request += " HTTP/1.1\r\nHost:";
  request += orEmpty(host);
  request += "\r\n";
  if (referer != nullptr) {
    request += "Referer:";
    request += referer;
    request += "\r\n";
  }
  request += "Accept:*/*\r\nUser-Agent:Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)\r\nConnection:Keep-Alive\r\n";
  if (cookie != nullptr) {
    request += "Set Cookie:0";
    request += cookie;
    request += "\r\n";
  }
  if (from >= 0) {
    char range[48];
    if (from < to) {
      std::snprintf(range, sizeof(range), "Range: bytes=%d-%d\r\n", from, to);
    } else {
      std::snprintf(range, sizeof(range), "Range: bytes=%d-\r\n", from);
    }
    request += range;
  }
  request += "\r\n";
  if (request.size() + 1 > sizeof(m_request)) return 0;
  beginRequest(false);
  std::memcpy(m_request, request.data(), request.size());
  Start();
  return 1;
}
