/*
 * Turns image URLs into flat, restricted file names and keeps the image bytes under those names in
 * one folder. SplitImageUrl yields the key and stamp that CacheFileName joins into a name, and the
 * bytes are then written or read whole under it. The clean-up goes the other way: it lists the
 * folder, accepts only names of the cache's own shape, and deletes by last-write time. That time
 * is the sole record of last use, so TouchCacheFile is what keeps an old file alive. Nothing is
 * held in memory between calls.
 */
#include "game/promo/ImageCache.h"

#include <charconv>
#include <cmath>
#include <chrono>
#include <fstream>
#include <system_error>

namespace game::promo {

namespace fs = std::filesystem;

namespace {

// The ranges are spelled out, so the answer does not depend on the locale, and a byte outside
// ASCII is refused even where char is signed.
bool NameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
bool AlnumChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Counted without the dot.
constexpr std::size_t kMaxExtension = 8;
constexpr std::string_view kTempSuffix = ".part";

using TickDuration = std::chrono::duration<long long, std::ratio<1, kTicksPerSecond>>;

// fs::file_time_type to and from ticks since the Unix epoch.
Ticks ToTicks(fs::file_time_type time) {
  // The file clock's epoch differs between platforms, so the time goes through the system clock,
  // whose epoch is the Unix one.
  const auto system = fs::file_time_type::clock::to_sys(time);
  return std::chrono::duration_cast<TickDuration>(system.time_since_epoch()).count();
}
fs::file_time_type FromTicks(Ticks ticks) {
  const auto system = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(TickDuration(ticks)));
  return fs::file_time_type::clock::from_sys(system);
}

}  // namespace

Ticks SecondsToTicks(double seconds) {
  // Rounds to the nearest tick instead of truncating: 0.5 s gives 5,000,000 ticks.
  return static_cast<Ticks>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
}

ImageKey SplitImageUrl(std::string_view url) {
  ImageKey out;
  const std::size_t first = url.find('?');
  // With no "?" the position is npos and substr takes the whole URL. "a/b.png?17?x" gives the key
  // "a/b.png" and the stamp 17.
  out.key = std::string(url.substr(0, first));
  if (first == std::string_view::npos) return out;
  std::string_view stamp = url.substr(first + 1);
  stamp = stamp.substr(0, stamp.find('?'));
  int value = 0;
  const auto [end, error] = std::from_chars(stamp.data(), stamp.data() + stamp.size(), value);
  // The number must fill the whole text: "12a" stops early and a value too large for int reports
  // an error, and both leave the stamp at 0.
  if (error == std::errc() && end == stamp.data() + stamp.size() && !stamp.empty()) out.stamp = value;
  return out;
}

std::optional<std::string> CacheFileName(std::string_view key, int stamp) {
  // The path's last segment: after the scheme and host, after the last "/".
  std::string_view path = key;
  if (const std::size_t scheme = path.find("://"); scheme != std::string_view::npos) {
    path.remove_prefix(scheme + 3);
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) return std::nullopt;  // a bare host names no file
    path.remove_prefix(slash);
  }
  // A key without any "/" is taken as the file name itself; one that ends in "/" leaves an empty
  // stem, refused below.
  if (const std::size_t slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
  std::string_view stem = path, extension;
  // Only the last dot splits. An earlier one stays in the stem, where NameChar refuses it, so
  // "a.b.png" and ".." give no name.
  if (const std::size_t dot = path.rfind('.'); dot != std::string_view::npos) {
    stem = path.substr(0, dot);
    extension = path.substr(dot);  // with its dot
  }
  if (stem.empty()) return std::nullopt;
  for (char c : stem)
    if (!NameChar(c)) return std::nullopt;
  if (!extension.empty()) {
    // The size includes the dot, so 2 to 9 characters pass and a lone trailing dot does not.
    if (extension.size() < 2 || extension.size() > kMaxExtension + 1) return std::nullopt;
    for (char c : extension.substr(1))
      if (!AlnumChar(c)) return std::nullopt;
  }
  // A negative stamp gives a name such as "banner_-5.png", which is why IsCacheFileName accepts
  // one "-" before the digits.
  std::string name = std::string(stem) + "_" + std::to_string(stamp) + std::string(extension);
  if (name.size() > kMaxCacheNameLength) return std::nullopt;
  return name;
}

bool IsCacheFileName(std::string_view name) {
  if (name.size() > kMaxCacheNameLength + kTempSuffix.size()) return false;
  // One temporary suffix is taken off first, so a ".part" file left by an interrupted write is
  // also listed and ages out like the rest.
  if (name.size() > kTempSuffix.size() && name.substr(name.size() - kTempSuffix.size()) == kTempSuffix)
    name.remove_suffix(kTempSuffix.size());
  std::string_view stem = name;
  // The first dot is used here; a second one falls into the extension and is refused there.
  if (const std::size_t dot = name.find('.'); dot != std::string_view::npos) {
    const std::string_view extension = name.substr(dot + 1);
    if (extension.empty() || extension.size() > kMaxExtension) return false;
    for (char c : extension)
      if (!AlnumChar(c)) return false;
    stem = name.substr(0, dot);
  }
  // stem = name "_" stamp, the stamp a decimal integer.
  const std::size_t underscore = stem.rfind('_');
  // The last underscore separates the stamp, since the name may hold others: "my_banner_17" is
  // "my_banner" with 17. At position 0 the name would be empty.
  if (underscore == std::string_view::npos || underscore == 0) return false;
  for (char c : stem.substr(0, underscore))
    if (!NameChar(c)) return false;
  std::string_view stamp = stem.substr(underscore + 1);
  if (!stamp.empty() && stamp.front() == '-') stamp.remove_prefix(1);
  if (stamp.empty()) return false;
  for (char c : stamp)
    if (c < '0' || c > '9') return false;
  return true;
}

bool WriteCacheFile(const fs::path& folder, const std::string& name, std::string_view bytes, std::string& error) {
  std::error_code code;
  // The result is not looked at here: if the folder could not be made, opening the temporary file
  // fails and reports it.
  fs::create_directories(folder, code);
  const fs::path target = folder / name;
  const fs::path temp = folder / (name + std::string(kTempSuffix));
  {
    // The inner scope closes the stream before the rename, which Windows can refuse while the file
    // is open.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Pushes the buffered bytes out now, so that a full disk shows in the stream's state before
    // the file is moved into place.
    out.flush();
    if (!out) {
      error = "cannot write " + temp.string();
      out.close();
      fs::remove(temp, code);
      return false;
    }
  }
  fs::rename(temp, target, code);
  if (code) {
    // The message is built before the removal, which overwrites the code.
    error = "cannot rename " + temp.string() + ": " + code.message();
    fs::remove(temp, code);
    return false;
  }
  return true;
}

std::optional<std::string> ReadCacheFile(const fs::path& file, std::size_t maxBytes) {
  std::error_code code;
  const auto status = fs::symlink_status(file, code);
  if (code || !fs::is_regular_file(status)) return std::nullopt;
  const auto size = fs::file_size(file, code);
  // The size is checked before the buffer is allocated, so an oversized file costs no memory.
  if (code || size > maxBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that could not be opened, or that shrank since its size was taken, ends here. An empty
  // file passes and gives an empty string.
  if (!in) return std::nullopt;
  return bytes;
}

std::vector<CacheFile> ListCacheFiles(const fs::path& folder) {
  std::vector<CacheFile> files;
  std::error_code code;
  if (folder.empty() || !fs::is_directory(fs::symlink_status(folder, code))) return files;
  // An error ends the walk, and the files found up to then are still returned.
  for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
    std::error_code entryCode;
    // symlink_status: a link is never a cache file, whatever it points at.
    if (!fs::is_regular_file(it->symlink_status(entryCode)) || entryCode) continue;
    const std::string name = it->path().filename().string();
    if (!IsCacheFileName(name)) continue;
    const auto time = fs::last_write_time(it->path(), entryCode);
    // The file may have gone since it was listed; it is skipped.
    if (entryCode) continue;
    files.push_back({name, ToTicks(time)});
  }
  return files;
}

bool TouchCacheFile(const fs::path& file, Ticks when, std::string& error) {
  std::error_code code;
  fs::last_write_time(file, FromTicks(when), code);
  if (code) {
    error = code.message();
    return false;
  }
  return true;
}

std::vector<std::string> CleanOldCacheFiles(const fs::path& folder, Ticks now) {
  std::vector<std::string> deleted;
  for (const auto& file : ListCacheFiles(folder)) {
    // A file exactly 30 days old goes; one dated after `now` gives a negative age and stays.
    if (now - file.lastUse >= kCacheKeepTicks) {
      std::error_code code;
      // The list was completed before the first removal, so deleting does not disturb the
      // directory walk. A file that was already gone is not reported.
      if (fs::remove(folder / file.name, code)) deleted.push_back(file.name);
    }
  }
  return deleted;
}

}  // namespace game::promo
