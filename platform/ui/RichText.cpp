// Link tag parsing.
#include "platform/ui/RichText.h"

namespace mc {

namespace {

// Reads an opening link tag at pos; on success sets the id and the index just past the tag.
bool ReadLinkOpen(std::string_view s, std::size_t pos, std::string& id, std::size_t& after) {
  constexpr std::string_view kOpen = "<link=";
  if (s.substr(pos, kOpen.size()) != kOpen) return false;
  std::size_t i = pos + kOpen.size();
  if (i >= s.size()) return false;
  const char quote = s[i];
  if (quote == '"' || quote == '\'') {
    const std::size_t close = s.find(quote, i + 1);
    // The '>' must directly follow the closing quote, otherwise the tag is not a link. A quoted id
    // may itself contain '>' and may be empty, while an unquoted one may be neither.
    if (close == std::string_view::npos || close + 1 >= s.size() || s[close + 1] != '>') return false;
    id = std::string(s.substr(i + 1, close - i - 1));
    after = close + 2;
    return true;
  }
  const std::size_t close = s.find('>', i);
  if (close == std::string_view::npos || close == i) return false;
  id = std::string(s.substr(i, close - i));
  after = close + 1;
  return true;
}

}  // namespace

RichText ParseRichText(std::string_view source) {
  constexpr std::string_view kClose = "</link>";
  RichText out;
  out.plain.reserve(source.size());
  bool in_link = false;
  std::size_t i = 0;
  while (i < source.size()) {
    if (source[i] == '<') {
      std::string id;
      std::size_t after = 0;
      // While a link is open, a further opening tag is not parsed and stays in the plain text, so
      // links never nest or overlap.
      if (!in_link && ReadLinkOpen(source, i, id, after)) {
        // Offsets count bytes of the output, not the source: ab<link=x>cd</link> gives the plain
        // text abcd and the range 2 to 4.
        out.links.push_back(TextLink{std::move(id), out.plain.size(), out.plain.size()});
        in_link = true;
        i = after;
        continue;
      }
      if (in_link && source.substr(i, kClose.size()) == kClose) {
        out.links.back().end = out.plain.size();
        in_link = false;
        i += kClose.size();
        continue;
      }
    }
    // A '<' that starts no accepted tag ends up here too, as does a closing tag outside a link.
    out.plain.push_back(source[i++]);
  }
  if (in_link) out.links.back().end = out.plain.size();
  return out;
}

}  // namespace mc
