// Writes RSS 2.0 feed texts of the shape the online service sends (channels of items with
// the promotion fields), for the XML reader's tests and the fuzz seeds.
//
//   kestrtest::RssChannelSample ch{"News", "http://x/", "All", {{{"id", "1"}, {"title", "A"}}}};
//   std::string text = kestrtest::writeRss({ch});
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kestrtest {

struct RssItemSample {
  std::vector<std::pair<std::string, std::string>> fields;  // element name, raw text
};

struct RssChannelSample {
  std::string title, link, description;
  std::vector<RssItemSample> items;
};

// The XML declaration, <rss version="2.0">, the channels; one element a line, indented.
std::string writeRss(const std::vector<RssChannelSample>& channels);
// Two channels, the second with three items carrying every promotion field but "width"
// in the second item; texts hold escaped markup ("&amp;", "&lt;b&gt;").
std::vector<RssChannelSample> sampleFeed();

}  // namespace kestrtest
