// Reading the feed records from a slim tree, and the HTML trimming of their texts.
#include "online/xml/RssFeed.h"

#include "online/xml/XmlNode.h"

namespace {

// Takes the first child of that name. A missing child leaves out untouched, so a record read twice
// keeps its old text, while a present but empty child clears it.
void readChildText(const slim::XmlNode* node, const char* name, std::string& out) {
  if (const slim::XmlNode* child = node->findChild(name)) out = child->getValue();
}

template <typename Record>
void readEach(const slim::XmlNode* node, const char* name, std::vector<Record>& out) {
  slim::XmlNode::NodeIterator position;
  for (const slim::XmlNode* child = node->findFirstChild(name, position); child != nullptr;
       child = node->findNextChild(name, position)) {
    // The record is built in place and filled afterwards, so what the vector already holds stays:
    // a second read adds to it.
    out.emplace_back();
    out.back().read(child);
  }
}

}  // namespace

void item::read(const slim::XmlNode* node) {
  if (node == nullptr) return;
  readChildText(node, "id", id);
  readChildText(node, "title", title);
  readChildText(node, "description", description);
  readChildText(node, "link", link);
  readChildText(node, "attachment_id", attachment_id);
  readChildText(node, "fileType", fileType);
  readChildText(node, "fileSize", fileSize);
  readChildText(node, "width", width);
  readChildText(node, "height", height);
  readChildText(node, "times", times);
  readChildText(node, "button_left", button_left);
  readChildText(node, "button_right", button_right);
}

void channel::read(const slim::XmlNode* node) {
  if (node == nullptr) return;
  readChildText(node, "title", title);
  readChildText(node, "link", link);
  readChildText(node, "description", description);
  readEach(node, "item", items);
}

void rss::read(const slim::XmlNode* node) {
  if (node != nullptr) readEach(node, "channel", channels);
}

void item::write(slim::XmlNode*) const {}
void channel::write(slim::XmlNode*) const {}
void rss::write(slim::XmlNode*) const {}

std::string trimHTMLstr(const std::string& text) {
  static const struct {
    const char* entity;
    const char* plain;
  } kEntities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}, {"&apos;", "'"}};
  std::string out = text;
  // Ends because each plain text is shorter than its entity. The table order matters: "&amp;lt;"
  // becomes "&lt;" only after the "&lt;" pass is over, so it stays that way.
  for (const auto& e : kEntities) {
    const std::string entity = e.entity;
    for (size_t at = out.find(entity); at != std::string::npos; at = out.find(entity)) out.replace(at, entity.size(), e.plain);
  }
  // Runs on the decoded text, so escaped markup goes too: "&lt;b&gt;Hi" is "<b>Hi" by now and ends
  // as "Hi".
  for (size_t open = out.find('<'); open != std::string::npos; open = out.find('<', open)) {
    const size_t close = out.find('>', open);
    if (close == std::string::npos) {
      out.erase(open);
      break;
    }
    // In "a<b>c" open is 1 and close 3, so three characters go and "ac" is left. The next search
    // starts at open, where the following text has moved to.
    out.erase(open, close - open + 1);
  }
  return out;
}
