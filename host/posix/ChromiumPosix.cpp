// Chromium on Linux: the installed browser found on the PATH, run headless in a private folder to
// turn a picture's page into a PNG.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/PictureDriver.h"

std::filesystem::path FindChromium() {
  for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
      const size_t colon = std::min(folders.find(':', start), folders.size());
      const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, colon - start)) / name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
      start = colon + 1;
    }
  }
  return {};
}

bool RenderPngBytes(const std::filesystem::path& chromium, const std::filesystem::path& page, PictureSize size,
                    std::string& png, std::string& error) {
  // Chromium's profile and the screenshot live in a folder only this user can enter, made under a
  // fresh name: nobody can plant a link where Chromium writes.
  std::string scratch = (std::filesystem::temp_directory_path() / "ostrel-chromium-XXXXXX").string();
  if (!::mkdtemp(scratch.data())) {
    error = "cannot make a temporary folder for " + chromium.string() + ": " + std::strerror(errno);
    return false;
  }
  const std::filesystem::path folder = scratch;
  const std::filesystem::path shot = folder / "picture.png";
  const std::vector<std::string> arguments = {
      chromium.string(), "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync", "--hide-scrollbars",
      // Without it the bar that warns of --no-sandbox takes the upper part of a low window.
      "--disable-infobars",
      "--user-data-dir=" + (folder / "profile").string(), "--screenshot=" + shot.string(),
      "--window-size=" + std::to_string(size.width) + "," + std::to_string(size.height),
      "file://" + std::filesystem::absolute(page).string()};
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // Chromium's own chatter stays out of the host's output.
    if (FILE* null = std::fopen("/dev/null", "w")) {
      dup2(fileno(null), STDOUT_FILENO);
      dup2(fileno(null), STDERR_FILENO);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  bool made = false;
  if (child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    std::ifstream in(shot, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    made = in.is_open() && !png.empty();
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (child < 0)
    error = "cannot start " + chromium.string();
  else if (!made)
    error = chromium.string() + " made no picture of " + page.string();
  return child > 0 && made;
}

