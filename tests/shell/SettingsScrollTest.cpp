// The settings list is taller than the sheet: the rows below the fold must be
// reachable by dragging the list or turning the wheel, and `click` must bring a
// clipped row into view before pressing it, in every window shape.
#include <ostream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/core/Node.h"
#include "engine/input/PointerInput.h"
#include "engine/screen/Screen.h"
#include "engine/ui/ScrollList.h"
#include "profile/CommonSetting.h"
#include "shell/panels/SettingPanel.h"
#include "shell/popup/PanelComponent.h"

namespace shelltest {
namespace {

struct Size {
  int width, height;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class SettingsScroll : public ShellApp, public ::testing::WithParamInterface<Size> {
 protected:
  SettingsScroll() {
    width_ = GetParam().width;
    height_ = GetParam().height;
  }
  void OpenSettings() {
    Boot();
    ASSERT_NE(Run("click NewPlayerPanel 2").find("\"ok\":true"), std::string::npos);
    Wait(3);
    ASSERT_NE(Run("openpanel Prefabs/SettingPanelWSA").find("\"ok\":true"), std::string::npos);
    Wait(0.5f);
    ASSERT_NE(shell::SettingPanel::Instance(), nullptr);
    list_ = shell::SettingPanel::Instance()->ScrollViewRectTransform->GetComponent<engine::ScrollList>();
    ASSERT_NE(list_, nullptr);
  }
  bool Open(const std::string& name) { return shell::FindOpenPanel(World(), name) != nullptr; }
  engine::Node* Row(int index) {
    std::vector<shell::PanelButton*> found;
    shell::SettingPanel::Instance()->GetNode()->GetComponentsInChildren<shell::PanelButton>(found, false);
    for (shell::PanelButton* b : found)
      if (b->Index == index) return b->GetNode();
    return nullptr;
  }
  static engine::Vec2 Centre(const engine::Node* n) {
    const engine::Rect r = n->LocalRect();
    return n->LocalToWorld({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
  }
  // Whether a pointer at the row's centre lands on the row (not clipped away).
  bool Reachable(engine::Node* row) {
    engine::Node* hit = World().FindService<engine::PointerInput>()->Raycast(Centre(row));
    return hit && (hit == row || hit->IsChildOf(row));
  }
  engine::ScrollList* list_ = nullptr;
};

TEST_P(SettingsScroll, ClickScrollsEachRowBelowTheFoldIntoViewAndOpensItsPanel) {
  OpenSettings();
  engine::Node* stats = Row(1);
  ASSERT_NE(stats, nullptr);
  EXPECT_FALSE(Reachable(stats)) << "the statistics row starts below the fold";
  const struct {
    int index;
    const char* panel;
  } rows[] = {{1, "StatisticsPanel"}, {11, "RulesPanel"}, {17, "HelpPanel"}, {13, "PrivacyPolicyPanel"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.panel);
    list_->SetVerticalNormalizedPosition(1);  // back at the top each time
    Wait(0.1f);
    const std::string answer = Run("click SettingPanel " + std::to_string(row.index));
    ASSERT_NE(answer.find("\"ok\":true"), std::string::npos) << answer;
    EXPECT_NE(answer.find("ScrollView/Content/"), std::string::npos) << "pressed the row itself: " << answer;
    Wait(1.2f);
    EXPECT_TRUE(Open(row.panel));
    Run("back");
    Wait(1.2f);
    EXPECT_FALSE(Open(row.panel));
    ASSERT_TRUE(Open("SettingPanel"));
  }
  // And back up: the sound switch at the top is scrolled to from the bottom.
  list_->SetVerticalNormalizedPosition(0);
  Wait(0.1f);
  const bool sound = profile::CommonSetting::Instance().IsSound;
  const std::string answer = Run("click SettingPanel 3");
  ASSERT_NE(answer.find("\"ok\":true"), std::string::npos) << answer;
  EXPECT_NE(profile::CommonSetting::Instance().IsSound, sound);
}

TEST_P(SettingsScroll, APlayerReachesTheLastRowsByWheelOrDrag) {
  OpenSettings();
  auto* input = World().FindService<engine::PointerInput>();
  engine::Node* viewport = list_->GetNode();
  const engine::Vec2 mid = Centre(viewport);
  // The wheel, turned towards the player, walks the list down to its end.
  for (int i = 0; i < 100 && list_->VerticalNormalizedPosition() > 0.001f; ++i) input->Scroll(mid.x, mid.y, 0, -1);
  EXPECT_LT(list_->VerticalNormalizedPosition(), 0.001f);
  engine::Node* more = Row(18);
  ASSERT_NE(more, nullptr);
  EXPECT_TRUE(Reachable(more)) << "the last row shows at the end of the list";
  // Dragging the list downwards brings the top back.
  const int h = World().FindService<engine::Screen>()->Height();
  // Command positions are whole pixels counted from the top.
  const std::string x = std::to_string(static_cast<int>(mid.x));
  const int top = h - static_cast<int>(mid.y);
  const std::string upper = std::to_string(top - 150), lower = std::to_string(top + 150);
  for (int i = 0; i < 6 && list_->VerticalNormalizedPosition() < 0.999f; ++i) {
    Run("drag " + x + " " + upper + " " + x + " " + lower + " 0.5");
    Wait(1);
  }
  EXPECT_GT(list_->VerticalNormalizedPosition(), 0.999f);
  EXPECT_FALSE(Reachable(Row(1)));
  // A drag upwards shows the statistics row, and a tap on it opens the panel.
  for (int i = 0; i < 6 && !Reachable(Row(1)); ++i) {
    Run("drag " + x + " " + lower + " " + x + " " + upper + " 0.5");
    Wait(1);
  }
  ASSERT_TRUE(Reachable(Row(1)));
  const engine::Vec2 at = Centre(Row(1));
  input->Tap(at.x, at.y);
  Wait(1.2f);
  EXPECT_TRUE(Open("StatisticsPanel"));
}

INSTANTIATE_TEST_SUITE_P(Windows, SettingsScroll,
                         ::testing::Values(Size{720, 1280}, Size{1280, 720}, Size{540, 960}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace shelltest
