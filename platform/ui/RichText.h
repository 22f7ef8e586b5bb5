// Rich text of UI texts: <link="id">label</link> spans become plain text plus the byte ranges of the links.
// Other tags are kept as written. A link without a closing tag runs to the end of the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mc {

struct TextLink {
  std::string id;
  std::size_t begin = 0;  // byte range in the plain text
  std::size_t end = 0;
};

struct RichText {
  std::string plain;
  std::vector<TextLink> links;
};

// Accepts <link="id">, <link='id'> and <link=id>.
RichText ParseRichText(std::string_view source);

}  // namespace mc
