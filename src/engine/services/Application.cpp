/*
 * Records each URL, then hands it to the opener if set.
 */
#include "engine/services/Application.h"

namespace engine {

void Application::OpenURL(const std::string& url) {
  openedUrls.push_back(url);
  if (urlOpener) urlOpener(url);
}

}  // namespace engine
