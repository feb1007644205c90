#pragma once
// The headless command mode: one command a line in, one JSON answer a line out.
// It is a world service so that any subsystem can add its own commands and its
// own members of the `state` answer:
//
//   auto& cmd = world.Service<engine::CommandMode>();
//   cmd.Register("deal", [this](const engine::CommandMode::Args& a) {
//     engine::Json r;  r["cards"] = Deal();  return r;
//   }, "deal", Alive());
//
// A handler answers with an object whose members follow "ok":true in the
// answer, or throws CommandError (or any std::exception) for {"ok":false,...}.
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/Json.h"
#include "engine/core/World.h"

namespace engine {

class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CommandMode : public WorldService {
 public:
  using Args = std::vector<std::string>;
  using Handler = std::function<Json(const Args&)>;
  using StateProvider = std::function<Json()>;

  // Adds or replaces a command. With an owner token the command goes away by
  // itself once its owner (a node or component: pass its Alive()) is destroyed.
  void Register(const std::string& name, Handler handler, std::string usage = "",
                std::weak_ptr<const bool> owner = {});
  void Unregister(const std::string& name);
  bool Has(const std::string& name) const;
  std::vector<std::string> Names() const;

  // Each provider adds the member `key` to the answer of `state`, in the order
  // they were added (a provider added again under the same key replaces it).
  void AddStateProvider(const std::string& key, StateProvider provider,
                        std::weak_ptr<const bool> owner = {});
  void RemoveStateProvider(const std::string& key);
  Json State() const;

  // Runs one line and returns its answer (no newline). Blank lines and lines
  // starting with '#' are not commands: the answer is empty.
  std::string Execute(const std::string& line);

  // Reads commands until the input ends or `stop` answers true (asked before
  // each line is read and after each command); every answer is written as one
  // line and flushed at once.
  void Run(std::istream& in, std::ostream& out, const std::function<bool()>& stop);
  // Longest line Run reads as a command; a longer one is read to its end,
  // dropped and answered with an error.
  static constexpr size_t kMaxLineBytes = 1 << 20;

  // Splits a line into words at blanks; double quotes group words ("a b"), and
  // a backslash inside quotes escapes the next character. False on an open quote.
  static bool SplitLine(const std::string& line, Args& words, std::string& error);

  // Argument helpers for handlers: they throw CommandError with a clear message.
  static void ExpectCount(const Args& args, size_t count, const char* usage);
  static double NumberArg(const Args& args, size_t index, const char* what);
  static int IntArg(const Args& args, size_t index, const char* what);

 private:
  struct Command {
    Handler handler;
    std::string usage;
    std::weak_ptr<const bool> owner;
    bool owned = false;
  };
  struct Provider {
    std::string key;
    StateProvider provider;
    std::weak_ptr<const bool> owner;
    bool owned = false;
  };
  std::map<std::string, Command> commands_;
  std::vector<Provider> providers_;
};

}  // namespace engine
