#include "shell/language.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/asset_sink.h"
#include "platform/scene_object.h"
#include "platform/settings.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace pw {

namespace {

struct LanguageRecord {
  std::string system;  // one of kLanguages, or ""
  uint64_t version = 0;
  std::string shown;  // what CurrentLanguage said last, to count changes
};

int IndexOf(std::string_view language) {
  auto it = std::find(kLanguages.begin(), kLanguages.end(), language);
  return it == kLanguages.end() ? -1 : static_cast<int>(it - kLanguages.begin());
}

}  // namespace

std::string_view LanguageOfLocale(std::string_view locale) {
  // The language is the letters before any '_', '-', '.' or '@'.
  size_t end = 0;
  while (end < locale.size() && std::isalpha(static_cast<unsigned char>(locale[end]))) ++end;
  if (end != 2) return {};
  const char code[2] = {static_cast<char>(std::tolower(static_cast<unsigned char>(locale[0]))),
                        static_cast<char>(std::tolower(static_cast<unsigned char>(locale[1])))};
  const int k = IndexOf(std::string_view(code, 2));
  return k < 0 ? std::string_view{} : kLanguages[k];
}

std::string_view LanguageOfEnvironment(const char* lc_all, const char* lc_messages, const char* lang) {
  // The first one set decides, as the system's own lookup does, even when it is not ours.
  for (const char* v : {lc_all, lc_messages, lang})
    if (v && *v) return LanguageOfLocale(v);
  return {};
}

void SetSystemLanguage(World& world, std::string_view language) {
  world.State<LanguageRecord>().system = IndexOf(language) < 0 ? std::string() : std::string(language);
}

std::string_view CurrentLanguage(World& world) {
  LanguageRecord& record = world.State<LanguageRecord>();
  const int chosen = world.settings().GetInt(kLanguageKey) - 1;
  std::string_view now = chosen >= 0 && chosen < static_cast<int>(kLanguages.size()) ? kLanguages[chosen]
                         : !record.system.empty()                                     ? std::string_view(record.system)
                                                                                      : kLanguages[0];
  if (record.shown != now) {
    record.shown = std::string(now);
    ++record.version;
  }
  return now;
}

void ChooseLanguage(World& world, std::string_view language) {
  const int k = IndexOf(language);
  if (k < 0) return;
  world.settings().SetInt(kLanguageKey, k + 1);
  CurrentLanguage(world);
}

uint64_t LanguageVersion(World& world) {
  CurrentLanguage(world);
  return world.State<LanguageRecord>().version;
}

std::string LocalImage(World& world, std::string_view key) {
  return "txt_" + std::string(key) + "_" + std::string(CurrentLanguage(world));
}

bool WordsInOtherLanguage(World& world, std::string_view image) {
  constexpr std::string_view kPrefix = "txt_";
  if (image.size() < kPrefix.size() + 4 || image.substr(0, kPrefix.size()) != kPrefix || image[image.size() - 3] != '_')
    return false;
  const std::string_view language = image.substr(image.size() - 2);
  return IndexOf(language) >= 0 && language != CurrentLanguage(world);
}

void LocalText::Apply() {
  shown_version_ = LanguageVersion(world());
  if (auto* sprite = object().Get<SpriteRenderer>()) sprite->image = LocalImage(world(), key);
}

void LocalText::Update() {
  if (LanguageVersion(world()) != shown_version_) Apply();
}

void LocalText::ListAssets(AssetSink& sink) const {
  std::vector<std::string> keys = {key};
  for (size_t start = 0; start < also.size();) {
    size_t end = std::min(also.find(' ', start), also.size());
    if (end > start) keys.push_back(also.substr(start, end - start));
    start = end + 1;
  }
  for (const std::string& k : keys)
    for (std::string_view language : kLanguages) sink.Image("its words", "txt_" + k + "_" + std::string(language));
}

}  // namespace pw
