#include "game/promo/IAS_Manager.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/services/Application.h"
#include "engine/services/Input.h"
#include "engine/store/SavedData.h"
#include "game/core/StoredKeys.h"
#include "game/promo/ImageCache.h"
#include "game/promo/JarLoader.h"
#include "game/promo/PromoNet.h"
#include "platform/image/ImageDecode.h"

namespace game::promo {

namespace fs = std::filesystem;

IAS_Manager* IAS_Manager::Instance = nullptr;
bool IAS_Manager::developerTools = false;

std::shared_ptr<platform::HttpClient>& PromoHttp() {
  static std::shared_ptr<platform::HttpClient> client;
  return client;
}
std::string& PromoFeedOverride() {
  static std::string url;
  return url;
}

const engine::OpTable& IAS_Manager::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<IAS_Manager>({
      {"ResetMainBanners", &IAS_Manager::ResetMainBanners},
      {"ResetBackscreenBanners", &IAS_Manager::ResetBackscreenBanners},
  });
  return table;
}

const engine::FieldTable& IAS_Manager::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<IAS_Manager>({
      {"IAS_AdURL", &IAS_Manager::IAS_AdURL},
      {"IAS_AdURL_Backscreen", &IAS_Manager::IAS_AdURL_Backscreen},
      {"BundleID", &IAS_Manager::BundleID},
      {"Main_IASReady", +[](const IAS_Manager& m) { return engine::FieldValue(m.Main_IASReady()); }},
      {"Backscreen_IASReady", +[](const IAS_Manager& m) { return engine::FieldValue(m.Backscreen_IASReady()); }},
      {"mainBanners", +[](const IAS_Manager& m) { return engine::FieldValue(static_cast<int>(m.Main_BannerURLs.size())); }},
      {"backscreenBanners",
       +[](const IAS_Manager& m) { return engine::FieldValue(static_cast<int>(m.Backscreen_BannerURLs.size())); }},
      {"failedFeeds", +[](const IAS_Manager& m) { return engine::FieldValue(m.failedFeeds()); }},
  });
  return table;
}

namespace {

std::shared_ptr<engine::Texture> MakeTexture(const std::string& name, platform::DecodedImage& image) {
  auto texture = std::make_shared<engine::Texture>();
  texture->name = name;
  if (!texture->SetPixels(image.width, image.height, std::move(image.rgba))) return nullptr;
  return texture;
}

std::shared_ptr<engine::Texture> Placeholder() {
  auto texture = std::make_shared<engine::Texture>();
  texture->name = "placeholder";
  texture->SetPixels(100, 100, std::vector<std::uint8_t>(100 * 100 * 4, 0));
  return texture;
}

}  // namespace

void IAS_Manager::DebugLog(const std::string&) {
  // The manager's chatter stays out of the log; what a player or developer needs is logged as it happens.
}

void IAS_Manager::Awake() {
  Instance = this;
  if (!PromoFeedOverride().empty()) {
    IAS_AdURL = PromoFeedOverride();
    IAS_AdURL_Backscreen = PromoFeedOverride();
  }
}

void IAS_Manager::OnDestroy() {
  *aliveToken_ = false;
  if (Instance == this) Instance = nullptr;
}

void IAS_Manager::Start() {
  UpdateInstalledPackages();
  mainFetching_ = backFetching_ = true;
  StartCoroutine(FetchMainBanners());
  StartCoroutine(FetchBackscreenBanners());
}

void IAS_Manager::Update() {
  if (developerTools && engine().input().GetKeyDown("G")) ResetMainBanners();
}

void IAS_Manager::UpdateInstalledPackages() {
  installedApps_.clear();
  for (const char* family : {"com.lumenfield.", "com.tarnwick."}) {
    for (auto& name : ParsePackageList(JarLoader::GetPackageList(family))) installedApps_.push_back(std::move(name));
  }
}

std::shared_ptr<IAS_Manager::FeedDownload> IAS_Manager::StartFeedDownload(const std::string& url, bool mainOrder) {
  auto download = std::make_shared<FeedDownload>();
  auto http = PromoHttp();
  if (!http) {
    download->error = "no network";
    download->done = true;
    return download;
  }
  // Parsing happens off the main thread too; only the checked entries come back.
  auto parsed = std::make_shared<FeedDownload>();
  http->Fetch(
      {url, kMaxFeedBytes},
      [parsed, mainOrder](platform::HttpResponse& response) {
        if (response.ok() && !ReadFeed(response.body, parsed->entries, parsed->error, parsed->problems))
          response.error = parsed->error;
        else if (response.ok() && mainOrder)
          parsed->entries = OrderForMain(std::move(parsed->entries), parsed->problems);
        // Released here, not just emptied: freeing a large buffer on the main thread costs the frame.
        std::string().swap(response.body);
      },
      [download, parsed](platform::HttpResponse response) {
        download->entries = std::move(parsed->entries);
        download->problems = std::move(parsed->problems);
        download->error = response.error;
        download->done = true;
      });
  return download;
}

bool IAS_Manager::FinishFeedDownload(FeedDownload& download, const std::string& url) {
  for (const auto& line : download.problems) engine().log().Warning("Promo feed " + url + ": skipped " + line);
  if (!download.error.empty()) {
    // No client at all is the headless runner's and the tests' normal state: not worth a warning.
    engine().log().Write(PromoHttp() ? engine::LogLevel::Warning : engine::LogLevel::Info,
                         "Promo feed " + url + " failed: " + download.error);
    ++failedFeeds_;
    return false;
  }
  return true;
}

void IAS_Manager::RunSelection(const std::shared_ptr<Selection>& selection, std::function<void()> work) {
  if (auto http = PromoHttp()) {
    http->RunOffMain(std::move(work), [selection] { selection->done = true; });
  } else {
    work();
    selection->done = true;
  }
}

engine::Routine IAS_Manager::FetchMainBanners() {
  DebugLog("Fetching main banners..");
  if (!mainRootNode_) {
    auto download = StartFeedDownload(IAS_AdURL, true);
    {
      engine::WaitUntil until([download] { return download->done; });
      co_await until;
    }
    if (!FinishFeedDownload(*download, IAS_AdURL)) {
      mainFetching_ = false;
      co_return;
    }
    mainRootNode_ = std::make_shared<std::vector<FeedEntry>>(std::move(download->entries));
  }
  // The choice runs off the main thread on a copy of what it reads: the saved positions of screens 1 to 9,
  // the installed list and the settings. Only the positions it writes come back to the store here.
  auto selection = std::make_shared<Selection>();
  selection->settings.bundleId = BundleID;
  selection->settings.installed = installedApps_;
  selection->settings.isAd = {isAd1, isAd2, isAd3, isAd4, isAd5};
  for (int screen = 1; screen <= 9; ++screen) selection->saved[screen] = engine().store().GetInt(keys::AdSlot(screen), 0);
  {
    auto tree = mainRootNode_;
    RunSelection(selection, [selection, tree] {
      selection->main = SelectMain(
          *tree, selection->settings, [selection](int screen) { return selection->saved[screen]; },
          [selection](int screen, int position) { selection->writes[screen] = position; }, [](const std::string&) {});
    });
    engine::WaitUntil until([selection] { return selection->done; });
    co_await until;
  }
  for (const auto& [screen, position] : selection->writes) engine().store().SetInt(keys::AdSlot(screen), position);
  Main_BannerURLs = std::move(selection->main.urls);
  Main_BannerImageURLs = std::move(selection->main.imageUrls);
  // The images start next frame: the choice's landing and the first image's start each cost a frame alone.
  co_await engine::NextFrame();
  co_await ImagePhase(false);
  co_await engine::WaitForEndOfFrame();
  mainReady_ = true;
  mainFetching_ = false;
  mainLastUpdated_ = engine().time().time;
  DebugLog("Main IAS marked as ready!");
  OnIASComplete();
}

engine::Routine IAS_Manager::FetchBackscreenBanners() {
  DebugLog("Fetching backscreen banners..");
  if (!backscreenRootNode_) {
    auto download = StartFeedDownload(IAS_AdURL_Backscreen, false);
    {
      engine::WaitUntil until([download] { return download->done; });
      co_await until;
    }
    if (!FinishFeedDownload(*download, IAS_AdURL_Backscreen)) {
      backFetching_ = false;
      co_return;
    }
    backscreenRootNode_ = std::make_shared<std::vector<FeedEntry>>(std::move(download->entries));
  }
  auto selection = std::make_shared<Selection>();
  selection->settings.installed = installedApps_;
  const std::uint64_t seed = static_cast<std::uint64_t>(engine().random().Range(0, 1 << 30));
  {
    auto tree = backscreenRootNode_;
    const int limit = Backscreen_AdLimit;
    RunSelection(selection, [selection, tree, limit, seed] {
      engine::Random random(seed);
      selection->back =
          SelectBackscreen(*tree, selection->settings.installed, limit, random, [](const std::string&) {});
    });
    engine::WaitUntil until([selection] { return selection->done; });
    co_await until;
  }
  Backscreen_BannerURLs = std::move(selection->back.urls);
  Backscreen_BannerImageURLs = std::move(selection->back.imageUrls);
  co_await engine::NextFrame();
  co_await ImagePhase(true);
  co_await engine::WaitForEndOfFrame();
  backReady_ = true;
  backFetching_ = false;
  backLastUpdated_ = engine().time().time;
  DebugLog("Backscreen IAS marked as ready!");
  OnIASComplete();
}

namespace {

/// The images of a set that are not held in memory, each looked for on disk and, when it is not there (or
/// broken), downloaded: one after another on the download thread, handed back to the frame once for the
/// whole set rather than twice per image.
struct ImageBatch {
  struct Item {
    std::size_t position = 0;
    ImageKey key;
    std::string url;
    fs::path local;  // empty: the name cannot be made safe, so the image is not kept on disk
    std::string fileName;
    bool fromDisk = false;
    bool corrupt = false;  // a file was there but did not load; it has been deleted
    std::string error;     // the download's, when it failed
    platform::DecodedImage image;
  };
  std::vector<Item> items;
  Ticks now = 0;
  platform::HttpClient* client = nullptr;  // the jobs run on its own thread, so it outlives them
  bool done = false;
};

/// Decodes a downloaded image on the download thread and, when it is one, writes it to the cache.
void DecodeAndKeep(platform::HttpResponse& response, ImageBatch::Item& item, Ticks now) {
  if (!response.ok()) return;
  item.image = platform::DecodeImage(response.body);
  if (!item.image.ok()) {
    response.error = item.image.error;
    return;
  }
  if (!item.local.empty()) {
    std::string error;
    if (WriteCacheFile(item.local.parent_path(), item.fileName, response.body, error))
      TouchCacheFile(item.local, now, error);
  }
}

/// On the download thread: items from `k` on; a download continues with the next item when it is in.
void TakeImages(const std::shared_ptr<ImageBatch>& batch, std::size_t k) {
  for (; k < batch->items.size(); ++k) {
    ImageBatch::Item& item = batch->items[k];
    if (!item.local.empty()) {
      if (const auto bytes = ReadCacheFile(item.local, kMaxImageBytes)) {
        item.image = platform::DecodeImage(*bytes);
        if (item.image.ok()) {
          std::string error;
          TouchCacheFile(item.local, batch->now, error);
          item.fromDisk = true;
          continue;
        }
      }
      std::error_code code;
      if (fs::exists(fs::symlink_status(item.local, code))) {
        item.corrupt = true;
        fs::remove(item.local, code);
      }
    }
    batch->client->Fetch(
        {item.url, kMaxImageBytes},
        [batch, k](platform::HttpResponse& response) {
          ImageBatch::Item& fetched = batch->items[k];
          DecodeAndKeep(response, fetched, batch->now);
          fetched.error = response.error;
          // The body's memory goes here: freed on the main thread, a large one is an unmap the frame pays.
          response = {};
          TakeImages(batch, k + 1);
        },
        [](platform::HttpResponse) {});
    return;
  }
  batch->client->RunOffMain([] {}, [batch] { batch->done = true; });
}

}  // namespace

const std::shared_ptr<engine::Texture>& IAS_Manager::BlankBanner() {
  // Every position waiting for its image shows the same blank: nothing ever draws into it.
  if (!placeholder_) placeholder_ = Placeholder();
  return placeholder_;
}

engine::Routine IAS_Manager::ImagePhase(bool backscreen) {
  const std::string set = backscreen ? "(Backscreen)" : "(Main)";
  const auto& imageUrls = backscreen ? Backscreen_BannerImageURLs : Main_BannerImageURLs;
  const std::size_t positions =
      backscreen ? std::min(imageUrls.size(), static_cast<std::size_t>(std::max(Backscreen_AdLimit, 0)))
                 : imageUrls.size();
  const fs::path folder = engine().application().persistentDataPath();
  std::vector<std::shared_ptr<engine::Texture>> textures(positions);
  // Positions that share an image with an earlier one of this set take its result.
  std::vector<std::optional<std::size_t>> sameAs(positions);
  auto batch = std::make_shared<ImageBatch>();
  for (std::size_t i = 0; i < positions; ++i) {
    if (!backscreen) {
      Main_BannerTextures.push_back(BlankBanner());
      if (!includedScreenIDs.empty() &&
          std::find(includedScreenIDs.begin(), includedScreenIDs.end(), static_cast<int>(i) + 1) ==
              includedScreenIDs.end())
        continue;
    }
    const std::string& url = imageUrls[i];
    if (url.empty()) continue;
    const ImageKey key = SplitImageUrl(url);
    if (!NeedToDownload(key.key, key.stamp)) {
      textures[i] = CachedTextures[key.key];
      continue;
    }
    for (std::size_t k = 0; k < batch->items.size() && !sameAs[i]; ++k)
      if (batch->items[k].key.key == key.key && batch->items[k].key.stamp == key.stamp) sameAs[i] = k;
    if (sameAs[i]) continue;
    ImageBatch::Item item;
    item.position = i;
    item.key = key;
    item.url = url;
    if (const auto name = CacheFileName(key.key, key.stamp)) {
      item.fileName = *name;
      if (!folder.empty()) item.local = folder / *name;
    }
    batch->items.push_back(std::move(item));
  }
  auto http = PromoHttp();
  if (http && !batch->items.empty()) {
    batch->now = SecondsToTicks(engine().clock().NowSeconds());
    batch->client = http.get();
    http->RunOffMain([batch] { TakeImages(batch, 0); }, [] {});
    {
      engine::WaitUntil until([batch] { return batch->done; });
      co_await until;
    }
  }
  int failed = 0;
  std::string firstFailure;
  std::vector<std::shared_ptr<engine::Texture>> made(batch->items.size());
  for (std::size_t k = 0; k < batch->items.size(); ++k) {
    ImageBatch::Item& item = batch->items[k];
    if (item.corrupt) {
      engine().log().Warning("IAS Image " + set + " is corrupt and will be deleted!");
      // The position is taken again, from the network: one placeholder more, as a repeat adds one.
      if (!backscreen) Main_BannerTextures.push_back(BlankBanner());
    }
    if (!http) continue;
    if (item.fromDisk || item.error.empty()) {
      made[k] = MakeTexture(item.fileName.empty() ? item.key.key : item.fileName, item.image);
      // A failed image enters neither cache, so the next fetch tries again.
      if (made[k]) SetCachedTexture(item.key.key, item.key.stamp, made[k]);
    } else {
      // One line each for whoever reads the log closely; one warning for the set at the end.
      engine().log().Info("IAS Image " + set + " Error: " + item.error + " (" + item.url + ")");
      if (failed++ == 0) firstFailure = item.error + " for " + item.url;
    }
    textures[item.position] = made[k];
  }
  for (std::size_t i = 0; i < positions; ++i) {
    if (sameAs[i]) textures[i] = made[*sameAs[i]];
    if (backscreen)
      Backscreen_BannerTextures.push_back(textures[i]);
    else if (textures[i])
      Main_BannerTextures[i] = textures[i];
  }
  if (failed)
    engine().log().Warning("IAS Image " + set + " Error: " + std::to_string(failed) + " of " +
                           std::to_string(positions) + " banner images did not load (first: " + firstFailure + ")");
}

void IAS_Manager::OnIASComplete() {
  DebugLog("A set of IAS ads has completed loading!");
  UpdateInstalledPackages();
  if (mainReady_ && backReady_ && !CacheCleanedThisSession) CleanOldCacheData();
}

void IAS_Manager::CleanOldCacheData() {
  CacheCleanedThisSession = true;
  const fs::path folder = engine().application().persistentDataPath();
  auto http = PromoHttp();
  if (folder.empty() || !http) return;
  const Ticks now = SecondsToTicks(engine().clock().NowSeconds());
  auto deleted = std::make_shared<std::vector<std::string>>();
  auto alive = aliveToken_;
  ++cleanupsStarted_;
  http->RunOffMain([folder, now, deleted] { *deleted = CleanOldCacheFiles(folder, now); },
                   [this, deleted, alive] {
                     if (!*alive) return;
                     for (const auto& name : *deleted)
                       engine().log().Info("Promo cache: deleted " + name + ", unused for 30 days");
                     ++cleanupsFinished_;
                   });
}

bool IAS_Manager::NeedToDownload(const std::string& url, int stamp) const {
  const auto found = CachedURLs.find(url);
  return found == CachedURLs.end() || found->second != stamp;
}

void IAS_Manager::SetCachedTexture(const std::string& url, int stamp, std::shared_ptr<engine::Texture> texture) {
  CachedTextures[url] = std::move(texture);
  CachedURLs[url] = stamp;
}

std::string IAS_Manager::GetAdURL(int bannerIndex, bool isBackscreen) {
  const auto& list = isBackscreen ? Backscreen_BannerURLs : Main_BannerURLs;
  if (bannerIndex < 1 || static_cast<std::size_t>(bannerIndex) > list.size()) return {};
  return list[static_cast<std::size_t>(bannerIndex) - 1];
}

std::shared_ptr<engine::Texture> IAS_Manager::GetAdTexture(int bannerIndex, bool isBackscreen) {
  const auto& list = isBackscreen ? Backscreen_BannerTextures : Main_BannerTextures;
  if (bannerIndex < 1 || static_cast<std::size_t>(bannerIndex) > list.size()) return nullptr;
  return list[static_cast<std::size_t>(bannerIndex) - 1];
}

void IAS_Manager::ResetMainBanners() {
  if (!mainReady_) return;
  DebugLog("Resetting main banners");
  mainReady_ = false;
  Main_BannerURLs.clear();
  Main_BannerImageURLs.clear();
  Main_BannerTextures.clear();
  mainFetching_ = true;
  StartCoroutine(FetchMainBanners());
}

void IAS_Manager::ResetBackscreenBanners() {
  if (!backReady_) return;
  DebugLog("Resetting backscreen banners");
  backReady_ = false;
  Backscreen_BannerURLs.clear();
  Backscreen_BannerImageURLs.clear();
  Backscreen_BannerTextures.clear();
  backFetching_ = true;
  StartCoroutine(FetchBackscreenBanners());
}

}  // namespace game::promo
