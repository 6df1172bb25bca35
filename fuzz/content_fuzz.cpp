// The content validator under broken files. An input is one content file: its name on the first line
// ("map.json"), its text after it; the other files are the shipped ones, so the broken file gets as far
// as the reading of a real folder would take it. Whatever passes must give a ground that stays finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "scenes/content/Content.h"

namespace {

/// The shipped files' texts, read once ($HG_DATA_DIR, else the source tree's data folder).
const std::map<std::string, std::string>& Shipped() {
  static const std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> texts;
    for (const char* name : scenes::Content::kFiles) {
      std::ifstream in(scenes::DefaultDataDir() / name, std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "content_fuzz: cannot read the shipped %s\n", name);
        std::abort();
      }
      texts[name].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return texts;
  }();
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t newline = input.find('\n');
  if (newline == std::string_view::npos) return 0;
  std::map<std::string, std::string> files = Shipped();
  auto replaced = files.find(std::string(input.substr(0, newline)));
  if (replaced == files.end()) return 0;
  replaced->second = std::string(input.substr(newline + 1));

  scenes::Content content;
  std::string error;
  if (!scenes::LoadContentTexts(files, content, error)) {
    // A refusal is one line that names the file.
    if (error.rfind("data/", 0) != 0 || error.find('\n') != std::string::npos) {
      std::fprintf(stderr, "content_fuzz: a refusal without its file, or on several lines: %s\n", error.c_str());
      std::abort();
    }
    return 0;
  }
  const scenes::MapInfo& map = content.map;
  for (float x : {-map.width, -map.width / 2, 0.f, 17.5f, map.width / 2, 3e38f})
    for (float z : {-map.length / 2, 0.f, -31.25f, map.length / 2, -3e38f}) {
      if (!std::isfinite(map.GroundHeight(x, z))) {
        std::fprintf(stderr, "content_fuzz: ground height at %g, %g is not finite\n", x, z);
        std::abort();
      }
      (void)map.UnderWater(x, z);
    }
  return 0;
}
