// Texts of the online client's formats, for tests, seeds and the sample data folder:
// the local configuration "oconf.bar", HTTP replies (by length, chunked) and service
// replies of "|"-separated fields.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kestrtest {

// "oconf.bar": the game identifier, and the configuration service's host and web port
// when given (port 0: the default stays).
std::string onlineConfigText(int tqi, const std::string& host = std::string(), int webPort = 0);
// An HTTP/1.1 200 reply announcing the body's length.
std::string httpReplyWithLength(const std::string& body, const std::string& lengthName = "Content-Length");
// A chunked body (sizes in hex, optional extension after each size), ended by size 0.
std::string chunkedBody(const std::vector<std::string>& chunks, const std::string& extension = std::string());
// A service reply: kind, function number, "r", "s", then the fields, each followed by "|".
std::string serviceReply(const std::string& kind, int function, const std::vector<std::string>& fields);
// The configuration reply of function 1 with its key and value pairs.
std::string configReply(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace kestrtest
