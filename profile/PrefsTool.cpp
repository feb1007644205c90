/*
 * Runs one command against a preference store and reports the outcome as an exit status. The
 * arguments are parsed and checked before the store is touched, so bad usage never creates a
 * folder. The commands list, get and decode return from their own branch, while the writing ones
 * run on to a shared Flush. Failures of the store are noticed by comparing the number of logged
 * errors with the number taken before opening it.
 */
#include "profile/PrefsTool.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"
#include "profile/PreferenceKeys.h"
#include "profile/ProfileStorage.h"
#include "profile/Security.h"
#include "profile/SerializerHelper.h"
#include "profile/TextParse.h"

namespace profile {

namespace {

namespace fs = std::filesystem;

// Given to GetString as the default: getting it back tells that the key holds no text, and get
// then prints an integer. An empty default could not be told from a stored empty text.
constexpr const char* kNotAString = "\x01\x02no string\x02\x01";

struct Command {
  std::string dataDir;
  std::string name;
  std::vector<std::string> operands;
  bool force = false;
};

// Options may stand before, between or after the other words; the first word that is no option is
// the command and the rest are operands. So "set-int K --force 5" gives the name set-int, the
// operands K and 5, and force set.
bool ParseCommand(const std::vector<std::string>& args, Command& c, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--data-dir") {
      if (i + 1 >= args.size()) {
        error = "--data-dir needs a folder";
        return false;
      }
      // The index moves past the folder here, or the loop would take it for the command name.
      c.dataDir = args[++i];
    } else if (a.rfind("--data-dir=", 0) == 0) {
      // 11 is the length of "--data-dir=".
      c.dataDir = a.substr(11);
    } else if (a == "--force") {
      c.force = true;
    } else if (c.name.empty()) {
      c.name = a;
    } else {
      c.operands.push_back(a);
    }
  }
  if (c.name.empty()) {
    error = "no command given";
    return false;
  }
  // An empty folder, as in "--data-dir=", also ends up at the default.
  if (c.dataDir.empty()) c.dataDir = ProfileStorage::DefaultDataDir();
  return true;
}

// Gives 0 when the count fits, otherwise the exit status, which the caller returns unchanged.
int Needs(const Command& c, size_t count, std::ostream& err) {
  if (c.operands.size() == count) return 0;
  err << "quenby-prefs: " << c.name << " takes " << count << (count == 1 ? " argument" : " arguments") << "\n";
  return 2;
}

std::string ReadAll(std::istream& in) {
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // One line ending from an echo or an editor is not part of the value.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  // Tested after the '\n' so that "\r\n" loses both characters. Of two closing newlines only the
  // last is removed.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

// A text meant for one of the three records must read as that record.
// Whether `xml` reads as the record stored under `key`, with every value one
// the game can use; `why` says what is wrong otherwise.
bool ReadsAsRecord(const std::string& key, const std::string& xml, std::string& why) {
  // Collects the repairs a record needed into `why`, joined by "; ". Having needed even one means
  // the text is refused. The repairs touch only the local record, never the text to be stored.
  auto repairs = [&](std::vector<std::string> done) {
    for (const std::string& r : done) why += (why.empty() ? "" : "; ") + r;
    return done.empty();
  };
  if (key == PreferenceKeys::GameData) {
    auto g = SerializerHelper::Deserialize<GameData>(xml);
    // The comma expression first copies the logged message into `why`, then returns false.
    if (!g) return why = engine::Log::LastMessage(), false;
    std::string error;
    // A failure to rebuild the lists ends the check before Repair is called.
    if (!g->RebuildLists(error)) return why = error, false;
    return repairs(g->Repair());
  }
  if (key == PreferenceKeys::PlayerData) {
    auto p = SerializerHelper::Deserialize<PlayerData>(xml);
    if (!p) return why = engine::Log::LastMessage(), false;
    return repairs(p->Repair());
  }
  if (key == PreferenceKeys::CommonSetting) {
    auto c = SerializerHelper::Deserialize<CommonSetting>(xml);
    if (!c) return why = engine::Log::LastMessage(), false;
    return repairs(c->Repair());
  }
  // Other keys have no record to be checked against, so their text passes.
  return true;
}

// Decides what a missing store file means: these commands go on and create the folder, the others
// end with status 1.
bool IsWrite(const std::string& name) {
  return name == "set" || name == "set-int" || name == "encode" || name == "delete";
}

}  // namespace

std::string PrefsToolUsage() {
  return "usage: quenby-prefs [--data-dir DIR] COMMAND [KEY]\n"
         "  list          the stored keys, one a line\n"
         "  get KEY       the stored value as it is (a text or an integer)\n"
         "  decode KEY    a stored record, decrypted to its XML\n"
         "  set KEY       store standard input as the value, unchanged\n"
         "  set-int KEY N store the integer N\n"
         "  encode KEY    encrypt the XML on standard input and store it; a text for\n"
         "                GameData, PlayerData or CommonSetting must read as that\n"
         "                record with values the game can use (--force stores it\n"
         "                anyway; the game repairs such values when it reads them)\n"
         "  delete KEY    remove the key\n"
         "DIR defaults to $XDG_DATA_HOME/quenby (or ~/.local/share/quenby); the store\n"
         "is the file " +
         std::string(ProfileStorage::kPreferenceFileName) +
         " in it. Do not write while the game runs: it holds the store open.\n";
}

int RunPrefsTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  // Looked for before parsing, so help is printed even when the rest of the arguments is unusable.
  if (std::find(args.begin(), args.end(), "--help") != args.end() ||
      std::find(args.begin(), args.end(), "-h") != args.end()) {
    out << PrefsToolUsage();
    return 0;
  }
  Command c;
  std::string error;
  if (!ParseCommand(args, c, error)) {
    err << "quenby-prefs: " << error << "\n" << PrefsToolUsage();
    return 2;
  }
  static const char* const kCommands[] = {"list", "get", "decode", "set", "set-int", "encode", "delete"};
  if (std::find(std::begin(kCommands), std::end(kCommands), c.name) == std::end(kCommands)) {
    err << "quenby-prefs: unknown command " << c.name << "\n" << PrefsToolUsage();
    return 2;
  }
  const size_t operands = c.name == "list" ? 0 : (c.name == "set-int" ? 2 : 1);
  if (int rc = Needs(c, operands, err)) return rc;

  const std::string path = ProfileStorage::PreferenceFilePath(c.dataDir);
  std::error_code ec;
  // The overload with an error code does not throw; a path that cannot be examined counts as
  // missing.
  if (!fs::exists(path, ec)) {
    if (!IsWrite(c.name)) {
      err << "quenby-prefs: no preference store at " << path << "\n";
      return 1;
    }
    fs::create_directories(c.dataDir, ec);
  }
  // Baseline for both error checks below. Errors logged earlier in the process must not count
  // against this command.
  const int errorsBefore = engine::Log::Count(engine::LogLevel::Error);
  std::unique_ptr<engine::PreferenceStore> store = engine::OpenSqlitePreferenceStore(path);
  // A store that opens but logs an error on the way is refused too.
  if (!store || engine::Log::Count(engine::LogLevel::Error) != errorsBefore) {
    err << "quenby-prefs: the store at " << path << " cannot be used (" << engine::Log::LastMessage() << ")\n";
    return 2;
  }

  const std::string key = c.operands.empty() ? "" : c.operands[0];
  if (c.name == "list") {
    std::vector<std::string> keys = store->Keys();
    // Sorted so that the listing does not depend on the order in which the store returns its keys.
    std::sort(keys.begin(), keys.end());
    for (const auto& k : keys) out << k << "\n";
    return 0;
  }
  // set, set-int and encode are left out because they may create the key.
  if ((c.name == "get" || c.name == "decode" || c.name == "delete") && !store->HasKey(key)) {
    err << "quenby-prefs: no key " << key << "\n";
    return 1;
  }
  if (c.name == "get") {
    const std::string s = store->GetString(key, kNotAString);
    if (s == kNotAString)
      out << store->GetInt(key) << "\n";
    else
      out << s << "\n";
    return 0;
  }
  if (c.name == "decode") {
    std::string plain;
    if (!Security::TryDecrypt(store->GetString(key, ""), plain, error)) {
      err << "quenby-prefs: " << key << " is not an enciphered record: " << error << "\n";
      return 1;
    }
    out << plain << "\n";
    return 0;
  }
  if (c.name == "delete") {
    store->DeleteKey(key);
  } else if (c.name == "set") {
    store->SetString(key, ReadAll(in));
  } else if (c.name == "set-int") {
    const auto value = ParseInt32(c.operands[1]);
    if (!value) {
      err << "quenby-prefs: " << c.operands[1] << " is not a 32-bit integer\n";
      return 1;
    }
    store->SetInt(key, *value);
  } else if (c.name == "encode") {
    const std::string xml = ReadAll(in);
    std::string why;
    // With --force the record check is skipped altogether. Without it a refused text returns here,
    // before anything is encrypted or stored.
    if (!c.force && !ReadsAsRecord(key, xml, why)) {
      err << "quenby-prefs: the text does not read as the " << key << " record (" << why
          << "); nothing stored (--force stores it anyway)\n";
      return 1;
    }
    store->SetString(key, Security::Encrypt(xml));
  }
  // Reached by the writing commands only.
  store->Flush();
  if (engine::Log::Count(engine::LogLevel::Error) != errorsBefore) {
    err << "quenby-prefs: the change may not be stored: " << engine::Log::LastMessage() << "\n";
    return 2;
  }
  return 0;
}

}  // namespace profile
