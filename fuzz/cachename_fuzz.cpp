// The image cache's file names from any URL: a name is either refused or a plain file name of the cache's
// own pattern, never a path, a link to a parent, or too long.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/promo/ImageCache.h"

namespace {

void Check(bool holds, const char* what, const std::string& detail) {
  if (holds) return;
  std::fprintf(stderr, "cachename_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace game::promo;
  const std::string_view url(reinterpret_cast<const char*>(data), size);
  const ImageKey key = SplitImageUrl(url);
  Check(key.key.find('?') == std::string::npos, "a key with its query", key.key);
  const auto name = CacheFileName(key.key, key.stamp);
  if (!name) return 0;
  Check(!name->empty() && name->size() <= kMaxCacheNameLength, "a name too long or empty", *name);
  Check(name->find('/') == std::string::npos && name->find('\\') == std::string::npos, "a name with a folder", *name);
  Check(name->find("..") == std::string::npos && name->front() != '.', "a name that climbs", *name);
  int dots = 0;
  for (char c : *name) {
    dots += c == '.';
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
    Check(ok, "a character outside the safe set", *name);
  }
  Check(dots <= 1, "more than one dot", *name);
  Check(IsCacheFileName(*name), "a name the clean-up would not know", *name);
  Check(CacheFileName(key.key, key.stamp) == name, "not the same name twice", *name);
  return 0;
}
