#include "platform/opener.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

extern char** environ;

namespace pw {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t k = 0; k < prefix.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(s[k])) != prefix[k]) return false;
  return true;
}

// Openers started earlier that have not been collected. xdg-open hands the link to the browser
// and ends within moments; an ended one is collected at the next call, so at most the last few
// linger as finished processes.
std::vector<pid_t>& Started() {
  static std::vector<pid_t> pids;
  return pids;
}

void CollectEnded() {
  std::erase_if(Started(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool SpawnXdgOpen(const std::string& url) {
#ifdef __EMSCRIPTEN__
  // A web page starts no programs: the browser front end opens links through its world's opener.
  return false;
#endif
  CollectEnded();
  std::string program = "xdg-open";
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  Started().push_back(pid);
  return true;
}

}  // namespace

bool IsOpenableLink(const std::string& url) {
  size_t rest;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  // A host must follow the scheme.
  if (url.size() == rest || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
  return std::none_of(url.begin(), url.end(), [](char ch) {
    auto c = static_cast<unsigned char>(ch);
    return c <= 0x20 || c == 0x7f;  // control characters and the space
  });
}

bool OpenLink(const std::string& url, const std::function<bool(const std::string&)>& opener) {
  if (!IsOpenableLink(url)) return false;
  if (opener) return opener(url);
  return SpawnXdgOpen(url);
}

}  // namespace pw
