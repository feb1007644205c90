/*
 * Owns the single record of the current game and moves it between memory and the profile store.
 * Loading fills the plain fields from the stored text, then RebuildLists turns three of them into
 * lists and Repair corrects bad numbers. SaveData goes the other way, from lists to texts to the
 * store, so the lists are the working copy and a change made only to a text is lost at the next
 * save.
 */
#include "profile/GameData.h"

#include "engine/core/Log.h"
#include "profile/CommonSetting.h"
#include "profile/PreferenceKeys.h"
#include "profile/ProfileStorage.h"
#include "profile/SerializerHelper.h"

namespace profile {

namespace {

std::unique_ptr<GameData>& Slot() {
  static std::unique_ptr<GameData> instance;
  return instance;
}

constexpr const char* kGameStateNames[] = {"Start", "Playing", "LevelClear", "Win"};

std::unique_ptr<GameData> LoadStored() {
  std::string xml;
  if (!ProfileStorage::ReadRecordText(PreferenceKeys::GameData, xml)) return nullptr;
  auto record = SerializerHelper::Deserialize<GameData>(xml);
  if (!record) return nullptr;
  std::string error;
  // A damaged list text costs the whole saved game, while a bad number is only corrected by Repair
  // below.
  if (!record->RebuildLists(error)) {
    engine::Log::Error("GameData: the saved game is dropped: " + error);
    return nullptr;
  }
  for (const std::string& repair : record->Repair()) engine::Log::Warning("GameData: " + repair);
  return record;
}

}  // namespace

GameData& GameData::Instance() {
  auto& slot = Slot();
  if (slot) return *slot;
  try {
    slot = LoadStored();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("GameData: ") + e.what());
    slot.reset();
  }
  if (!slot) {
    slot = std::make_unique<GameData>();
    slot->Intial();
  }
  // The first start of this version drops a game saved by an earlier one.
  CommonSetting& setting = CommonSetting::Instance();
  if (!setting.Version203) {
    setting.Version203 = true;
    slot->Intial();
  }
  return *slot;
}

// References handed out by Instance() dangle after this, and changes not yet saved are gone.
void GameData::ResetInstance() { Slot().reset(); }

void GameData::Intial() {
  IsContinue = false;
  IsRestart = false;
  // A fresh record therefore starts in LevelClear, not in the Start of its member initializer.
  state = GameState::LevelClear;
  steps = 0;
  score = 0;
  playTimeShow = "00:00:00";
  playTotalTime = 0;
  StartCalcTime = false;
}

std::vector<std::string> GameData::Repair() {
  std::vector<std::string> done;
  auto floor0 = [&](int& field, const char* name) {
    if (field >= 0) return;
    done.push_back(std::string(name) + " " + std::to_string(field) + " is below 0; it is now 0");
    field = 0;
  };
  floor0(score, "score");
  floor0(steps, "steps");
  floor0(playTotalTime, "playTotalTime");
  // Intial does not set cardMode, so a fresh record holds 0; saved that way, it becomes 1 when
  // next loaded.
  if (cardMode != 1 && cardMode != 2 && cardMode != 4) {
    done.push_back("cardMode " + std::to_string(cardMode) + " is not 1, 2 or 4; it is now 1");
    cardMode = 1;
  }
  return done;
}

void GameData::SaveData() {
  // The texts must be renewed before Serialize, because DescribeFields hands over the texts and
  // not the lists.
  PokerCardOptionsStringList = TableText(PokerCardOptionsLists);
  StepActionList = StepText(stepActions);
  PokerCardsForRestartStringList = DealOrderText(PokerCardsListForRestart);
  ProfileStorage::WriteRecordText(PreferenceKeys::GameData, SerializerHelper::Serialize(*this));
}

bool GameData::RebuildLists(std::string& error) {
  // All three texts are parsed into locals first, so a failure leaves the member lists untouched.
  // The local steps hides the move counter of the same name.
  PokerCardOptionsTable table;
  std::vector<UserStepAction> steps;
  std::vector<PokerCardsForRestart> order;
  if (!ParseTableText(PokerCardOptionsStringList, table, error) || !ParseStepText(StepActionList, steps, error) ||
      !ParseDealOrderText(PokerCardsForRestartStringList, order, error))
    return false;
  PokerCardOptionsLists = std::move(table);
  stepActions = std::move(steps);
  PokerCardsListForRestart = std::move(order);
  return true;
}

void GameData::DescribeFields(RecordFields& f) {
  f.String("PokerCardsForRestartStringList", PokerCardsForRestartStringList);
  f.Bool("IsContinue", IsContinue);
  f.Bool("IsRestart", IsRestart);
  f.String("PokerCardOptionsStringList", PokerCardOptionsStringList);
  f.String("StepActionList", StepActionList);
  f.EnumField("state", state, kGameStateNames);
  f.Int("steps", steps);
  f.Int("cardMode", cardMode);
  f.Int("score", score);
  f.String("playTimeShow", playTimeShow);
  f.Int("playTotalTime", playTotalTime);
  f.Bool("WinningDeal", WinningDeal);
  f.String("WinningDealNumber", WinningDealNumber);
  f.Bool("StartCalcTime", StartCalcTime);
  f.Bool("DailyChallenge", DailyChallenge);
  f.Date("DailyDateTime", DailyDateTime);
}

}  // namespace profile
