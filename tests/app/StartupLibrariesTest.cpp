// The built program starts without the libraries it opens only when needed:
// libcurl (the first http request), SDL_image (the first picture decoded or
// saved), SDL_ttf with FreeType (the first font) and no SDL_mixer at all. Each of them brings in many more shared libraries that
// would slow every start. Checked on a headless run after its first answer,
// and again after a screenshot, which decodes and saves pictures. The run has
// no time sources (the trusted clock asks its sources at once at start, which
// is a use of libcurl).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The program in command mode, driven line by line.
class Child {
 public:
  Child(const std::string& dataDir, const std::string& settings) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    std::string exe = QUENBY_EXECUTABLE, a1 = "--commands", a2 = "--data-dir", a3 = dataDir, a4 = "--settings",
                a5 = settings;
    char* argv[] = {exe.data(), a1.data(), a2.data(), a3.data(), a4.data(), a5.data(), nullptr};
    if (posix_spawn(&pid_, exe.c_str(), &fa, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~Child() {
    if (in_ >= 0) close(in_);
    if (pid_ > 0) {
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (out_ >= 0) close(out_);
  }
  // Sends one command and answers the reply line ("" when none came).
  std::string Ask(const std::string& command) {
    const std::string line = command + "\n";
    if (write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
    std::string reply;
    char c = 0;
    while (read(out_, &c, 1) == 1 && c != '\n') reply.push_back(c);
    return reply;
  }
  // Shared libraries mapped into the child whose file names contain `part`.
  std::vector<std::string> Mapped(const std::string& part) const {
    std::ifstream maps("/proc/" + std::to_string(pid_) + "/maps");
    std::vector<std::string> found;
    std::string line;
    while (std::getline(maps, line))
      if (line.find(part) != std::string::npos) found.push_back(line.substr(line.rfind(' ') + 1));
    return found;
  }
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
};

TEST(StartupLibraries, HeavyLibrariesComeOnlyWhenUsed) {
  const fs::path dir = fs::temp_directory_path() / ("quenby-libs-test-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string settings = (dir / "settings.json").string();
  std::ofstream(settings) << R"({"TimeServers": ["", "", ""], "TimeEndpoint": ""})";
  {
    Child child(dir.string(), settings);
    ASSERT_TRUE(child.Started());
    ASSERT_NE(child.Ask("state"), "");
    ASSERT_FALSE(child.Mapped("libSDL2-2.0").empty()) << "the maps are readable";
    EXPECT_TRUE(child.Mapped("libcurl").empty());
    EXPECT_TRUE(child.Mapped("libSDL2_image").empty());
    EXPECT_TRUE(child.Mapped("libSDL2_mixer").empty());
    EXPECT_TRUE(child.Mapped("libSDL2_ttf").empty());
    EXPECT_TRUE(child.Mapped("libfreetype").empty());
    // A screenshot decodes the pictures on screen, draws the texts and writes a
    // PNG: SDL_image and SDL_ttf are opened then, and work.
    const std::string png = (dir / "shot.png").string();
    const std::string reply = child.Ask("screenshot " + png);
    EXPECT_NE(reply.find("\"ok\":true"), std::string::npos) << reply;
    EXPECT_GT(fs::file_size(png), 100u);
    EXPECT_FALSE(child.Mapped("libSDL2_image").empty());
    EXPECT_FALSE(child.Mapped("libSDL2_ttf").empty()) << "the screenshot drew texts";
    EXPECT_TRUE(child.Mapped("libcurl").empty()) << "no request was made";
  }
  fs::remove_all(dir);
}

}  // namespace
