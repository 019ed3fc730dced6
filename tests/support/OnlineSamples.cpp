/*
 * Builds the online client's texts by plain string joining, with no escaping: a "|" or line break
 * inside a value would split it for whoever reads the text. configReply flattens its pairs and
 * goes through serviceReply, so both share one field layout.
 */
#include "OnlineSamples.h"

#include <cstdio>

namespace kestrtest {

std::string onlineConfigText(int tqi, const std::string& host, int webPort) {
  std::string text = "TQI: " + std::to_string(tqi) + "\r\n";
  if (!host.empty()) text += "ConfigHost: " + host + "\r\n";
  if (webPort > 0) text += "WebPort: " + std::to_string(webPort) + "\r\n";
  return text;
}

std::string httpReplyWithLength(const std::string& body, const std::string& lengthName) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n" + lengthName + ": " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

std::string chunkedBody(const std::vector<std::string>& chunks, const std::string& extension) {
  std::string body;
  for (const std::string& chunk : chunks) {
    char size[16];
    // Hex without a prefix: a chunk of 26 bytes is announced as "1a". An empty chunk would be
    // written as size 0, which ends the body before the chunks after it.
    std::snprintf(size, sizeof(size), "%zx", chunk.size());
    body += size + extension + "\r\n" + chunk + "\r\n";
  }
  return body + "0\r\n\r\n";
}

std::string serviceReply(const std::string& kind, int function, const std::vector<std::string>& fields) {
  std::string reply = kind + "|" + std::to_string(function) + "|r|s|";
  for (const std::string& field : fields) reply += field + "|";
  return reply;
}

// The pair a, b gives "f|1|r|s|a|b|".
std::string configReply(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::vector<std::string> fields;
  for (const auto& pair : pairs) {
    fields.push_back(pair.first);
    fields.push_back(pair.second);
  }
  return serviceReply("f", 1, fields);
}

}  // namespace kestrtest
