/*
 * Builds feed text by plain string concatenation, with no XML library involved. sampleFeed()
 * supplies channels ready to pass to writeRss(), which copies texts as they stand, so escaping is
 * up to whoever fills the samples.
 */
#include "RssWriter.h"

namespace kestrtest {

// An empty channel list still gives the declaration and an rss element with nothing in it.
std::string writeRss(const std::vector<RssChannelSample>& channels) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\">\n";
  for (const RssChannelSample& channel : channels) {
    out += "  <channel>\n";
    out += "    <title>" + channel.title + "</title>\n";
    out += "    <link>" + channel.link + "</link>\n";
    out += "    <description>" + channel.description + "</description>\n";
    for (const RssItemSample& item : channel.items) {
      out += "    <item>\n";
      // Fields keep their order and duplicates are written twice. The name is used in both tags,
      // so it must be a valid element name.
      for (const auto& field : item.fields) out += "      <" + field.first + ">" + field.second + "</" + field.first + ">\n";
      out += "    </item>\n";
    }
    out += "  </channel>\n";
  }
  out += "</rss>\n";
  return out;
}

std::vector<RssChannelSample> sampleFeed() {
  // The id is worked into several texts so that items can be told apart: id "2" gives the title
  // "Promo 2" and the attachment_id "72".
  auto item = [](const std::string& id, bool withWidth) {
    RssItemSample sample;
    sample.fields = {{"id", id},
                     {"title", "Promo " + id},
                     {"description", "Salt &amp; Pepper &lt;b&gt;new&lt;/b&gt;"},
                     {"link", "http://promo.example/" + id},
                     {"attachment_id", "7" + id},
                     {"fileType", "png"},
                     {"fileSize", "1024"}};
    // Sits between fileSize and height, so an item without it has a gap in the middle of its
    // fields.
    if (withWidth) sample.fields.push_back({"width", "320"});
    sample.fields.push_back({"height", "48"});
    sample.fields.push_back({"times", "3"});
    sample.fields.push_back({"button_left", "Later"});
    sample.fields.push_back({"button_right", "Go"});
    return sample;
  };
  // The first channel has no items, which gives a reader the empty case before the filled one.
  return {RssChannelSample{"Empty", "http://a.example/", "Nothing yet", {}},
          RssChannelSample{"Offers", "http://b.example/", "This week", {item("1", true), item("2", false), item("3", true)}}};
}

}  // namespace kestrtest
