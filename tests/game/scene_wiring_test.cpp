// Every control of every scene is bound to an operation its target has, checked when the scene is built
// instead of on the first click; and a miswired button is reported as it is built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneKit.h"

namespace {

using engine::Button;
using engine::Slider;
using engine::UiBinding;

/// The recorded error lines, one a line, for a failure message.
std::string Errors(const engine::Log& log) {
  std::string joined;
  for (const engine::LogLine& line : log.Recorded())
    if (line.level == engine::LogLevel::Error) joined += line.text + "\n";
  return joined;
}

// Each test gets an engine of its own with the game's scenes registered. Recording must be on
// before the first scene load, since a control is judged by the log lines written while it is
// built.
class SceneWiringTest : public ::testing::Test {
 protected:
  SceneWiringTest() {
    std::string error;
    EXPECT_TRUE(scenes::RegisterGameScenes(engine, &error)) << error;
    engine.log().SetRecording(true);
  }

  /// Checks one control's bindings; returns how many there were.
  static int CheckAll(const std::vector<UiBinding>& bindings, const std::string& where) {
    for (const UiBinding& binding : bindings) {
      std::string why;
      // Check writes its reason into why, which is read only on failure. EXPECT keeps going, so
      // one run lists every bad binding of a control; ASSERT would not compile here, as the
      // function returns a value.
      EXPECT_TRUE(binding.Check(why)) << where << ": " << why;
    }
    return static_cast<int>(bindings.size());
  }

  engine::Engine engine;
};

TEST_F(SceneWiringTest, EveryBindingOfEverySceneNamesAnOperationOfItsTarget) {
  // The gameplay scene is built once per mode: each mode shows controls of its own.
  for (const char* mode : {"CareerMode", "FreeMode", "TDMMode"}) {
    // The mode must be in the store before the load, because the scene is built from it. Every
    // scene in the build list is loaded again for each of the three modes.
    engine.store().SetString("SelectedMode", mode);
    for (const engine::SceneEntry& scene : engine.buildList()) {
      ASSERT_TRUE(engine.LoadSceneNow(scene.name)) << scene.name;
      int bindings = 0;
      for (Button* button : engine.FindObjectsOfType<Button>(true))
        bindings += CheckAll(button->onClick, scene.name + " (" + mode + "): button " + button->gameObject().name());
      for (Slider* slider : engine.FindObjectsOfType<Slider>(true))
        bindings +=
            CheckAll(slider->onValueChanged, scene.name + " (" + mode + "): slider " + slider->gameObject().name());
      // With no controls found, CheckAll would have nothing to test and the scene would pass
      // unseen. These two scenes must therefore yield at least one binding; another scene may have
      // none.
      if (scene.name == "MainMenu" || scene.name == "GamePlay") {
        EXPECT_GT(bindings, 0) << scene.name;
      }
    }
  }
  // Nothing clears the log during the loops, so this one check covers every scene in every mode.
  EXPECT_FALSE(engine.log().Contains("miswired")) << Errors(engine.log());
}

TEST_F(SceneWiringTest, AButtonBoundToAnOperationItsTargetLacksIsAnErrorWhenBuilt) {
  ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
  Button* any = engine.FindObjectOfType<Button>(true);
  ASSERT_NE(any, nullptr);
  ASSERT_FALSE(any->onClick.empty());
  // The probe buttons borrow a live component of the menu as their target. The reference holds
  // only while that scene stays loaded, so no other scene may be loaded below.
  engine::Component& target = *any->onClick.front().target.Get();
  const std::string className(target.TypeName());
  const std::string realOp = any->onClick.front().operation;

  struct Case {
    std::string operation;
    engine::OpArg arg;
    std::string error;  // empty: wired right
  };
  // Both cases share target and empty argument and differ in the operation's name alone, so a
  // report in the first and silence in the second can come only from the name.
  const Case cases[] = {
      {"NoSuchOperation", {}, "no operation 'NoSuchOperation' on " + className},
      {realOp, {}, ""},
  };
  for (const Case& c : cases) {
    // Without this, the first case's miswired line would still be recorded when the second case
    // expects none.
    engine.log().ClearRecorded();
    engine.Construct([&] {
      scenes::MakeButton(any->gameObject(), "Probe", {}, "Probe", target, c.operation, c.arg);
    });
    if (c.error.empty()) {
      EXPECT_FALSE(engine.log().Contains("miswired")) << c.operation;
    } else {
      EXPECT_TRUE(engine.log().Contains("Button 'Probe' under '" + any->gameObject().name() + "' is miswired: " +
                                        c.error))
          << Errors(engine.log());
    }
  }
}

TEST(UiBindingCheckTest, NamesWhatIsWrongWithABinding) {
  engine::Engine engine;
  engine.AddScene({"Empty", [](engine::Scene&) {}});
  engine.LoadSceneNow("Empty");
  // The slider's own table: SetValue takes a float.
  Slider* slider = nullptr;
  engine.Construct([&] { slider = &engine.activeScene().CreateObject("S").AddComponent<Slider>(); });
  // If the slider lost this operation, the cases below would fail with misleading reasons, so the
  // test stops here instead.
  ASSERT_NE(slider->Operations().Find("SetValue"), nullptr);
  struct Case {
    bool hasTarget;
    std::string operation;
    engine::OpArg arg;
    std::string why;  // empty: passes
  };
  // A text argument is judged by its content: "0.5" reads as a float and passes, "half" does not.
  // An empty argument passes too. Without a target there is no type to name, so that message gives
  // only the operation.
  const Case cases[] = {
      {true, "SetValue", {}, ""},
      {true, "SetValue", std::string("0.5"), ""},
      {true, "SetValue", std::string("half"), "operation Slider.SetValue takes float argument"},
      {true, "Missing", {}, "no operation 'Missing' on Slider"},
      {false, "SetValue", {}, "binding 'SetValue' has no target"},
  };
  for (const Case& c : cases) {
    UiBinding binding{c.hasTarget ? engine::Ref<engine::Component>(*slider) : engine::Ref<engine::Component>(),
                      c.operation, c.arg};
    // It starts empty for each case, so comparing it with an empty expected text also shows that a
    // passing check writes no reason.
    std::string why;
    EXPECT_EQ(binding.Check(why), c.why.empty()) << c.operation;
    EXPECT_EQ(why, c.why) << c.operation;
  }
}

}  // namespace
