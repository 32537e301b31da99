#pragma once
// The parent's language: the words of the parents' notice, the grown-ups' gate and the parents'
// corner come in each of kLanguages, as sprites named txt_<key>_<language> (written from one table
// by scripts/make-text-sprites.py). A child's screens carry no words.
//
// Which one: the choice made in the parents' corner, kept in the settings store as "Language"
// (its place in kLanguages, plus one); without one, the system's language, which the front end
// hands in (SetSystemLanguage: the desktop from LC_ALL, LC_MESSAGES or LANG, the browser from its
// own, either overridden by --lang); English for anything else. The game reads no environment
// itself.
//
// LocalText on an object with a sprite shows txt_<key>_<language> and follows a change of the
// language at once.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/component.h"

namespace pw {

inline constexpr std::array<std::string_view, 6> kLanguages = {"en", "de", "fr", "es", "pt", "it"};
inline constexpr const char* kLanguageKey = "Language";

// The language of a locale name ("de_AT.UTF-8", "pt-BR", "fr", "C"), or "" when it is none of ours.
std::string_view LanguageOfLocale(std::string_view locale);
// The language of the first set variable in the order the system looks at them (LC_ALL, then
// LC_MESSAGES, then LANG; a null or empty one is passed over), or "" when none is ours.
std::string_view LanguageOfEnvironment(const char* lc_all, const char* lc_messages, const char* lang);

// What the front end found for the system's language ("" or an unknown one: English).
void SetSystemLanguage(World& world, std::string_view language);
// The language the words are shown in now.
std::string_view CurrentLanguage(World& world);
// The parent's choice in the corner: kept, and shown at once.
void ChooseLanguage(World& world, std::string_view language);
// Goes up by one at every change of the language shown.
uint64_t LanguageVersion(World& world);

// txt_<key>_<the current language>.
std::string LocalImage(World& world, std::string_view key);
// Whether an image is words in one of the other languages (txt_<key>_<language>, not the one shown
// now): a loader that pays for each image may leave those until the parent picks that language.
bool WordsInOtherLanguage(World& world, std::string_view image);

class LocalText : public Component {
 public:
  PW_COMPONENT(LocalText)
  static void Bind(ClassBuilder<LocalText>& c) { c.Field("key", &LocalText::key).Field("also", &LocalText::also); }

  void Start() override { Apply(); }
  void Update() override;
  void ListAssets(AssetSink& sink) const override;  // every language's sprite

  std::string key;   // the words' name in the table: "notice_card"
  std::string also;  // other words it may come to show, separated by spaces (for the loaders)
  // Other words on the same object (a setting that changed), shown at once.
  void SetKey(std::string new_key) {
    key = std::move(new_key);
    Apply();
  }

 private:
  void Apply();
  uint64_t shown_version_ = UINT64_MAX;
};

}  // namespace pw
