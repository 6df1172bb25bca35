#pragma once
// The cross-promotion manager of a scene: downloads the feed twice (the main set, one banner per screen
// with a saved rotation, and the back-screen set, a few at random), filters out installed apps, has the
// banner images fetched through the disk cache, and offers links and images by 1-based banner index.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Texture.h"
#include "game/promo/Feed.h"

namespace game::promo {

/// The feed address the scenes start with.
inline constexpr const char* kDefaultFeedUrl = "http://ias.velmora.com/ad/1.json";

class IAS_Manager : public engine::Component {
  HG_COMPONENT(IAS_Manager)
  HG_FIELDS

 public:
  /// The live manager: the one created last, cleared when it goes.
  static IAS_Manager* Instance;

  // Scene settings.
  std::string BundleID = "com.Lumenfield.SkylineCourierSim";
  std::vector<int> includedScreenIDs;
  std::string IAS_AdURL = kDefaultFeedUrl;
  std::string IAS_AdURL_Backscreen = kDefaultFeedUrl;
  int Backscreen_AdLimit = 3;
  bool isAd1 = false, isAd2 = false, isAd3 = false, isAd4 = false, isAd5 = false;
  /// G resets the main set only while the developer tools are on (the desktop's F3): G also throws a
  /// grenade.
  static bool developerTools;

  // The sets, as the banner views read them.
  std::vector<std::string> Main_BannerURLs, Main_BannerImageURLs;
  std::vector<std::shared_ptr<engine::Texture>> Main_BannerTextures;
  std::vector<std::string> Backscreen_BannerURLs, Backscreen_BannerImageURLs;
  std::vector<std::shared_ptr<engine::Texture>> Backscreen_BannerTextures;

  // The in-memory image cache: key -> stamp, key -> texture.
  std::map<std::string, int> CachedURLs;
  std::map<std::string, std::shared_ptr<engine::Texture>> CachedTextures;
  bool CacheCleanedThisSession = false;

  bool Main_IASReady() const { return mainReady_; }
  bool Backscreen_IASReady() const { return backReady_; }
  double MainLastUpdated() const { return mainLastUpdated_; }
  double BackscreenLastUpdated() const { return backLastUpdated_; }
  const std::vector<std::string>& InstalledApps() const { return installedApps_; }
  void SetInstalledApps(std::vector<std::string> apps) { installedApps_ = std::move(apps); }
  /// How many feed downloads failed (not JSON, no "slots", network): the set stays hidden.
  int failedFeeds() const { return failedFeeds_; }
  /// Clean-ups started and those whose deletions are done (they finish in order).
  int cleanupsStarted() const { return cleanupsStarted_; }
  int cleanupsFinished() const { return cleanupsFinished_; }

  /// The link of a banner; empty for an index the set does not have.
  std::string GetAdURL(int bannerIndex, bool isBackscreen);
  /// The image of a banner; null for an index the set does not have or an image that did not load.
  std::shared_ptr<engine::Texture> GetAdTexture(int bannerIndex, bool isBackscreen);
  void ResetMainBanners();
  void ResetBackscreenBanners();
  bool NeedToDownload(const std::string& url, int stamp) const;
  void SetCachedTexture(const std::string& url, int stamp, std::shared_ptr<engine::Texture> texture);
  /// Deletes the cache's files not used for 30 days (off the main thread).
  void CleanOldCacheData();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine FetchMainBanners();
  engine::Routine FetchBackscreenBanners();
  engine::Routine ImagePhase(bool backscreen);
  /// The blank 100 x 100 image of a position whose own image is not (yet) there.
  const std::shared_ptr<engine::Texture>& BlankBanner();
  /// A feed download under way: `done` once its answer is on the main thread.
  struct FeedDownload {
    bool done = false;
    std::vector<FeedEntry> entries;
    std::vector<std::string> problems;
    std::string error;
  };
  /// `mainOrder`: the main set's order (reversed, screens checked), made off the main thread too.
  std::shared_ptr<FeedDownload> StartFeedDownload(const std::string& url, bool mainOrder);
  /// A banner choice made off the main thread from copies; `done` once it is back.
  struct Selection {
    bool done = false;
    MainSettings settings;
    std::map<int, int> saved, writes;
    MainChoice main;
    BackscreenChoice back;
  };
  void RunSelection(const std::shared_ptr<Selection>& selection, std::function<void()> work);
  /// Logs the skipped entries and a failure; false when the download failed.
  bool FinishFeedDownload(FeedDownload& download, const std::string& url);
  void UpdateInstalledPackages();
  void OnIASComplete();
  void DebugLog(const std::string& message);

  bool mainReady_ = false, backReady_ = false;
  bool mainFetching_ = false, backFetching_ = false;
  double mainLastUpdated_ = 0, backLastUpdated_ = 0;
  int failedFeeds_ = 0;
  int cleanupsStarted_ = 0, cleanupsFinished_ = 0;
  std::vector<std::string> installedApps_;
  // The feeds as read, kept for fetches after a reset (the main one in its screen order).
  std::shared_ptr<std::vector<FeedEntry>> mainRootNode_, backscreenRootNode_;
  std::shared_ptr<engine::Texture> placeholder_;
  // Cleared when the manager goes, so work finishing later leaves it alone.
  std::shared_ptr<bool> aliveToken_ = std::make_shared<bool>(true);
};

}  // namespace game::promo
