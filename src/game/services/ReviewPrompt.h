#pragma once
// The in-game review panel with its five stars, and the store links: four or five stars start the
// store's in-app review flow and are remembered as "ReviewStars"; fewer just close the panel. The ad
// manager carries it and forwards its review operations here.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "platform/services/StoreReview.h"


namespace game {

class ReviewPrompt : public engine::Component {
  HG_COMPONENT(ReviewPrompt)
  HG_FIELDS

  engine::Ref<engine::GameObject> reviewPanel;
  engine::Ref<engine::GameObject> reviewPaneltext;
  /// Lit-star images 1 to 5.
  std::vector<engine::Ref<engine::GameObject>> starImage;
  /// Calls of ShowTheReview since the panel was last offered.
  int reviewCounter = 0;
  /// The last star count tapped.
  int startcOUNT = 0;
  std::string MoreGamesLink = "https://velmora.example/games";
  bool isVesperline = false, isLumenfield = false;
  /// Scheme and host of the app store; its app and developer pages hang below.
  std::string storeAddress = "https://apps.store.example";
  std::string firstDeveloperAccount = "Velmora+Games", secondDeveloperAccount = "Velmora+Studio";

  void ShowTheReview();
  void Stars(int star);
  engine::Routine CancelRate();
  engine::Routine OkThanks();
  engine::Routine StartInAppReview();
  void RateUs();
  void MoreGames();

  /// True while a review flow is under way (requested, not yet finished).
  bool reviewFlowRunning() const { return flowRunning_; }

 private:
  platform::StoreReview* _reviewManager = nullptr;
  bool flowRunning_ = false;
  bool requested_ = false, requestOk_ = false, launched_ = false;
  platform::ReviewInfo reviewInfo_;
};

}  // namespace game
