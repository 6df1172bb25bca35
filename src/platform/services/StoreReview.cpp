/*
 * Numbers the review requests and posts every completion to the main-thread queue.
 */
#include "platform/services/StoreReview.h"

#include "engine/core/MainThreadQueue.h"

namespace platform {

void StoreReview::RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> done) {
  const ReviewInfo info{++requests_};
  const ReviewErrorCode code = nextResult;
  mainThread_.Post([done = std::move(done), code, info] {
    if (done) done(code, code == ReviewErrorCode::NoError ? info : ReviewInfo{});
  });
}

void StoreReview::LaunchReviewFlow(ReviewInfo info, std::function<void()> done) {
  // Flows count from 1, so the empty info of a failed request (flow 0) stops here, and done is not
  // called.
  if (info.flow <= 0) return;
  ++launches_;
  if (openPage_) openPage_();
  mainThread_.Post([done = std::move(done)] {
    if (done) done();
  });
}

}  // namespace platform
