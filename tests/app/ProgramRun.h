#pragma once
// Running the built program from a test: a command line's JSON answers, one a
// line, and a started program whose input and output the test holds.
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace quenby::test {

// Runs a shell command line and parses each line it prints as JSON.
inline std::vector<nlohmann::json> RunForAnswers(const std::string& commandLine) {
  std::vector<nlohmann::json> answers;
  FILE* out = popen(commandLine.c_str(), "r");
  if (!out) return answers;
  char buf[1 << 16];
  std::string line;
  while (std::fgets(buf, sizeof buf, out)) {
    line += buf;
    if (!line.empty() && line.back() == '\n') {
      answers.push_back(nlohmann::json::parse(line));
      line.clear();
    }
  }
  pclose(out);
  return answers;
}

// Starts the program in headless command mode at 720x1280 on `data`, reading
// `input` and writing to `output` (-1: nowhere); returns its process id.
inline pid_t StartHeadlessProgram(const std::filesystem::path& data, int input, int output) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int null = open("/dev/null", O_WRONLY);
  dup2(input, 0);
  dup2(output >= 0 ? output : null, 1);
  dup2(null, 2);
  const std::string folder = data.string();
  execl(QUENBY_EXECUTABLE, QUENBY_EXECUTABLE, "--commands", "--headless", "720x1280", "--data-dir", folder.c_str(),
        static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace quenby::test
