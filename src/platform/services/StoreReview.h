#pragma once
// The store's in-app review: request a review flow (completes later with an error code and, on success,
// the review information), then launch it with that information (completes later). The completions run on
// the main thread, from the engine's main-thread queue. The desktop opens the game's store page when the
// flow is launched; headless only records the requests.
#include <functional>
#include <string>

namespace engine {
class MainThreadQueue;
}

namespace platform {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow };

struct ReviewInfo {
  int flow = 0;  // which request it came from
};

class StoreReview {
 public:
  /// `openPage` opens the store page on launch (null: nothing is opened).
  StoreReview(engine::MainThreadQueue& mainThread, std::function<void()> openPage)
      : mainThread_(mainThread), openPage_(std::move(openPage)) {}

  void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> done);
  void LaunchReviewFlow(ReviewInfo info, std::function<void()> done);

  int requests() const { return requests_; }
  int launches() const { return launches_; }
  /// The error code the next requests complete with (tests make the flow fail).
  ReviewErrorCode nextResult = ReviewErrorCode::NoError;

 private:
  engine::MainThreadQueue& mainThread_;
  std::function<void()> openPage_;
  int requests_ = 0;
  int launches_ = 0;
};

}  // namespace platform
