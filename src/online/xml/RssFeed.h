// The service's promotion and advertising feeds (RSS 2.0) in memory, read from a slim
// tree: a feed holds channels, a channel its items, and every value stays text.
//
//   slim::XmlDocument doc;
//   doc.loadFromMemory(reply, length);
//   if (const slim::XmlNode* node = doc.findChild("rss")) feed.read(node);   // channels appended
//   std::string plain = trimHTMLstr(feed.channels[0].items[0].description);
#pragma once

#include <string>
#include <vector>

namespace slim {
class XmlNode;
}

class item {
 public:
  // Sets each text from the child element of its name, when present.
  void read(const slim::XmlNode* node);
  void write(slim::XmlNode* node) const;  // feeds are only read: does nothing

  std::string id, title, description, link, attachment_id, fileType, fileSize, width, height, times, button_left,
      button_right;
};

class channel {
 public:
  // Title, link and description from their children (a missing child keeps the text), then
  // one item per "item" child, in document order.
  void read(const slim::XmlNode* node);
  void write(slim::XmlNode* node) const;

  std::string title, link, description;
  std::vector<item> items;
};

class rss {
 public:
  // Appends one channel per "channel" child, in document order.
  void read(const slim::XmlNode* node);
  void write(slim::XmlNode* node) const;

  std::vector<channel> channels;
  std::string attachment;
};

// Entities decoded (each searched again from the start after every replacement), then tags
// removed; a "<" without a later ">" removes the rest.
std::string trimHTMLstr(const std::string& text);
