#include "platform/scene_loader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/file_open.h"
#include "platform/registry.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace pw {

namespace {

using nlohmann::json;

// Bounds on what one scene file may hold, so that a load and every frame after it cost a known
// amount. The shipped scenes hold a few dozen objects, two levels of parents, a dozen boxes.
constexpr size_t kMaxFileBytes = 4 << 20;   // 4 MiB
constexpr size_t kMaxObjects = 4096;        // entries of "objects"
constexpr size_t kMaxComponents = 64;       // components of one object
constexpr size_t kMaxParentDepth = 32;      // parents above any object
constexpr size_t kMaxQuoted = 80;           // bytes of a name shown in a refusal
constexpr size_t kMaxRefusal = 900;         // bytes of a whole refusal line
// A file's own transform numbers, and what they make in the world: far beyond the 10 x 6 view,
// well inside what floats and the trigger boxes handle.
constexpr float kMaxPosition = 10000;       // scene units, local and world
constexpr float kMaxScale = 1000;           // local and world, each axis
constexpr float kMaxRotation = 36000;       // degrees

constexpr const char* kTopKeys[] = {"index", "name", "paths", "objects"};
constexpr const char* kObjectKeys[] = {"name",   "parent", "position", "rotation", "scale",
                                       "active", "tag",    "survives", "sprite",   "components"};

// Names come from the file and may hold anything; a refusal stays on one short line.
std::string Quote(std::string_view s) { return "'" + OneLine(s, kMaxQuoted) + "'"; }

// A short picture of a value from the file, for "expected X, but the file has Y". The value is
// never walked whole: a list or object shows its first few entries, a text its first letters.
void Sketch(const json& v, std::string& out, int depth) {
  if (out.size() > 48) return;
  if (v.is_string()) {
    const std::string& text = v.get_ref<const std::string&>();
    out += json(text.substr(0, CutAt(text, 40))).dump();  // as the file writes it, escapes and all
    if (text.size() > 40) out.insert(out.size() - 1, "...");
  } else if (v.is_array() || v.is_object()) {
    if (depth >= 3) {
      out += v.is_array() ? "[...]" : "{...}";
      return;
    }
    out += v.is_array() ? "[" : "{";
    size_t shown = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++shown) {
      if (shown) out += ", ";
      if (shown == 4 || out.size() > 48) {
        out += "...";
        break;
      }
      if (v.is_object()) out += Quote(it.key()) + ": ";
      Sketch(it.value(), out, depth + 1);
    }
    out += v.is_array() ? "]" : "}";
  } else {
    out += v.dump();  // a number, true, false or null: short
  }
}

std::string Show(const json& v) {
  std::string out;
  Sketch(v, out, 0);
  if (out.size() > 60) out = out.substr(0, CutAt(out, 57)) + "...";
  return out;
}

// Values nest at most this deep; deeper is refused before parsing, so nothing that walks a
// value (the parser, a message, a copy) goes deep on the stack. Scene files need four levels.
constexpr int kMaxDepth = 32;

// "file:line:column" of the first place where values nest deeper than kMaxDepth, or "".
std::string TooDeep(const std::string& path, const std::string& text) {
  int depth = 0;
  bool in_string = false, escaped = false;
  long line = 1, column = 0;
  for (char ch : text) {
    ++column;
    if (ch == '\n') {
      ++line;
      column = 0;
    }
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (ch == '\\')
        escaped = true;
      else if (ch == '"')
        in_string = false;
      continue;
    }
    if (ch == '"') {
      in_string = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > kMaxDepth)
        return path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": values nest deeper than " +
               std::to_string(kMaxDepth) + " levels; a scene file needs a handful";
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return {};
}

template <class List>
std::string Join(const List& names) {
  std::string out;
  for (const auto& n : names) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

template <size_t N>
bool Known(const char* const (&keys)[N], const std::string& key) {
  return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// Edits (insert, delete, change one letter, ignoring case) between two names.
size_t Distance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diag = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t up = row[j];
      bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                  std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

// The registered classes a mistyped class name is likely to mean, nearest first.
std::string NearClasses(const ComponentRegistry& registry, std::string_view wanted) {
  // No class name is this long; comparing a huge one against every class would cost its length
  // times theirs.
  if (wanted.size() > 64) return "no registered class has a name that long";
  std::vector<std::pair<size_t, std::string_view>> near;
  const size_t limit = std::max<size_t>(2, wanted.size() / 3);
  for (const auto& [name, info] : registry.All()) {
    size_t d = Distance(wanted, name);
    if (d <= limit) near.push_back({d, name});
  }
  std::sort(near.begin(), near.end());
  if (near.size() > 3) near.resize(3);
  if (near.empty()) return "no registered class is near it";
  std::vector<std::string_view> names;
  for (auto& n : near) names.push_back(n.second);
  return "known classes near it: " + Join(names);
}

// nlohmann words its parse errors as "[json.exception.parse_error.101] parse error at line 3,
// column 5: syntax error while parsing object - ..."; the refusal puts the place first, as
// compilers do, so editors can jump to it.
std::string SyntaxRefusal(const std::string& path, const std::string& text, const json::parse_error& e) {
  std::string what = e.what();
  long line = 0, column = 0;
  std::string words = what;
  size_t at = what.find("at line ");
  if (at != std::string::npos && std::sscanf(what.c_str() + at, "at line %ld, column %ld", &line, &column) == 2) {
    size_t colon = what.find(": ", at);
    if (colon != std::string::npos) words = what.substr(colon + 2);
  } else {
    // No place in the words: count it from the byte where the parser stopped.
    size_t end = std::min<size_t>(e.byte, text.size());
    line = 1 + std::count(text.begin(), text.begin() + end, '\n');
    size_t last_newline = text.rfind('\n', end ? end - 1 : 0);
    column = static_cast<long>(last_newline == std::string::npos || end == 0 ? end : end - last_newline - 1);
  }
  if (words.starts_with("syntax error ")) words = words.substr(13);
  std::replace(words.begin(), words.end(), '\n', ' ');
  return path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": syntax error: " + words;
}

// One scene file being loaded: the objects it made so far, and the names its fields may use.
// The scene files this world has read, parsed, by path: the next load of a file whose bytes are
// the same takes the parsed document again instead of parsing it anew (a second round plays the
// same scenes). The bytes are read and compared every time, so an edited file is parsed again.
struct ParsedSceneFiles {
  struct File {
    std::string text;
    json doc;
    bool whole = false;  // the text parsed, and doc is what it holds
  };
  std::unordered_map<std::string, File> by_path;
};

class SceneFile : public FieldContext {
 public:
  SceneFile(World& world, const ComponentRegistry& registry, const std::string& path)
      : world_(world), registry_(registry), path_(path) {}

  std::string Load(LoadedScene& out);

  // Objects of this file first (the first with that name, wherever it stands in the file), then
  // objects of earlier scenes that survive this load.
  ObjectId ResolveObject(std::string_view name) override {
    if (auto it = first_by_name_.find(std::string(name)); it != first_by_name_.end()) return it->second->Id();
    for (SceneObject* o : world_.objects().AllObjects()) {
      if (made_set_.count(o) || o->PendingRemoval() || o->Name() != name) continue;
      const SceneObject* root = o;
      while (root->Parent()) root = root->Parent();
      if (root->Survives()) return o->Id();
    }
    return {};
  }
  World& world() override { return world_; }

 private:
  std::string Refuse(const std::string& what) const { return path_ + ": " + what; }
  std::string ObjectLabel(size_t k) const { return "object " + Quote(made_[k]->Name()); }

  std::string ReadTop(const json& doc, LoadedScene& out);
  std::string MakeObjects(const json& objects);
  std::string LinkParents(const json& objects);
  std::string SetObjectState(const json& objects);
  std::string CheckWorldPlaces(const json& objects);
  std::string AddComponents(const json& objects);
  std::string CheckComponents(const json& objects);
  std::string CheckUses(const Component& c);
  std::string AddComponent(size_t k, const ClassInfo& cls, const json& fields, const std::string& label,
                           bool skip_class_key);
  std::string SetPaths(const json& paths);

  World& world_;
  const ComponentRegistry& registry_;
  const std::string& path_;
  std::vector<SceneObject*> made_;  // one per entry of "objects", in file order
  std::unordered_set<const SceneObject*> made_set_;
  std::unordered_map<std::string, SceneObject*> first_by_name_;
  std::unordered_map<const ClassInfo*, size_t> per_class_;  // components made, by class
};

std::string SceneFile::Load(LoadedScene& out) {
  if (!world_.scenes().Staging())
    return Refuse("the world is not staging a load; call SceneLoading::BeginStaging first (World::LoadSceneNow does)");
  std::string why, text;
  const int fd = OpenFileToRead(path_, why);
  if (fd < 0) return Refuse("cannot open the scene file: it " + why);
  const bool read = ReadAll(fd, kMaxFileBytes, text, why);
  close(fd);
  if (!read)
    return Refuse(text.size() > kMaxFileBytes ? "the file is larger than " + std::to_string(kMaxFileBytes >> 20) +
                                                    " MiB; a scene file is a few kilobytes"
                                              : "cannot read the scene file: it " + why);
  ParsedSceneFiles::File& parsed = world_.State<ParsedSceneFiles>().by_path[path_];
  if (!parsed.whole || parsed.text != text) {
    if (auto err = TooDeep(path_, text); !err.empty()) return err;
    parsed.whole = false;
    try {
      parsed.doc = json::parse(text);
    } catch (const json::parse_error& e) {
      return SyntaxRefusal(path_, text, e);
    } catch (const json::out_of_range& e) {
      // "number overflow parsing '1e400'": a number beyond any double.
      std::string what = e.what();
      size_t at = what.find("parsing ");
      return Refuse("a number is too large for the file to be read (" +
                    (at == std::string::npos ? what : what.substr(at)) + ")");
    }
    parsed.text = std::move(text);
    parsed.whole = true;
  }
  const json& doc = parsed.doc;

  if (auto err = ReadTop(doc, out); !err.empty()) return err;
  static const json kNoObjects = json::array();
  const json& objects = doc.contains("objects") ? doc["objects"] : kNoObjects;
  // Objects first, so that parents and object fields may name objects declared later.
  for (auto step : {&SceneFile::MakeObjects, &SceneFile::LinkParents, &SceneFile::SetObjectState,
                    &SceneFile::CheckWorldPlaces, &SceneFile::AddComponents, &SceneFile::CheckComponents})
    if (auto err = (this->*step)(objects); !err.empty()) return err;
  // Paths last: nothing after them can refuse the file, so a refusal never touches the paths of
  // the scene that stays.
  if (doc.contains("paths"))
    if (auto err = SetPaths(doc["paths"]); !err.empty()) return err;
  return {};
}

std::string SceneFile::ReadTop(const json& doc, LoadedScene& out) {
  if (!doc.is_object())
    return Refuse("expected a JSON object at the top ({\"index\": ..., \"name\": ..., \"objects\": [...]}), but the file has " +
                  Show(doc));
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (!Known(kTopKeys, it.key()))
      return Refuse("unknown key " + Quote(it.key()) + " at the top of the file (known keys: " + Join(kTopKeys) + ")");
  if (doc.contains("index")) {
    if (auto err = field::Set(out.index, doc["index"], *this); !err.empty())
      return Refuse("\"index\": expected " + err + ", but the file has " + Show(doc["index"]));
  }
  if (doc.contains("name")) {
    if (auto err = field::Set(out.name, doc["name"], *this); !err.empty())
      return Refuse("\"name\": expected " + err + ", but the file has " + Show(doc["name"]));
  }
  if (doc.contains("objects") && !doc["objects"].is_array())
    return Refuse("\"objects\": expected a list of objects, but the file has " + Show(doc["objects"]));
  if (doc.contains("paths") && !doc["paths"].is_object())
    return Refuse("\"paths\": expected an object of named point lists ({\"in\": [[x, y], ...]}), but the file has " +
                  Show(doc["paths"]));
  return {};
}

std::string SceneFile::MakeObjects(const json& objects) {
  if (objects.size() > kMaxObjects)
    return Refuse("\"objects\": " + std::to_string(objects.size()) + " objects, and a scene file holds at most " +
                  std::to_string(kMaxObjects));
  for (size_t k = 0; k < objects.size(); ++k) {
    const json& o = objects[k];
    std::string place = "object #" + std::to_string(k + 1) + " of \"objects\"";
    if (!o.is_object()) return Refuse(place + ": expected {\"name\": ..., ...}, but the file has " + Show(o));
    if (!o.contains("name")) return Refuse(place + ": missing \"name\" (every object needs a name)");
    const json& name = o["name"];
    if (!name.is_string() || name.get_ref<const std::string&>().empty())
      return Refuse(place + ": \"name\": expected a text that is not empty, but the file has " + Show(name));
    const std::string& n = name.get_ref<const std::string&>();
    for (auto it = o.begin(); it != o.end(); ++it)
      if (!Known(kObjectKeys, it.key()))
        return Refuse("object " + Quote(n) + ": unknown key " + Quote(it.key()) + " (known keys: " +
                      Join(kObjectKeys) + ")");
    SceneObject& made = world_.CreateObject(n);
    made_.push_back(&made);
    made_set_.insert(&made);
    first_by_name_.emplace(n, &made);  // keeps the first
  }
  return {};
}

std::string SceneFile::LinkParents(const json& objects) {
  // parent[k] is the index in made_ of object k's parent, or -1.
  std::unordered_map<const SceneObject*, size_t> index_of;
  for (size_t k = 0; k < made_.size(); ++k) index_of[made_[k]] = k;
  std::vector<long> parent(made_.size(), -1);
  for (size_t k = 0; k < made_.size(); ++k) {
    if (!objects[k].contains("parent")) continue;
    const json& p = objects[k]["parent"];
    if (p.is_null()) continue;
    if (!p.is_string())
      return Refuse(ObjectLabel(k) + ", field 'parent': expected the name of an object of this scene, but the file has " +
                    Show(p));
    auto it = first_by_name_.find(p.get<std::string>());
    if (it == first_by_name_.end())
      return Refuse(ObjectLabel(k) + ": parent " + Quote(p.get<std::string>()) + " is not an object of this scene");
    parent[k] = static_cast<long>(index_of[it->second]);
  }
  // Walk up from each object once: `depth` remembers what is known, so every object is passed
  // over a bounded number of times (the chains are at most kMaxParentDepth long).
  constexpr long kUnknown = -1, kOnPath = -2;
  std::vector<long> depth(made_.size(), kUnknown);
  std::vector<size_t> path;
  for (size_t k = 0; k < made_.size(); ++k) {
    path.clear();
    long at = static_cast<long>(k);
    while (at >= 0 && depth[at] == kUnknown) {
      depth[at] = kOnPath;
      path.push_back(static_cast<size_t>(at));
      at = parent[at];
    }
    if (at >= 0 && depth[at] == kOnPath) {
      // Came round to an object of this walk: the cycle is from there on.
      auto bare = [&](size_t j) {
        std::string q = Quote(made_[j]->Name());
        return q.substr(1, q.size() - 2);
      };
      std::string chain;
      size_t from = static_cast<size_t>(std::find(path.begin(), path.end(), static_cast<size_t>(at)) - path.begin());
      for (size_t j = from; j < path.size() && chain.size() < 300; ++j) chain += bare(path[j]) + " -> ";
      chain += bare(static_cast<size_t>(at));
      return Refuse(ObjectLabel(static_cast<size_t>(at)) + ": its parents make a cycle (" + chain + ")");
    }
    long base = at < 0 ? -1 : depth[at];
    for (size_t j = path.size(); j-- > 0;) {
      depth[path[j]] = ++base;
      if (static_cast<size_t>(base) > kMaxParentDepth)
        return Refuse(ObjectLabel(path[j]) + ", field 'parent': " + std::to_string(base) +
                      " parents above it, and a scene allows at most " + std::to_string(kMaxParentDepth));
    }
  }
  // Every transform is still the identity, so parenting keeps all of them as they are; the file's
  // transforms, local to the parent, are set after.
  for (size_t k = 0; k < made_.size(); ++k)
    if (parent[k] >= 0) made_[k]->SetParent(made_[parent[k]]);
  return {};
}

std::string SceneFile::SetObjectState(const json& objects) {
  for (size_t k = 0; k < made_.size(); ++k) {
    const json& o = objects[k];
    SceneObject& obj = *made_[k];
    auto refuse = [&](const char* key, const std::string& err) {
      std::string text = ObjectLabel(k) + ", field '" + key + "': expected " + err;
      return Refuse(text + ", but the file has " + Show(o[key]));
    };
    Vec3 v;
    // Each number inside its bound, so that no transform of the scene overflows a float.
    auto bounded = [&](const char* key, float bound, std::string& err) {
      err = field::Set(v, o[key], *this);
      if (err.empty() && (std::fabs(v.x) > bound || std::fabs(v.y) > bound || std::fabs(v.z) > bound)) err = "x";
      if (!err.empty()) err = "[x, y] or [x, y, z], each from -" + field::Show(bound) + " to " + field::Show(bound);
      return err.empty();
    };
    std::string err;
    if (o.contains("position")) {
      if (!bounded("position", kMaxPosition, err)) return refuse("position", err + " (scene units)");
      obj.SetLocalPosition(v);
    }
    if (o.contains("rotation")) {
      if (!bounded("rotation", kMaxRotation, err)) return refuse("rotation", err + " (Euler degrees)");
      obj.SetLocalEuler(v);
    }
    if (o.contains("scale")) {
      if (!bounded("scale", kMaxScale, err)) return refuse("scale", err);
      obj.SetLocalScale(v);  // [x, y] gives z = 0, as every two-component value does
    }
    if (o.contains("tag")) {
      std::string tag;
      if (auto err = field::Set(tag, o["tag"], *this); !err.empty()) return refuse("tag", err);
      obj.SetTag(std::move(tag));
    }
    bool survives = false;
    if (o.contains("survives")) {
      if (auto err = field::Set(survives, o["survives"], *this); !err.empty()) return refuse("survives", err);
      if (survives && obj.Parent())
        return Refuse(ObjectLabel(k) + ", field 'survives': only an object without a parent survives a load, and "
                      "this one is under " + Quote(obj.Parent()->Name()) + "; mark its root instead");
      if (survives) obj.MarkSurvives();
    }
  }
  // Active flags after the whole hierarchy stands, so that an inactive parent takes its children
  // out of the hierarchy whatever order the file lists them in. Staged objects run no hooks here;
  // they wake (or wait, inactive) when the world commits the load.
  for (size_t k = 0; k < made_.size(); ++k) {
    const json& o = objects[k];
    if (!o.contains("active")) continue;
    bool active = true;
    if (auto err = field::Set(active, o["active"], *this); !err.empty())
      return Refuse(ObjectLabel(k) + ", field 'active': expected " + err + ", but the file has " + Show(o["active"]));
    made_[k]->SetActive(active);
  }
  return {};
}

std::string SceneFile::CheckWorldPlaces(const json& objects) {
  // Scales multiply down a chain of parents: the world transform of each object must stay inside
  // the world too, before anything (the trigger boxes' physics, drawing) uses it.
  for (size_t k = 0; k < made_.size(); ++k) {
    const Mat4& m = made_[k]->WorldMatrix();
    bool inside = true;
    for (int j = 0; j < 12 && inside; ++j)
      if (j % 4 != 3) inside = std::isfinite(m.m[j]) && std::fabs(m.m[j]) <= kMaxScale;
    for (int j = 12; j < 15 && inside; ++j) inside = std::isfinite(m.m[j]) && std::fabs(m.m[j]) <= 10 * kMaxPosition;
    if (!inside)
      return Refuse(ObjectLabel(k) + ", field 'position': with the scales and positions of its parents it lands "
                    "outside the world (at most " + field::Show(10 * kMaxPosition) + " scene units from the "
                    "centre, scaled at most " + field::Show(kMaxScale) + " times)");
  }
  return {};
}

std::string SceneFile::CheckComponents(const json& objects) {
  // Names that point at other objects' handlers: every object of the file stands by now.
  for (size_t k = 0; k < made_.size(); ++k)
    for (const auto& c : made_[k]->Components()) {
      for (const auto& check : c->Class().checks)
        if (auto err = check(*c); !err.empty())
          return Refuse(ObjectLabel(k) + ", component " + Quote(c->Class().name) + ", " + err);
      if (auto err = CheckUses(*c); !err.empty())
        return Refuse(ObjectLabel(k) + ", component " + Quote(c->Class().name) + ": " + err);
    }
  return {};
}

// The objects the class's scripts name, of their kinds, among the objects of this file (active or
// not: a script may switch one on first) and those that survive the load.
std::string SceneFile::CheckUses(const Component& c) {
  std::vector<const SceneObject*> named;
  for (const ObjectUse& use : c.Class().uses) {
    named.clear();
    for (const SceneObject* o : made_)
      if (o->Name() == use.object) named.push_back(o);
    if (named.empty())
      if (const SceneObject* survivor = world_.objects().Get(ResolveObject(use.object))) named.push_back(survivor);
    const std::string words = std::string(KindWords(use.kind));
    if (named.empty())
      return "its script uses an object named " + Quote(use.object) + " (" + words +
             "), which the scene does not have";
    const std::string_view kind = KindClass(use.kind);
    if (kind.empty()) continue;
    const auto carries = [&](const SceneObject* o) {
      for (const auto& other : o->Components())
        if (other->Class().name == kind) return true;
      return false;
    };
    if (std::none_of(named.begin(), named.end(), carries))
      return "its script uses " + Quote(use.object) + " as " + words + ", but that object has no " +
             std::string(kind);
  }
  return {};
}

std::string SceneFile::AddComponents(const json& objects) {
  for (size_t k = 0; k < made_.size(); ++k) {
    const json& o = objects[k];
    if (o.contains("sprite")) {
      // The shorthand for the most common component; the registry's entry if it has one.
      const ClassInfo* sprite = registry_.Find(SpriteRenderer::kClassName);
      if (!sprite) sprite = &ClassOf<SpriteRenderer>();
      if (!o["sprite"].is_object())
        return Refuse(ObjectLabel(k) + ", field 'sprite': expected an object of SpriteRenderer fields "
                      "({\"image\": ..., \"order\": ...}), but the file has " + Show(o["sprite"]));
      if (auto err = AddComponent(k, *sprite, o["sprite"], "\"sprite\"", false); !err.empty()) return err;
    }
    if (!o.contains("components")) continue;
    const json& list = o["components"];
    if (!list.is_array())
      return Refuse(ObjectLabel(k) + ", field 'components': expected a list of components, but the file has " +
                    Show(list));
    for (size_t j = 0; j < list.size(); ++j) {
      const json& c = list[j];
      std::string place = ObjectLabel(k) + ", component #" + std::to_string(j + 1);
      if (!c.is_object())
        return Refuse(place + ": expected {\"class\": ..., <field>: ...}, but the file has " + Show(c));
      if (!c.contains("class") || !c["class"].is_string())
        return Refuse(place + ": expected \"class\", the name of a registered component class");
      const std::string& name = c["class"].get_ref<const std::string&>();
      const ClassInfo* cls = registry_.Find(name);
      if (!cls)
        return Refuse(ObjectLabel(k) + ": unknown component class " + Quote(name) + " (" +
                      NearClasses(registry_, name) + ")");
      if (auto err = AddComponent(k, *cls, c, "component " + Quote(name), true); !err.empty()) return err;
    }
  }
  return {};
}

std::string SceneFile::AddComponent(size_t k, const ClassInfo& cls, const json& fields, const std::string& label,
                                    bool skip_class_key) {
  if (made_[k]->Components().size() >= kMaxComponents)
    return Refuse(ObjectLabel(k) + ", " + label + ": an object holds at most " + std::to_string(kMaxComponents) +
                  " components");
  if (cls.max_per_scene && ++per_class_[&cls] > cls.max_per_scene)
    return Refuse(ObjectLabel(k) + ", " + label + ": a scene holds at most " + std::to_string(cls.max_per_scene) +
                  " " + std::string(cls.name) + " components; this is one more");
  // Added first and set after, so that a setter sees a component that knows its object. The
  // world is staging: nothing wakes until the load is committed.
  Component& c = made_[k]->AddComponent(cls.make());
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    if (skip_class_key && it.key() == "class") continue;
    const FieldInfo* f = cls.FindField(it.key());
    std::string place = ObjectLabel(k) + ", " + label;
    if (!f) {
      std::vector<std::string_view> names;
      for (auto& fi : cls.fields) names.push_back(fi.name);
      std::string known = names.empty() ? std::string(cls.name) + " has no fields"
                                        : "fields of " + std::string(cls.name) + ": " + Join(names);
      return Refuse(place + ": unknown field " + Quote(it.key()) + " (" + known + ")");
    }
    if (auto err = f->set(c, it.value(), *this); !err.empty()) {
      // A setter that found something else to say ("..., and there is no object named 'x'") has
      // said it; otherwise show what the file holds.
      std::string text = place + ", field " + Quote(it.key()) + ": expected " + err;
      if (err.find(", and ") == std::string::npos) text += ", but the file has " + Show(it.value());
      std::replace(text.begin(), text.end(), '\n', ' ');
      return Refuse(text);
    }
  }
  return {};
}

std::string SceneFile::SetPaths(const json& paths) {
  // Checked whole before any is set.
  std::vector<std::pair<std::string, std::vector<Vec3>>> read;
  for (auto it = paths.begin(); it != paths.end(); ++it) {
    std::vector<Vec3> points;
    if (auto err = field::Set(points, it.value(), *this); !err.empty())
      return Refuse("path " + Quote(it.key()) + ": expected " + err + " ([x, y] gives z = 0), but the file has " +
                    Show(it.value()));
    read.emplace_back(it.key(), std::move(points));
  }
  for (auto& [name, points] : read) world_.scenes().SetPath(name, std::move(points));
  return {};
}

}  // namespace

std::string LoadSceneFile(World& world, const ComponentRegistry& registry, const std::string& path,
                          LoadedScene& out) {
  SceneFile file(world, registry, path);
  LoadedScene loaded;
  std::string err;
  try {
    err = file.Load(loaded);
  } catch (const std::exception& e) {
    // Nothing a file holds may escape as an exception: the last guard, refused like the rest.
    err = path + ": cannot be read as a scene (" + e.what() + ")";
  }
  if (err.empty()) {
    out = loaded;
    return err;
  }
  // Whatever a message took from the file: one line, short enough to read.
  for (char& c : err)
    if (c == '\n' || c == '\r') c = ' ';
  if (err.size() > kMaxRefusal) err = err.substr(0, CutAt(err, kMaxRefusal - 3)) + "...";
  return err;
}

}  // namespace pw
