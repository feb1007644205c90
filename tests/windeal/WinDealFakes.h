#pragma once
// A scripted table for the winnable-deal loader: answers by URL, a random
// generator that plays back given values, and a log of what the loader asked
// for. Runs on a fresh memory store so the records start clean.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/PreferenceStore.h"
#include "game/solver/DealGenerator.h"
#include "game/solver/DealText.h"
#include "game/windeal/WinDealLoader.h"
#include "game/windeal/WinDealTable.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"
#include "profile/ProfileStorage.h"

namespace game::test {

inline std::string DealTextOf(int variant, unsigned seed) {
  return quenby::solver::FormatDealText(quenby::solver::GenerateDeal(variant, seed));
}

class FakeWinDealTable : public WinDealTable {
 public:
  // Answers by URL prefix (the longest matching one); a URL without an answer
  // fails like a refused connection.
  std::map<std::string, WinDealFetchResult> answers;
  // Packaged texts by resource path.
  std::map<std::string, std::string> packaged;
  // Values RandomRange hands out, in order (clamped into the range asked for);
  // when empty it gives the low end.
  std::deque<int> randomValues;
  std::array<std::string, 2> formats{"https://primary.example/deals/data{0}/{1}",
                                     "https://mirror.example/deals/data{0}/{1}"};
  bool chinese = false;
  // When set, Fetch keeps the request until Deliver() is called.
  bool deferFetch = false;

  // What the loader did.
  int clears = 0, loadingStarts = 0, loadingEnds = 0, gamesStarted = 0;
  bool loadingAtStart = false;  // the display was up when a game started
  bool pageWinningDeal = false;
  bool pageWinningAtStart = false;
  bool lastShowAd = false;
  std::vector<std::pair<int, int>> randomRanges;
  std::vector<std::string> fetched;
  std::vector<std::string> packagedAsked;

  void ClearForWinDeal() override { ++clears; }
  void StartLoading() override {
    ++loadingStarts;
    up_ = true;
  }
  void EndLoading() override {
    ++loadingEnds;
    up_ = false;
  }
  bool InterfaceIsChinese() override { return chinese; }
  int RandomRange(int lo, int hi) override {
    randomRanges.push_back({lo, hi});
    if (randomValues.empty()) return lo;
    int v = randomValues.front();
    randomValues.pop_front();
    return std::max(lo, std::min(hi - 1, v));
  }
  std::string ServerUrlFormat(int server) override { return formats[server]; }
  void Fetch(const std::string& url, WinDealFetchCallback done) override {
    fetched.push_back(url);
    WinDealFetchResult r{false, {}, "refused"};
    std::size_t best = 0;
    for (const auto& [prefix, answer] : answers)
      if (url.rfind(prefix, 0) == 0 && prefix.size() >= best) {
        best = prefix.size();
        r = answer;
      }
    if (deferFetch) {
      held_.push_back({std::move(done), r});
      return;
    }
    done(r);
  }
  std::optional<std::string> LoadPackagedText(const std::string& path) override {
    packagedAsked.push_back(path);
    auto it = packaged.find(path);
    if (it == packaged.end()) return std::nullopt;
    return it->second;
  }
  void SetPageWinningDeal(bool winning) override { pageWinningDeal = winning; }
  void StartGame(bool showAd) override {
    ++gamesStarted;
    loadingAtStart = up_;
    pageWinningAtStart = pageWinningDeal;
    lastShowAd = showAd;
    pageWinningDeal = false;  // the set-up consumes the flag
  }

  // Delivers the held answers in order; true when there was one.
  bool Deliver() {
    if (held_.empty()) return false;
    auto h = std::move(held_.front());
    held_.pop_front();
    h.first(h.second);
    return true;
  }
  std::size_t Held() const { return held_.size(); }
  bool LoadingUp() const { return up_; }

 private:
  bool up_ = false;
  std::deque<std::pair<WinDealFetchCallback, WinDealFetchResult>> held_;
};

// Fresh records on a memory store, the play mode chosen per test.
class RecordsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = engine::MakeMemoryPreferenceStore();
    profile::ProfileStorage::Use(store_.get());
    profile::GameData::ResetInstance();
    profile::CommonSetting::ResetInstance();
    profile::PlayerData::ResetInstance();
  }
  void TearDown() override {
    profile::GameData::ResetInstance();
    profile::CommonSetting::ResetInstance();
    profile::PlayerData::ResetInstance();
    profile::ProfileStorage::Use(nullptr);
  }
  static void SetMode(int mode) { profile::CommonSetting::Instance().PlayCardMode = mode; }

 private:
  std::unique_ptr<engine::PreferenceStore> store_;
};

}  // namespace game::test
