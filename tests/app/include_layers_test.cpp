// The layers, read from the source itself: every #include under src/ goes to the file's own folder or
// to a folder its row below allows. The same table is in docs/design.md; change both together.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// Folder -> the folders (or whole layers, "engine" meaning every engine/ folder) it may include.
/// engine < platform < packages < game < scenes < app; inside a layer only the edges listed.
const std::map<std::string, std::vector<std::string>> kAllowed = {
    // The engine. core needs nothing; scene is the hub that owns the subsystems, which hang their
    // components on it, so scene and audio/physics/ui/services/store may include each other.
    {"engine/core", {}},
    {"engine/services", {"engine/core"}},
    {"engine/store", {"engine/core"}},
    {"engine/audio", {"engine/core", "engine/scene"}},
    {"engine/physics", {"engine/core", "engine/scene"}},
    {"engine/world", {"engine/core", "engine/scene", "engine/physics"}},
    {"engine/render", {"engine/core", "engine/scene", "engine/physics"}},
    {"engine/ui", {"engine/core", "engine/scene", "engine/services"}},
    {"engine/scene",
     {"engine/core", "engine/audio", "engine/physics", "engine/services", "engine/store", "engine/ui"}},
    // Stand-ins for outside services and file formats: beside the engine's services, on its core only.
    {"platform/json", {"engine/core"}},
    {"platform/http", {"engine/core"}},
    {"platform/image", {"engine/core"}},
    {"platform/apps", {"engine/core"}},
    // The analytics queue copies its log back with the store's checkpoint worker.
    {"platform/analytics", {"engine/core", "engine/store"}},
    {"platform/services", {"engine", "platform/analytics"}},
    {"platform/ads", {"engine/core", "platform/json"}},
    // Packages: reusable parts that know nothing of this game; common is shared by the others.
    {"packages/common", {"engine", "platform"}},
    {"packages/creature", {"engine", "platform", "packages/common"}},
    {"packages/fps", {"engine", "platform", "packages/common"}},
    {"packages/minimap", {"engine", "platform", "packages/common"}},
    {"packages/vehicle", {"engine", "platform", "packages/common"}},
    // The game: core is the match; modes and the HUD sit on it.
    {"game/core", {"engine", "platform", "packages"}},
    {"game/modes", {"engine", "platform", "packages", "game/core"}},
    {"game/hud", {"engine", "platform", "packages", "game/core", "game/modes"}},
    {"game/frontend", {"engine", "platform", "packages", "game/core"}},
    {"game/services", {"engine", "platform", "packages", "game/core", "game/modes", "game/frontend"}},
    {"game/devtools", {"engine", "platform", "packages", "game/core"}},
    {"game/promo", {"engine", "platform", "packages", "game/core"}},
    // Scenes put it all together; content is the data they are built from.
    {"scenes/content", {"engine", "platform"}},
    {"scenes", {"engine", "platform", "packages", "game", "scenes/content"}},
    // The executables: what both share, and one folder each that knows nothing of the other.
    {"app/common", {"engine"}},
    {"app/headless", {"engine", "platform", "packages", "game", "scenes", "app/common"}},
    {"app/desktop", {"engine", "platform", "packages", "game", "scenes", "app/common"}},
};

/// Edges that exist today and are on their way out; each one is removed from here with its includes.
const std::set<std::pair<std::string, std::string>> kKnownExceptions = {};

const std::set<std::string> kLayers = {"engine", "platform", "packages", "game", "scenes", "app"};

fs::path SourceRoot() { return fs::path(HG_SOURCE_TREE) / "src"; }

bool Allows(const std::vector<std::string>& row, const std::string& folder) {
  return std::any_of(row.begin(), row.end(), [&](const std::string& allowed) {
    return folder == allowed || folder.rfind(allowed + "/", 0) == 0;
  });
}

struct Include {
  std::string file;  // relative to src/, with its line
  std::string from;  // the including file's folder
  std::string to;    // the included file's folder
  std::string text;  // as written
};

/// Every include of a project header (a path starting with one of the layers) in src/.
std::vector<Include> ReadIncludes() {
  const std::regex directive(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(SourceRoot())) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
    const fs::path relative = path.lexically_relative(SourceRoot());
    std::ifstream in(path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, directive)) continue;
      const fs::path included(match[1].str());
      if (!kLayers.count(included.begin()->string())) continue;
      found.push_back({relative.generic_string() + ":" + std::to_string(number), relative.parent_path().generic_string(),
                       included.parent_path().generic_string(), match[1].str()});
    }
  }
  return found;
}

bool MayInclude(const std::string& from, const std::string& to) {
  const auto row = kAllowed.find(from);
  return row != kAllowed.end() && Allows(row->second, to);
}

TEST(IncludeLayersTest, EveryIncludeUnderSrcFollowsTheTableOfAllowedEdges) {
  // The table itself: no two folders may include each other, but the engine's hub and its subsystems.
  for (const auto& [from, row] : kAllowed) {
    for (const auto& [to, unused] : kAllowed) {
      if (from < to && MayInclude(from, to) && MayInclude(to, from)) {
        EXPECT_TRUE(from == "engine/scene" || to == "engine/scene") << from << " and " << to << " include each other";
      }
    }
  }

  const std::vector<Include> includes = ReadIncludes();
  ASSERT_GT(includes.size(), 100u) << "no includes read from " << SourceRoot();
  std::set<std::pair<std::string, std::string>> exceptionsSeen;
  for (const Include& include : includes) {
    if (include.from == include.to) continue;
    if (!kAllowed.count(include.from)) {
      ADD_FAILURE() << include.file << ": folder " << include.from << " has no row in the table of allowed edges";
      continue;
    }
    if (MayInclude(include.from, include.to)) continue;
    if (kKnownExceptions.count({include.from, include.to})) {
      exceptionsSeen.insert({include.from, include.to});
      continue;
    }
    ADD_FAILURE() << include.file << ": " << include.from << " may not include " << include.text;
  }
  for (const auto& [from, to] : kKnownExceptions)
    EXPECT_TRUE(exceptionsSeen.count({from, to}))
        << "known exception " << from << " -> " << to << " no longer occurs: remove it from the list";
}

}  // namespace
