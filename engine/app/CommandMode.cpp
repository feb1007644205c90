/*
 * Turns lines of text into calls of registered handlers and writes one JSON line back for each
 * command. Run reads a line under a length limit, Execute splits it, looks up the first word and
 * wraps the handler's result or its exception in an answer. Commands and state providers can be
 * tied to an owner through a weak pointer; once the owner is gone, the entry is treated as absent
 * even while it still sits in its table.
 */
#include "engine/app/CommandMode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

namespace engine {

namespace {

// An empty weak pointer also reports itself expired, so the flag is what tells an entry that never
// had an owner from one whose owner has died.
bool Gone(bool owned, const std::weak_ptr<const bool>& owner) { return owned && owner.expired(); }

Json ErrorAnswer(const std::string& cmd, const std::string& message) {
  Json a;
  a["ok"] = false;
  a["cmd"] = cmd;
  a["error"] = message;
  return a;
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The first word of a line as written (up to a blank, a quote or a NUL), for
// the answer to a line that cannot be split.
std::string FirstWord(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && Blank(line[i])) ++i;
  size_t end = i;
  while (end < line.size() && !Blank(line[end]) && line[end] != '"' && line[end] != '\0') ++end;
  // The cut at 64 bytes keeps the answer to a huge line short. For a line of blanks only, i equals
  // the size, which substr accepts and answers with an empty string.
  return line.substr(i, std::min<size_t>(end - i, 64));
}

// One line of at most `limit` bytes (the newline not included); a longer line
// is consumed to its end and `tooLong` set. False at the end of the input.
bool ReadLine(std::istream& in, std::string& line, size_t limit, bool& tooLong) {
  line.clear();
  tooLong = false;
  // Reading from the buffer byte by byte bounds the memory a line can take, but bypasses the
  // stream's own state, so the end of input has to be flagged by hand below.
  std::streambuf* buf = in.rdbuf();
  if (!buf) return false;
  bool any = false;
  for (;;) {
    const int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      // A last line without a newline still counts as a line; the next call then finds nothing and
      // answers false.
      return any;
    }
    any = true;
    if (c == '\n') return true;
    // With a limit of 4, "abcd" passes whole, while "abcde" keeps "abcd" and sets tooLong.
    if (line.size() < limit) line.push_back(static_cast<char>(c));
    else tooLong = true;
  }
}

}  // namespace

void CommandMode::Register(const std::string& name, Handler handler, std::string usage,
                           std::weak_ptr<const bool> owner) {
  // Must be worked out before the owner is moved away in the next statement. An owner that is
  // empty or already expired here makes an entry that lives until it is replaced or unregistered.
  const bool owned = !owner.expired();
  commands_[name] = Command{std::move(handler), std::move(usage), std::move(owner), owned};
}

void CommandMode::Unregister(const std::string& name) { commands_.erase(name); }

bool CommandMode::Has(const std::string& name) const {
  auto it = commands_.find(name);
  return it != commands_.end() && !Gone(it->second.owned, it->second.owner);
}

std::vector<std::string> CommandMode::Names() const {
  std::vector<std::string> out;
  for (auto& [name, c] : commands_)
    if (!Gone(c.owned, c.owner)) out.push_back(name);
  return out;
}

void CommandMode::AddStateProvider(const std::string& key, StateProvider provider,
                                   std::weak_ptr<const bool> owner) {
  const bool owned = !owner.expired();
  for (auto& p : providers_)
    if (p.key == key) {
      // Replacing in place keeps each key single in the list.
      p = Provider{key, std::move(provider), std::move(owner), owned};
      return;
    }
  providers_.push_back(Provider{key, std::move(provider), std::move(owner), owned});
}

void CommandMode::RemoveStateProvider(const std::string& key) {
  std::erase_if(providers_, [&](const Provider& p) { return p.key == key; });
}

Json CommandMode::State() const {
  Json state = Json::object();
  for (auto& p : providers_) {
    if (Gone(p.owned, p.owner) || !p.provider) continue;
    // A provider that throws spoils only its own key; the others still report.
    try {
      state[p.key] = p.provider();
    } catch (const std::exception& e) {
      state[p.key] = Json(std::string("error: ") + e.what());
    }
  }
  return state;
}

bool CommandMode::SplitLine(const std::string& line, Args& words, std::string& error) {
  words.clear();
  std::string word;
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // A backslash escapes only inside quotes; outside them it is an ordinary character. So "a
      // \"b\"" in quotes gives the one word a "b".
      if (c == '\\' && i + 1 < line.size()) {
        word += line[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
    } else if (c == '"') {
      quoted = true;
      // Set even before any character follows, so that "" yields an empty argument; ab"c d" joins
      // into the single word abc d.
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) {
    error = "unterminated quote";
    return false;
  }
  if (inWord) words.push_back(std::move(word));
  return true;
}

std::string CommandMode::Execute(const std::string& line) {
  // Blank lines and comments get no answer, whatever they hold.
  size_t first = 0;
  while (first < line.size() && Blank(line[first])) ++first;
  if (first == line.size() || line[first] == '#') return {};
  if (const size_t nul = line.find('\0'); nul != std::string::npos)
    return DumpLine(ErrorAnswer(FirstWord(line), "the line holds a NUL byte at byte " + std::to_string(nul)));
  Args words;
  std::string error;
  if (!SplitLine(line, words, error)) return DumpLine(ErrorAnswer(FirstWord(line), error));
  if (words.empty()) return {};
  const std::string name = words[0];
  // From here on the words are arguments only, so index 0 in the argument helpers is the first
  // word after the command name.
  words.erase(words.begin());

  auto it = commands_.find(name);
  if (it == commands_.end() || Gone(it->second.owned, it->second.owner)) {
    // Entries of dead owners are removed lazily, when somebody next calls them by name.
    if (it != commands_.end()) commands_.erase(it);
    return DumpLine(ErrorAnswer(name, "unknown command '" + name + "'"));
  }
  // The handler may register or unregister commands, even itself.
  Handler handler = it->second.handler;
  try {
    Json result = handler ? handler(words) : Json();
    Json answer;
    answer["ok"] = true;
    answer["cmd"] = name;
    if (result.is_object()) {
      // The fields of an object are merged into the answer, but cannot replace ok and cmd: {"ok":
      // false, "n": 3} adds only n. Any other value that is not null goes under "result".
      for (auto& [k, v] : result.items())
        if (k != "ok" && k != "cmd") answer[k] = std::move(v);
    } else if (!result.is_null()) {
      answer["result"] = std::move(result);
    }
    return DumpLine(answer);
  } catch (const std::exception& e) {
    return DumpLine(ErrorAnswer(name, e.what()));
  }
}

void CommandMode::Run(std::istream& in, std::ostream& out, const std::function<bool()>& stop) {
  std::string line;
  bool tooLong = false;
  // `stop` is asked before each read too: a quit asked for while the program
  // started (a signal) must not wait for a command that never comes.
  while (!(stop && stop()) && ReadLine(in, line, kMaxLineBytes, tooLong)) {
    const std::string answer =
        tooLong ? DumpLine(ErrorAnswer(FirstWord(line), "line longer than " + std::to_string(kMaxLineBytes) +
                                                            " bytes; it is ignored"))
                : Execute(line);
    if (!answer.empty()) {
      out << answer << '\n';
      // Flushed per answer, so that a program waiting at the other end of a pipe gets it before
      // sending its next command.
      out.flush();
    }
    if (stop && stop()) break;
  }
}

void CommandMode::ExpectCount(const Args& args, size_t count, const char* usage) {
  if (args.size() != count) throw CommandError(std::string("usage: ") + usage);
}

double CommandMode::NumberArg(const Args& args, size_t index, const char* what) {
  if (index >= args.size()) throw CommandError(std::string("missing ") + what);
  const std::string& s = args[index];
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The end check refuses trailing text such as "12px", and isfinite refuses "inf" and "nan",
  // which from_chars itself accepts.
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
    throw CommandError(std::string(what) + " must be a number, got '" + s + "'");
  return v;
}

int CommandMode::IntArg(const Args& args, size_t index, const char* what) {
  const double v = NumberArg(args, index, what);
  // The bound keeps the cast within the range of a 32-bit int. "1e3" passes as 1000 and "3.0" as
  // 3, while "2.5" is refused.
  if (v != std::floor(v) || std::fabs(v) > 1e9)
    throw CommandError(std::string(what) + " must be a whole number, got '" + args[index] + "'");
  return static_cast<int>(v);
}

}  // namespace engine
