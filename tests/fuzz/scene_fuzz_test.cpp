// A seeded fuzzer over the shipped scene files: each mutant (a truncation, flipped bytes, or a
// change to the JSON itself: a huge or overflowing number, deep nesting, a long text, a value of
// another type, a removed key, many copies of an object, a long parent chain) either loads and
// plays two seconds of game time, or is refused in one line under 1,000 characters that starts
// with the file's name. A crash, an exception or a multi-line refusal fails the test.
//
// The tests run a small seeded batch. A long run sets PEDALWORKS_FUZZ_COUNT and
// PEDALWORKS_FUZZ_SEED (scripts/fuzz-scenes.sh does); each mutant is written to
// PEDALWORKS_FUZZ_DIR/current.json before it is tried, so a crash leaves it behind to replay
// with `pedalworks --headless --scene current.json`.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "app/options.h"

namespace pw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t EnvSize(const char* name, size_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? static_cast<size_t>(std::strtoull(v, nullptr, 10)) : fallback;
}

class Mutator {
 public:
  explicit Mutator(uint64_t seed) : rng_(seed) {}

  std::string Mutate(const std::string& text) {
    switch (Pick(8)) {
      case 0: return text.substr(0, Pick(text.size() + 1));  // a write cut short
      case 1: {                                               // a few bytes gone wrong
        std::string out = text;
        for (size_t n = 1 + Pick(8); n-- > 0 && !out.empty();) out[Pick(out.size())] = static_cast<char>(Pick(256));
        return out;
      }
      case 2: {  // a piece of JSON dropped in anywhere
        static const char* kBits[] = {"{", "}", "[", "]", ",", ":", "\"", "1e400", "-0", "null", "\\u0000", "\n"};
        std::string out = text;
        out.insert(Pick(out.size() + 1), kBits[Pick(std::size(kBits))]);
        return out;
      }
      default: return Structural(text);
    }
  }

 private:
  size_t Pick(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng_) : 0; }

  std::string Structural(const std::string& text) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return text;
    std::vector<json::json_pointer> places;
    std::function<void(const json&, const json::json_pointer&)> walk = [&](const json& v, const json::json_pointer& at) {
      places.push_back(at);
      if (v.is_object())
        for (auto it = v.begin(); it != v.end(); ++it) walk(it.value(), at / it.key());
      else if (v.is_array())
        for (size_t k = 0; k < v.size(); ++k) walk(v[k], at / k);
    };
    walk(doc, json::json_pointer());
    const json::json_pointer at = places[Pick(places.size())];
    json& v = doc[at];
    std::string overflow;  // a number no double holds, spliced in as text
    std::pair<std::string, std::string> splice;
    switch (Pick(12)) {
      case 0: v = std::vector<double>{1e39, -1e30}; break;
      case 1: v = Pick(2) ? 1e308 : -3.4e38; break;
      case 2: v = 18446744073709551615ull; break;
      case 3: {
        // Spliced in as text: the fuzzer itself must not walk a value that deep.
        size_t depth = 1 + Pick(Pick(2) ? 40 : 200000);
        v = "__deep__";
        splice = {"\"__deep__\"", std::string(depth, '[') + "1" + std::string(depth, ']')};
        break;
      }
      case 4: v = std::string(Pick(2) ? 100000 : 1 << 20, Pick(2) ? 'x' : '\n'); break;
      case 5: v = Pick(2) ? json("text") : json::object(); break;
      case 6:
        if (at.empty()) break;
        doc[at.parent_pointer()].is_object() ? void(doc[at.parent_pointer()].erase(at.back()))
                                             : void(doc[at.parent_pointer()].erase(std::stoul(at.back())));
        break;
      case 7:
        if (doc.contains("objects") && doc["objects"].is_array() && !doc["objects"].empty()) {
          json copy = doc["objects"][Pick(doc["objects"].size())];
          for (size_t n = 1 + Pick(Pick(2) ? 50 : 5000); n-- > 0;) doc["objects"].push_back(copy);
        }
        break;
      case 8:
        if (doc.contains("objects") && doc["objects"].is_array()) {
          size_t n = 1 + Pick(Pick(2) ? 40 : 3000);
          for (size_t k = 0; k < n; ++k) {
            json o = {{"name", "chain" + std::to_string(k)}, {"scale", {1.5, 1.5}}, {"position", {1, 1}}};
            if (k) o["parent"] = "chain" + std::to_string(k - 1);
            doc["objects"].push_back(o);
          }
        }
        break;
      case 9: v = json::array({0.0, 0.0, 0.0}); break;
      case 10: overflow = "1e400"; break;
      default: v = -1; break;
    }
    std::string out = doc.dump();
    if (!splice.first.empty())
      if (size_t p = out.find(splice.first); p != std::string::npos) out.replace(p, splice.first.size(), splice.second);
    if (!overflow.empty()) {
      size_t digit = out.find_first_of("0123456789", Pick(out.size()));
      if (digit != std::string::npos) out.replace(digit, 1, overflow);
    }
    return out;
  }

  std::mt19937_64 rng_;
};

TEST(SceneFuzz, MutatedShippedScenesAreRefusedInOneLineOrPlay) {
  const size_t count = EnvSize("PEDALWORKS_FUZZ_COUNT", 150);
  const uint64_t seed = EnvSize("PEDALWORKS_FUZZ_SEED", 1);
  fs::path dir;
  if (const char* d = std::getenv("PEDALWORKS_FUZZ_DIR"); d && *d) {
    dir = d;
  } else {
    std::string pattern = (fs::temp_directory_path() / "pw-fuzz-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  fs::create_directories(dir);
  std::vector<std::string> originals;
  for (auto& e : fs::directory_iterator(app::ScenesDir()))
    if (e.path().extension() == ".json") originals.push_back(ReadFile(e.path()));
  std::sort(originals.begin(), originals.end());
  ASSERT_FALSE(originals.empty());

  Mutator mutator(seed);
  const fs::path current = dir / "current.json";
  size_t loaded = 0, refused = 0, failures = 0;
  double slowest = 0;
  for (size_t k = 0; k < count && failures < 5; ++k) {
    const std::string& base = originals[k % originals.size()];
    std::string text = mutator.Mutate(base);
    std::ofstream(current, std::ios::binary | std::ios::trunc) << text;

    const auto began = std::chrono::steady_clock::now();
    app::Options options;
    options.headless = true;
    options.settings = "";  // in memory: no mutant touches a file outside the folder
    options.scene = current.string();
    options.seed = seed + k;
    app::Game game(options);
    game.world().echo_log = false;
    std::string refusal = game.Start();
    if (refusal.empty()) {
      ++loaded;
      for (int frame = 0; frame < 120 && game.Step(); ++frame) {
      }
    } else {
      ++refused;
      bool one_line = refusal.find('\n') == std::string::npos && refusal.size() < 1000;
      bool names_file = refusal.rfind(current.string(), 0) == 0;
      if (!one_line || !names_file) {
        ++failures;
        fs::copy_file(current, dir / ("refusal-" + std::to_string(k) + ".json"), fs::copy_options::overwrite_existing);
        ADD_FAILURE() << "mutant " << k << " of seed " << seed << " (kept in " << dir.string()
                      << "): " << refusal.substr(0, 300);
      }
    }
    slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
  }
  // The figures a long run reports; no time is asserted here.
  std::cout << "scene fuzz: seed " << seed << ", " << count << " mutants, " << loaded << " loaded and played, "
            << refused << " refused, slowest " << slowest << " s" << std::endl;
  if (!std::getenv("PEDALWORKS_FUZZ_DIR")) fs::remove_all(dir);
}

}  // namespace
}  // namespace pw
