#include "app/trace_review.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace pw::app {

using json = nlohmann::ordered_json;

namespace {

// What a snapshot line holds before its objects: the trace writes t, frame, ev, then objects.
constexpr std::string_view kSnapshotHead = ",\"ev\":\"snapshot\",\"objects\":[";

template <class F>
void ForEachLine(std::string_view text, F&& f) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    f(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// The elements of a JSON array's inside (the text between its brackets), cut at the commas that
// stand outside every string and nested value.
std::vector<std::string_view> Elements(std::string_view inside) {
  std::vector<std::string_view> out;
  int depth = 0;
  bool in_string = false;
  size_t from = 0;
  for (size_t k = 0; k < inside.size(); ++k) {
    const char c = inside[k];
    if (in_string) {
      if (c == '\\')
        ++k;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == ',' && depth == 0) {
      out.push_back(inside.substr(from, k - from));
      from = k + 1;
    }
  }
  out.push_back(inside.substr(from));
  return out;
}

bool IsSpreadHead(std::string_view line) {
  return line.ends_with(kSnapshotHead) && line.find(kSnapshotHead) == line.size() - kSnapshotHead.size();
}

}  // namespace

std::string SpreadSnapshots(std::string_view trace) {
  std::string out;
  out.reserve(trace.size() + trace.size() / 8);
  ForEachLine(trace, [&](std::string_view line) {
    const size_t head = line.find(kSnapshotHead);
    const size_t inside = head + kSnapshotHead.size();
    if (head == std::string_view::npos || !line.ends_with("]}") || line.size() - 2 <= inside) {
      out.append(line).push_back('\n');
      return;
    }
    out.append(line.substr(0, inside)).push_back('\n');
    for (std::string_view object : Elements(line.substr(inside, line.size() - 2 - inside)))
      out.append(" ").append(object).push_back('\n');
    out.append("]}\n");
  });
  return out;
}

std::string FoldSnapshots(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_snapshot = false, first = false;
  ForEachLine(text, [&](std::string_view line) {
    if (in_snapshot) {
      if (line == "]}") {
        out.append("]}\n");
        in_snapshot = false;
      } else {
        if (!first) out.push_back(',');
        out.append(line.substr(line.starts_with(' ') ? 1 : 0));
        first = false;
      }
      return;
    }
    if (IsSpreadHead(line)) {
      out.append(line);
      in_snapshot = first = true;
      return;
    }
    out.append(line).push_back('\n');
  });
  return out;
}

// --- differences -------------------------------------------------------------------------------

namespace {

struct Event {
  double t = 0;
  int64_t frame = 0;
  std::string kind;
  json fields;      // all but t, frame and ev
  std::string key;  // the fields as text: what two events are matched by
};

struct Scene {
  std::string title;  // "scene 5 melting", or "before the first scene"
  double t0 = 0;
  int64_t frame0 = 0;
  double length = 0;  // to the next scene's start, or to the last event
  std::vector<Event> events;
};

std::vector<Scene> Scenes(std::string_view text) {
  std::vector<Scene> scenes(1);
  scenes[0].title = "before the first scene";
  const std::string trace = FoldSnapshots(text);
  ForEachLine(trace, [&](std::string_view line) {
    if (line.empty()) return;
    json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      Event e;
      e.kind = "(not JSON)";
      e.fields = std::string(line);
      e.key = e.fields.dump();
      scenes.back().events.push_back(std::move(e));
      return;
    }
    Event e;
    e.t = j.value("t", 0.0);
    e.frame = j.value("frame", int64_t{0});
    e.kind = j.value("ev", std::string("?"));
    j.erase("t");
    j.erase("frame");
    j.erase("ev");
    if (e.kind == "scene") {
      Scene s;
      s.title = "scene " + j.value("index", json(-1)).dump() + " " + j.value("name", std::string());
      s.t0 = e.t;
      s.frame0 = e.frame;
      scenes.push_back(std::move(s));
      return;
    }
    e.fields = std::move(j);
    e.key = e.fields.dump();
    scenes.back().events.push_back(std::move(e));
  });
  if (scenes[0].events.empty()) scenes.erase(scenes.begin());
  for (size_t k = 0; k < scenes.size(); ++k) {
    Scene& s = scenes[k];
    const double end = k + 1 < scenes.size() ? scenes[k + 1].t0 : (s.events.empty() ? s.t0 : s.events.back().t);
    s.length = end - s.t0;
  }
  return scenes;
}

// The pairs (i, j) of a longest common subsequence of a and b under `same`, in order. Long runs
// at both ends that match are taken first; beyond a size the table would not fit, the middle is
// matched greedily in order.
template <class T, class Same>
std::vector<std::pair<size_t, size_t>> Match(const std::vector<T>& a, const std::vector<T>& b, Same same) {
  std::vector<std::pair<size_t, size_t>> pairs;
  size_t lo = 0;
  while (lo < a.size() && lo < b.size() && same(a[lo], b[lo])) {
    pairs.emplace_back(lo, lo);
    ++lo;
  }
  size_t ea = a.size(), eb = b.size();
  std::vector<std::pair<size_t, size_t>> tail;
  while (ea > lo && eb > lo && same(a[ea - 1], b[eb - 1])) tail.emplace_back(--ea, --eb);
  const size_t n = ea - lo, m = eb - lo;
  if (n > 0 && m > 0) {
    if (n * m <= size_t{16} << 20) {
      std::vector<uint32_t> len((n + 1) * (m + 1), 0);
      auto at = [&](size_t i, size_t j) -> uint32_t& { return len[i * (m + 1) + j]; };
      for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
          at(i, j) = same(a[lo + i], b[lo + j]) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
      for (size_t i = 0, j = 0; i < n && j < m;) {
        if (same(a[lo + i], b[lo + j])) {
          pairs.emplace_back(lo + i, lo + j);
          ++i, ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
          ++i;
        } else {
          ++j;
        }
      }
    } else {
      for (size_t i = lo, j = lo; i < ea && j < eb; ++i)
        for (size_t k = j; k < eb; ++k)
          if (same(a[i], b[k])) {
            pairs.emplace_back(i, k);
            j = k + 1;
            break;
          }
    }
  }
  pairs.insert(pairs.end(), tail.rbegin(), tail.rend());
  return pairs;
}

// A time from the scene's start, and a time in the run.
std::string Since(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.3f s", s);
  return text;
}
std::string At(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", s);
  return text;
}

std::string Short(const std::string& text, size_t most = 240) {
  return text.size() <= most ? text : text.substr(0, most - 3) + "...";
}

class Report {
 public:
  // The scene the next differences belong to: its title is written before the first of them.
  void Scene(const std::string& title) { scene_ = title; }
  // A difference in the scene, at this time from its start.
  void Add(double since, const std::string& line) {
    if (!scene_.empty()) {
      text_ += scene_ + "\n";
      scene_.clear();
    }
    text_ += "  " + Since(since) + "  " + line + "\n";
    ++count_;
  }
  // A difference of the whole run (a scene only one side has).
  void AddRun(const std::string& line) {
    scene_.clear();
    text_ += line + "\n";
    ++count_;
  }
  int count() const { return count_; }
  const std::string& text() const { return text_; }

 private:
  std::string scene_;
  std::string text_;
  int count_ = 0;
};

// The objects of two snapshots, matched by name (and by order among objects of one name): each
// object gone or come, and each field that changed.
void DiffSnapshot(const Event& a, const Event& b, std::vector<std::string>& out) {
  using Key = std::pair<std::string, int>;
  auto index = [](const json& objects) {
    std::vector<std::pair<Key, const json*>> list;
    std::map<std::string, int> seen;
    if (!objects.is_array()) return list;
    for (const json& o : objects) {
      const std::string name = o.is_object() ? o.value("name", std::string()) : std::string();
      list.push_back({{name, seen[name]++}, &o});
    }
    return list;
  };
  const json none = json::array();
  const auto before = index(a.fields.contains("objects") ? a.fields["objects"] : none);
  const auto after = index(b.fields.contains("objects") ? b.fields["objects"] : none);
  const std::map<Key, const json*> before_by_key(before.begin(), before.end());
  const std::map<Key, const json*> after_by_key(after.begin(), after.end());
  auto label = [](const Key& k) { return k.first + (k.second > 0 ? " #" + std::to_string(k.second + 1) : ""); };
  auto value = [](const json* v) { return v ? Short(v->dump()) : std::string("(none)"); };
  for (const auto& [key, object] : before) {
    auto it = after_by_key.find(key);
    if (it == after_by_key.end()) {
      out.push_back("- snapshot: object " + label(key));
      continue;
    }
    const json& now = *it->second;
    if (*object == now) continue;
    if (!object->is_object() || !now.is_object()) {
      out.push_back("~ snapshot: " + label(key) + ": " + value(object) + " -> " + value(&now));
      continue;
    }
    for (auto field = object->begin(); field != object->end(); ++field) {
      auto there = now.find(field.key());
      if (there == now.end() || *there != *field)
        out.push_back("~ snapshot: " + label(key) + " " + field.key() + ": " + value(&*field) + " -> " +
                      value(there == now.end() ? nullptr : &*there));
    }
    for (auto field = now.begin(); field != now.end(); ++field)
      if (!object->contains(field.key()))
        out.push_back("~ snapshot: " + label(key) + " " + field.key() + ": (none) -> " + value(&*field));
  }
  for (const auto& [key, object] : after)
    if (!before_by_key.contains(key)) out.push_back("+ snapshot: object " + label(key));
}

std::string Describe(const Event& e) {
  if (e.kind == "snapshot")
    return "snapshot of " + std::to_string(e.fields.contains("objects") ? e.fields["objects"].size() : 0) + " objects";
  return e.kind + " " + Short(e.fields.dump());
}

void DiffScene(const Scene& a, const Scene& b, Report& report) {
  report.Scene(b.title + ", at " + At(b.t0) + (a.t0 != b.t0 ? " (before: " + At(a.t0) + ")" : ""));
  struct Line {
    double since;
    std::string text;
  };
  std::vector<Line> lines;
  if (std::abs(a.length - b.length) > 5e-4)
    lines.push_back({b.length, "~ the scene lasts " + At(b.length) + " (before: " + At(a.length) + ")"});
  // The kinds in the order they first come, from both sides.
  std::vector<std::string> kinds;
  for (const Scene* s : {&a, &b})
    for (const Event& e : s->events)
      if (std::find(kinds.begin(), kinds.end(), e.kind) == kinds.end()) kinds.push_back(e.kind);
  for (const std::string& kind : kinds) {
    std::vector<const Event*> ea, eb;
    for (const Event& e : a.events)
      if (e.kind == kind) ea.push_back(&e);
    for (const Event& e : b.events)
      if (e.kind == kind) eb.push_back(&e);
    const bool snapshot = kind == "snapshot";
    // Snapshots are matched in their order, whatever they hold; other events by their fields.
    auto pairs = Match(ea, eb, [&](const Event* x, const Event* y) { return snapshot || x->key == y->key; });
    std::vector<bool> matched_a(ea.size()), matched_b(eb.size());
    for (auto [i, j] : pairs) {
      matched_a[i] = matched_b[j] = true;
      const double ta = ea[i]->t - a.t0, tb = eb[j]->t - b.t0;
      const int64_t fa = ea[i]->frame - a.frame0, fb = eb[j]->frame - b.frame0;
      // A snapshot's time is its scene's end, which the scene's length already tells.
      if (snapshot) {
        std::vector<std::string> objects;
        DiffSnapshot(*ea[i], *eb[j], objects);
        for (std::string& o : objects) lines.push_back({tb, std::move(o)});
      } else if (std::abs(ta - tb) > 5e-4)
        lines.push_back({tb, "~ " + Describe(*eb[j]) + "  (before: " + Since(ta) + ")"});
      else if (fa != fb)
        lines.push_back({tb, "~ " + Describe(*eb[j]) + "  (frame " + std::to_string(fb) + " of the scene; before: " +
                                 std::to_string(fa) + ")"});
    }
    for (size_t i = 0; i < ea.size(); ++i)
      if (!matched_a[i]) lines.push_back({ea[i]->t - a.t0, "- " + Describe(*ea[i])});
    for (size_t j = 0; j < eb.size(); ++j)
      if (!matched_b[j]) lines.push_back({eb[j]->t - b.t0, "+ " + Describe(*eb[j])});
  }
  std::stable_sort(lines.begin(), lines.end(), [](const Line& x, const Line& y) { return x.since < y.since; });
  for (const Line& l : lines) report.Add(l.since, l.text);
}

}  // namespace

TraceDifferences DiffTraces(std::string_view before, std::string_view after) {
  const std::vector<Scene> a = Scenes(before), b = Scenes(after);
  Report report;
  auto only = [&](const Scene& s, char side) {
    report.AddRun(std::string(1, side) + " " + s.title + " at " + At(s.t0) + ", lasting " + At(s.length) + ", " +
                  std::to_string(s.events.size()) + " events");
  };
  size_t i = 0, j = 0;
  for (auto [pi, pj] : Match(a, b, [](const Scene& x, const Scene& y) { return x.title == y.title; })) {
    for (; i < pi; ++i) only(a[i], '-');
    for (; j < pj; ++j) only(b[j], '+');
    DiffScene(a[pi], b[pj], report);
    i = pi + 1;
    j = pj + 1;
  }
  for (; i < a.size(); ++i) only(a[i], '-');
  for (; j < b.size(); ++j) only(b[j], '+');
  TraceDifferences out;
  out.count = report.count();
  out.report = out.count == 0 ? "same\n"
                              : report.text() + std::to_string(out.count) + (out.count == 1 ? " difference" : " differences") + "\n";
  return out;
}

}  // namespace pw::app
