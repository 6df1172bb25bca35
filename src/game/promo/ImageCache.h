#pragma once
// The banner image cache on disk: one file per image and version stamp, directly in the app's files/
// folder, named so that nothing from a feed can reach outside it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::promo {

/// An image URL split at "?": the key (before the first "?") and the stamp (between the first and the
/// second "?"; 0 when absent or not a decimal integer).
struct ImageKey {
  std::string key;
  int stamp = 0;
};
ImageKey SplitImageUrl(std::string_view url);

/// The longest cache file name.
inline constexpr std::size_t kMaxCacheNameLength = 96;

/// The cache file name of a key and stamp: the last path segment's name, "_", the stamp, its extension
/// ("banner_1712.png"). Nothing when the name cannot be made safe: only letters, digits, "-" and "_"
/// before one "." and an extension of letters and digits, bounded in length.
std::optional<std::string> CacheFileName(std::string_view key, int stamp);

/// True for a name the cache itself makes (a cache file or its temporary twin): the clean-up touches
/// nothing else.
bool IsCacheFileName(std::string_view name);

/// Writes `bytes` to `folder/name` through a temporary file renamed into place; false with `error`.
bool WriteCacheFile(const std::filesystem::path& folder, const std::string& name, std::string_view bytes,
                    std::string& error);

/// Reads a cache file of at most `maxBytes`; nothing when it is missing, not a regular file or too big.
std::optional<std::string> ReadCacheFile(const std::filesystem::path& file, std::size_t maxBytes);

/// Times of the cache in ticks of 100 ns since the Unix epoch, so "30 days" is exact to the tick.
using Ticks = long long;
inline constexpr Ticks kTicksPerSecond = 10'000'000;
Ticks SecondsToTicks(double seconds);

/// The files the clean-up considers: regular files (not links) of the cache's own names directly in
/// `folder`, with their last-write times.
struct CacheFile {
  std::string name;
  Ticks lastUse = 0;
};
std::vector<CacheFile> ListCacheFiles(const std::filesystem::path& folder);

/// Sets a file's last-write time; false with `error`.
bool TouchCacheFile(const std::filesystem::path& file, Ticks when, std::string& error);

/// How long a file may go unused before the clean-up deletes it: 30 days.
inline constexpr Ticks kCacheKeepTicks = 30LL * 24 * 3600 * kTicksPerSecond;

/// Deletes the cache files of `folder` last used at least 30 days before `now`; returns their names.
std::vector<std::string> CleanOldCacheFiles(const std::filesystem::path& folder, Ticks now);

}  // namespace game::promo
