#pragma once
// Application services: URLs, quit, identity, the persistent data folder, network reachability.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Texture;

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
 public:
  std::string identifier = "com.velmora.antlerridge";
  std::string productName = "Antler Ridge";
  std::string version = "0.1";
  /// The app folder holding prefs/, files/, analytics/ and logs/.
  std::filesystem::path appFolder;
  NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  bool isFocused = true;

  /// The persistent data folder ("files/" of the app folder); empty when there is no app folder, never a
  /// path relative to the working folder.
  std::filesystem::path persistentDataPath() const { return appFolder.empty() ? appFolder : appFolder / "files"; }

  /// Opens a URL through the platform's opener (the desktop passes it to the browser); every URL is
  /// also kept in openedUrls so tests and scripts can see it.
  void OpenURL(const std::string& url);
  void Quit() { quitRequested = true; }
  bool quitRequested = false;
  std::vector<std::string> openedUrls;
  std::function<void(const std::string&)> urlOpener;
  /// The platform's picture reader (the desktop reads PNG files); null where nothing is drawn. Returns
  /// null with a one-line reason when the file cannot be read.
  std::function<std::shared_ptr<Texture>(const std::filesystem::path&, std::string& error)> readPicture;
};

}  // namespace engine
