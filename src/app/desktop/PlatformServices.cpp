#include "app/desktop/PlatformServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <iostream>
#include <thread>

#include "app/desktop/Screenshot.h"
#include "engine/ui/Texture.h"

extern char** environ;

namespace desktop {

namespace {

// Pictures larger than this a side are refused before they are decoded.
constexpr int kMaxPictureSide = 4096;

std::shared_ptr<engine::Texture> ReadPicture(const std::filesystem::path& file, std::string& error) {
  Picture picture;
  if (!LoadPng(file, picture, error, kMaxPictureSide)) return nullptr;
  auto texture = std::make_shared<engine::Texture>();
  texture->name = file.filename().string();
  if (!texture->SetPixels(picture.width, picture.height, std::move(picture.rgba))) {
    error = file.string() + ": the decoded pixels do not match the picture's size";
    return nullptr;
  }
  return texture;
}

void OpenInBrowser(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    std::cerr << "[warning] not opening '" << url.substr(0, 80) << "': not an http(s) address\n";
    return;
  }
  // The address is one argument of the opener, never a shell command line.
  std::string program = "xdg-open", address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    std::cerr << "[warning] cannot start xdg-open to open " << url << '\n';
    return;
  }
  // The opener hands over to the browser and exits; reap it without holding up the frame.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

}  // namespace

bool IsOpenableUrl(const std::string& url) {
  if (url.size() > 2048) return false;
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

void InstallPlatformServices(engine::Application& application, bool openUrls) {
  application.readPicture = ReadPicture;
  if (openUrls) application.urlOpener = OpenInBrowser;
}

}  // namespace desktop
