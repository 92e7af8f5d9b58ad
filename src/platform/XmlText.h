#pragma once

#include <string>
#include <string_view>

namespace kv {

// `text` as XML 1.0 can carry it: invalid UTF-8 becomes U+FFFD, and the characters XML forbids
// (control characters other than tab, line feed and carriage return; U+FFFE, U+FFFF) are dropped.
// A peer that gets a stanza with either closes the stream, so nothing unsafe may reach the wire.
std::string xmlSafeText(std::string_view text);

}  // namespace kv
