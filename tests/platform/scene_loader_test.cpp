// Scene files: a good file builds its hierarchy, transforms, fields and paths; a bad one is
// refused with one line that names the place, and the scene before it stays exactly as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/box_shape.h"
#include "platform/hold_control.h"
#include "platform/particles.h"
#include "platform/registry.h"
#include "platform/tap_button.h"
#include "platform/scene_loader.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/sprite_animator.h"
#include "platform/world.h"

namespace pw {
namespace {

// Records what the loader set and when it woke, so that a test sees fields set before Awake
// and hooks that run (or, for a refused file, do not).
class Probe : public Component {
 public:
  PW_COMPONENT(Probe)
  static void Bind(ClassBuilder<Probe>& c) {
    // The names given here are the keys that scene files use for this component. The refusal tests
    // quote them: "cuont" must be answered with "count", and a misspelt handler with "ping", the
    // one handler bound here.
    c.Field("target", &Probe::target)
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Handler("ping", &Probe::ping);
  }
  void ping() {}
  // Copies count at the moment of waking. A field set too late would leave 0 here, and a component
  // that never woke keeps the -1 it was built with.
  void Awake() override {
    ++awakes;
    count_at_awake = count;
  }
  void Start() override { ++starts; }

  ObjectRef target;
  int count = 0;
  float speed = 0;
  std::string label;
  int count_at_awake = -1;
  // Both counters are shared by every Probe in the process, whichever world it belongs to, so
  // SetUp must zero them before a test can compare them with absolute numbers.
  static inline int awakes = 0;
  static inline int starts = 0;
};

std::string Fixture(const std::string& name) {
  return std::string(PEDALWORKS_SOURCE_DIR) + "/tests/fixtures/scenes/" + name;
}

class SceneLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.Register<Probe>();
    registry.Register<SpriteRenderer>();
    registry.Register<SpriteAnimator>();
    registry.Register<BoxShape2D>();
    registry.Register<ParticleEmitter>();
    registry.Register<TapButton>();
    registry.Register<HoldControl>();
    world.scenes().SetRegistry(&registry);
    world.echo_log = false;
    Probe::awakes = Probe::starts = 0;
  }
  // The first object of that name, active or not.
  SceneObject* Named(const std::string& name) const {
    for (SceneObject* o : world.objects().AllObjects())
      if (o->Name() == name) return o;
    return nullptr;
  }
  void Steps(int n) {
    for (int k = 0; k < n; ++k) world.Step(1.0f / 60);
  }

  // The world keeps a pointer to the registry. Members are destroyed in reverse order, so
  // declaring the registry first makes it outlive the world.
  ComponentRegistry registry;
  World world;
};

// Compares with a tolerance because positions and angles come out of float arithmetic, and uses
// EXPECT so that a failure reports all three components and not just the first wrong one.
void ExpectVec(Vec3 got, Vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-5) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5) << what;
  EXPECT_NEAR(got.z, want.z, 1e-5) << what;
}

TEST_F(SceneLoader, GoodFileBuildsHierarchyTransformsFieldsAndPaths) {
  ASSERT_EQ(world.scenes().LoadSceneNow(Fixture("good.json")), "");
  EXPECT_EQ(world.scenes().SceneIndex(), 4);
  EXPECT_EQ(world.scenes().SceneName(), "compress");

  SceneObject* push_ptr = Named("push");
  SceneObject* machine_ptr = Named("machine");
  ASSERT_TRUE(push_ptr && machine_ptr);
  SceneObject& push = *push_ptr;
  SceneObject& machine = *machine_ptr;
  EXPECT_EQ(push.Parent(), &machine) << "a parent declared later in the file";
  ExpectVec(push.LocalPosition(), {2, -1, 0}, "position is local to the parent");
  ExpectVec(push.Position(), {3, 0, 0}, "world position");
  ExpectVec(push.LocalEuler(), {0, 0, 90}, "rotation");
  ExpectVec(push.LocalScale(), {2, 3, 0}, "a two-component scale gives z = 0");
  ExpectVec(machine.LocalScale(), {1, 1, 1}, "default scale");
  EXPECT_EQ(push.Tag(), "button");

  auto* probe = push.Get<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->count, 3);
  EXPECT_EQ(probe->count_at_awake, 3) << "fields are set before the component wakes";
  EXPECT_FLOAT_EQ(probe->speed, 1.5f);
  EXPECT_EQ(probe->label, "hi");
  EXPECT_EQ(probe->target.get(), Named("later")) << "a reference to an object declared later";

  auto* sprite = machine.Get<SpriteRenderer>();
  ASSERT_NE(sprite, nullptr) << "the \"sprite\" shorthand";
  EXPECT_EQ(sprite->image, "press");
  EXPECT_EQ(sprite->sorting_order, 2);

  const std::vector<Vec3>* path = world.scenes().FindPath("in");
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->size(), 2u);
  ExpectVec((*path)[0], {-6, 0, 0}, "path point given with two components");
  ExpectVec((*path)[1], {0, 0, 1}, "path point");
}

TEST_F(SceneLoader, InactiveParentsAndDuplicateNamesAfterCommit) {
  ASSERT_EQ(world.scenes().LoadSceneNow(Fixture("good.json")), "");
  ASSERT_TRUE(Named("hidden") && Named("under_hidden"));
  SceneObject& hidden = *Named("hidden");
  SceneObject& under = *Named("under_hidden");
  EXPECT_FALSE(hidden.ActiveSelf());
  EXPECT_TRUE(under.ActiveSelf());
  EXPECT_FALSE(under.ActiveInHierarchy()) << "the child of an inactive object is out of the hierarchy";
  EXPECT_EQ(world.objects().Find("under_hidden"), nullptr);

  auto* asleep = under.Get<Probe>();
  ASSERT_NE(asleep, nullptr);
  EXPECT_EQ(asleep->count_at_awake, -1) << "a component of an inactive object does not wake";
  EXPECT_EQ(Probe::awakes, 1);
  Steps(2);
  EXPECT_EQ(Probe::starts, 1);
  hidden.SetActive(true);
  EXPECT_EQ(Probe::awakes, 2) << "it wakes when its object becomes active";

  // "dup" names two objects: references and parents find the first.
  SceneObject* first = asleep->target.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Tag(), "first");
  ASSERT_EQ(first->Children().size(), 1u);
  EXPECT_EQ(first->Children()[0]->Tag(), "second");
}

TEST_F(SceneLoader, FieldsFindSurvivorsOfTheSceneBefore) {
  ASSERT_EQ(world.scenes().LoadSceneNow(Fixture("good.json")), "");
  SceneObject* keeper = Named("keeper");
  ASSERT_NE(keeper, nullptr);
  ASSERT_EQ(world.scenes().LoadSceneNow(Fixture("next.json")), "");
  EXPECT_EQ(world.scenes().SceneIndex(), 5);
  ASSERT_NE(Named("controller"), nullptr);
  auto* probe = Named("controller")->Get<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->target.get(), keeper);
  EXPECT_EQ(world.scenes().FindPath("in"), nullptr) << "the paths go with their scene";
}

TEST_F(SceneLoader, RefusesWithoutStaging) {
  LoadedScene out;
  std::string error = LoadSceneFile(world, registry, Fixture("good.json"), out);
  EXPECT_NE(error.find("BeginStaging"), std::string::npos) << error;
  EXPECT_TRUE(world.objects().AllObjects().empty());
}

// What a test can see of the world: every object with its place, state and components.
struct Picture {
  std::vector<std::string> objects;
  int index;
  std::string name;
  std::vector<Vec3> path;
  // The defaulted comparison goes member by member, and the object lists are compared in order, so
  // an added, lost or reordered object makes two pictures differ.
  bool operator==(const Picture&) const = default;
};

Picture Take(const World& w) {
  Picture p;
  for (SceneObject* o : w.objects().AllObjects()) {
    std::string line = o->Name() + " parent=" + (o->Parent() ? o->Parent()->Name() : "-") +
                       " active=" + std::to_string(o->ActiveInHierarchy()) + " tag=" + o->Tag() +
                       " x=" + std::to_string(o->LocalPosition().x) + " components=" +
                       std::to_string(o->Components().size());
    p.objects.push_back(line);
  }
  p.index = w.scenes().SceneIndex();
  p.name = w.scenes().SceneName();
  if (auto* path = w.scenes().FindPath("in")) p.path = *path;
  return p;
}

struct BadFile {
  const char* file;
  // Fragments are searched for one by one, because the full message starts with a path that
  // depends on where the sources lie.
  std::vector<std::string> says;  // each must appear in the refusal
};

class SceneLoaderRefusal : public SceneLoader, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SceneLoaderRefusal, RefusesTheFileAndKeepsTheSceneBefore) {
  const BadFile& bad = GetParam();
  ASSERT_EQ(world.scenes().LoadSceneNow(Fixture("good.json")), "");
  Steps(2);
  const Picture before = Take(world);
  const int awakes = Probe::awakes, starts = Probe::starts;

  std::string error = world.scenes().LoadSceneNow(Fixture(bad.file));
  EXPECT_NE(error.find(bad.file), std::string::npos) << "names the file: " << error;
  for (const std::string& s : bad.says) EXPECT_NE(error.find(s), std::string::npos) << "expected '" << s << "' in: " << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;

  EXPECT_EQ(Take(world), before) << "nothing half-loaded: " << error;
  Steps(2);
  EXPECT_EQ(Probe::awakes, awakes) << "no hook of the refused file ran";
  EXPECT_EQ(Probe::starts, starts);
}

// The good scene is loaded before each of these files, and some rows depend on it. "machine"
// exists in that scene, but it goes away with it, so bad_ref_unloaded.json may not refer to it,
// while an object that survives, like "keeper", may be a target. An object without a name can only
// be reported by its number, hence "object #2".
INSTANTIATE_TEST_SUITE_P(
    SceneLoader, SceneLoaderRefusal,
    ::testing::Values(
        BadFile{"bad_syntax.json", {"bad_syntax.json:4:11: syntax error: ", "unexpected string literal"}},
        BadFile{"bad_ref.json",
                {": object 'push', component 'Probe', field 'target': expected the name of an object",
                 "there is no object named 'compres'"}},
        BadFile{"bad_ref_unloaded.json", {"field 'target'", "no object named 'machine'"}},
        BadFile{"bad_class.json", {": object 'push': unknown component class 'Prob'", "known classes near it: Probe"}},
        BadFile{"bad_field.json", {": object 'push', component 'Probe': unknown field 'cuont'", "count"}},
        BadFile{"bad_field_type.json", {"object 'push', component 'Probe', field 'count': expected an integer", "\"three\""}},
        BadFile{"bad_scale.json", {": object 'a', field 'scale': expected [x, y] or [x, y, z]"}},
        BadFile{"bad_parent.json", {": object 'a': parent 'b' is not an object of this scene"}},
        BadFile{"bad_cycle.json", {"object 'a'", "cycle", "a -> b -> a"}},
        BadFile{"bad_no_name.json", {"object #2", "missing \"name\""}},
        BadFile{"bad_key.json", {": object 'a': unknown key 'postion'"}},
        BadFile{"bad_objects.json", {"\"objects\": expected a list"}},
        BadFile{"bad_path.json", {"path 'in': expected a list of [x, y, z] points"}},
        BadFile{"bad_after_path.json", {"object 'push', component 'Probe', field 'speed': expected a number"}},
        BadFile{"bad_clips.json", {"object 'thermo', component 'SpriteAnimator', field 'clips'", "clip 'heat'", "fps"}},
        BadFile{"bad_survives_child.json", {"object 'music', field 'survives'", "'holder'"}},
        BadFile{"no_such_file.json", {"no_such_file.json: cannot open the scene file"}}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
      // Test names may hold only letters, digits and underscores, so the name is cut at the first
      // dot: "bad_syntax.json" becomes "bad_syntax". Two files that differ only after the dot
      // would clash.
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });


// Files made by the test for what no fixture should hold: huge, deep, out of range. Each is
// refused at once, in one line under 1,000 characters that names the place, and the scene before
// it stays.
struct MadeFile {
  // Becomes the test's name as it stands, so it must be unique and made of letters, digits and
  // underscores.
  const char* title;
  // A function and not a string, so the large texts, some of them megabytes long, are built only
  // when their own test runs.
  std::function<std::string()> text;
  std::vector<std::string> says;
};

std::string Objects(const std::string& list) { return "{\"index\": 3, \"objects\": [" + list + "]}"; }

// Makes n objects, each the child of the one before, so object k has k parents above it. In
// Chain(40) the first to pass the limit of 32 is o33, the one that the refusal names. n = 0 still
// gives o0.
std::string Chain(size_t n) {
  std::string list = "{\"name\": \"o0\"}";
  for (size_t k = 1; k < n; ++k)
    list += ", {\"name\": \"o" + std::to_string(k) + "\", \"parent\": \"o" + std::to_string(k - 1) + "\"}";
  return Objects(list);
}

// Makes n objects o0, o1 and so on, with one component each; an empty component text gives an
// empty list. Numbering from 0 means that the first object beyond a limit of 256 components is
// o256.
std::string Many(size_t n, const std::string& component) {
  std::string list;
  for (size_t k = 0; k < n; ++k)
    list += std::string(k ? ", " : "") + "{\"name\": \"o" + std::to_string(k) + "\", \"components\": [" + component + "]}";
  return Objects(list);
}

class SceneLoaderMadeFile : public SceneLoader, public ::testing::WithParamInterface<MadeFile> {};

TEST_P(SceneLoaderMadeFile, IsRefusedInOneShortLine) {
  const MadeFile& made = GetParam();
  std::string dir = (std::filesystem::temp_directory_path() / "pw-scene-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string path = dir + "/made.json";
  std::ofstream(path, std::ios::binary) << made.text();
  ASSERT_EQ(world.scenes().LoadSceneNow(Fixture("good.json")), "");
  const Picture before = Take(world);

  std::string error = world.scenes().LoadSceneNow(path);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(error.rfind(path, 0), 0u) << "names the file first: " << error.substr(0, 200);
  for (const std::string& s : made.says) EXPECT_NE(error.find(s), std::string::npos) << "expected '" << s << "' in: " << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
  EXPECT_LT(error.size(), 1000u) << error.substr(0, 200);
  EXPECT_EQ(Take(world), before);
}

// Ten times the length allowed for a whole message, so a refusal that quotes it must shorten it.
const std::string kLongName(10000, 'x');

// The numbers sit at different limits. 1e39 fits a double but no float, so the field is refused;
// 1e400 fits neither, so reading fails before any object is known. Scales of 1000 are allowed
// singly, but parent and child multiply to 1000000. The huge class name is 100 characters short of
// 4 MiB, which leaves room for the 72 characters around it. The escaped newline becomes a real one
// in the name, so the message must write it as \x0a to stay on one line.
INSTANTIATE_TEST_SUITE_P(
    SceneLoader, SceneLoaderMadeFile,
    ::testing::Values(
        MadeFile{"deep_nesting",
                 [] { return "{\"objects\": [{\"name\": \"a\", \"tag\": " + std::string(100000, '[') + std::string(100000, ']') + "}]}"; },
                 {"made.json:1:", "nest deeper than 32 levels"}},
        MadeFile{"brackets_in_a_text_do_not_nest",
                 [] { return Objects("{\"name\": \"" + std::string(100, '[') + "\", \"position\": 1}"); }, {"field 'position'"}},
        MadeFile{"position_beyond_floats", [] { return Objects(R"({"name": "a", "position": [1e39, 0]})"); },
                 {"object 'a', field 'position': expected [x, y] or [x, y, z], each from -10000 to 10000", "1e+39"}},
        MadeFile{"position_overflowing_to_infinity", [] { return Objects(R"({"name": "a", "position": [0, 1e400]})"); },
                 {"made.json: a number is too large for the file to be read", "1e400"}},
        MadeFile{"scale_too_big", [] { return Objects(R"({"name": "a", "scale": [1e30, 1]})"); },
                 {"object 'a', field 'scale': expected [x, y] or [x, y, z], each from -1000 to 1000"}},
        MadeFile{"rotation_too_big", [] { return Objects(R"({"name": "a", "rotation": [0, 0, 1e12]})"); },
                 {"object 'a', field 'rotation'"}},
        MadeFile{"scales_multiplied_out_of_the_world",
                 [] { return Objects(R"({"name": "a", "scale": [1000, 1000]}, {"name": "b", "parent": "a", "scale": [1000, 1]},
                                        {"name": "c", "parent": "b", "position": [1, 0]})"); },
                 {"object 'b'", "outside the world"}},
        MadeFile{"parent_chain_too_long", [] { return Chain(40); }, {"object 'o33', field 'parent': 33 parents above it", "at most 32"}},
        MadeFile{"parent_chain_of_thousands", [] { return Chain(4000); }, {"parents above it"}},
        MadeFile{"too_many_objects", [] { return Many(5000, ""); }, {"\"objects\": 5000 objects", "at most 4096"}},
        MadeFile{"integer_beyond_any_integer", [] { return Many(1, R"({"class": "Probe", "count": 1e300})"); },
                 {"object 'o0', component 'Probe', field 'count': expected an integer"}},
        MadeFile{"float_beyond_floats", [] { return Many(1, R"({"class": "Probe", "speed": -1e300})"); },
                 {"field 'speed': expected a number from -1000000 to 1000000"}},
        MadeFile{"newline_in_a_name", [] { return Objects(R"({"name": "two\nlines", "position": "here"})"); },
                 {"object 'two\\x0alines', field 'position'"}},
        MadeFile{"huge_name", [] { return Objects("{\"name\": \"" + kLongName + "\", \"postion\": 1}"); },
                 {"object 'xxxxxxxx", "...': unknown key 'postion'"}},
        MadeFile{"huge_class_name", [] { return Many(1, "{\"class\": \"" + std::string(4 << 20, 'P').substr(0, (4 << 20) - 100) + "\"}"); },
                 {"unknown component class 'PPPP", "no registered class has a name that long"}},
        MadeFile{"huge_text_value", [] { return Many(1, "{\"class\": \"Probe\", \"count\": \"" + kLongName + "\"}"); },
                 {"field 'count': expected an integer, but the file has \"xxx"}},
        MadeFile{"too_many_trigger_boxes", [] { return Many(300, R"({"class": "BoxShape2D", "trigger": true})"); },
                 {"object 'o256', component 'BoxShape2D': a scene holds at most 256 BoxShape2D components"}},
        MadeFile{"unbounded_particles", [] { return Many(1, R"({"class": "ParticleEmitter", "max_particles": 1000000000})"); },
                 {"field 'max_particles': expected an integer from 0 to 5000"}},
        MadeFile{"particle_rate_too_high", [] { return Many(1, R"({"class": "ParticleEmitter", "rate": 1e6})"); },
                 {"field 'rate': expected a number from 0 to 5000"}},
        MadeFile{"misspelt_tap_handler",
                 [] { return Objects(R"({"name": "ctrl", "components": [{"class": "Probe"}]},
                                        {"name": "btn", "components": [{"class": "TapButton", "target": "ctrl", "handler": "pnig"}]})"); },
                 {"object 'btn', component 'TapButton', field 'handler': no component of 'ctrl' has a handler 'pnig'",
                  "its handlers: ping"}},
        MadeFile{"misspelt_release_handler_on_its_own_object",
                 [] { return Objects(R"({"name": "up", "components": [{"class": "Probe"},
                                        {"class": "HoldControl", "press": "ping", "release": "pong"}]})"); },
                 {"object 'up', component 'HoldControl', field 'release': no component of 'up' has a handler 'pong'"}}),
    [](const ::testing::TestParamInfo<MadeFile>& info) { return std::string(info.param.title); });

// The world keeps the scene files it has parsed; a file loaded again is read again, and one
// whose bytes changed in between is taken as it is now: its new objects, or its new mistake.
TEST_F(SceneLoader, AFileLoadedAgainIsTakenAsItIsNow) {
  std::string dir = (std::filesystem::temp_directory_path() / "pw-scene-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string path = dir + "/again.json";
  struct Case {
    const char* what;
    std::string text;
    std::string refusal;  // a part of the refusal, or empty for a load
    std::string object;   // an object the load makes
  };
  const Case cases[] = {
      {"first", Objects(R"({"name": "first"})"), "", "first"},
      {"the same bytes", Objects(R"({"name": "first"})"), "", "first"},
      {"an object renamed", Objects(R"({"name": "second"})"), "", "second"},
      {"a mistake added", Objects(R"({"name": "second", "parent": "nobody"})"), "nobody", ""},
      {"the mistake mended", Objects(R"({"name": "third"})"), "", "third"},
      {"broken JSON", Objects(R"({"name": "third")"), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    const std::string error = world.scenes().LoadSceneNow(path);
    if (c.object.empty()) {
      EXPECT_NE(error, "");
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    } else {
      EXPECT_EQ(error, "");
      EXPECT_NE(world.objects().Find(c.object), nullptr);
    }
  }
  std::filesystem::remove_all(dir);
}

TEST_F(SceneLoader, HandlerNamesThatExistLoad) {
  // The target may be declared after the button and may be the control's own object.
  std::string dir = (std::filesystem::temp_directory_path() / "pw-scene-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string path = dir + "/fine.json";
  std::ofstream(path) << Objects(R"({"name": "btn", "components": [{"class": "TapButton", "target": "ctrl", "handler": "ping"}]},
                                    {"name": "ctrl", "components": [{"class": "Probe"},
                                      {"class": "HoldControl", "press": "ping", "release": "ping"}]},
                                    {"name": "plain", "components": [{"class": "TapButton", "handler": "no_target_calls_nobody"}]})");
  EXPECT_EQ(world.scenes().LoadSceneNow(path), "");
  std::filesystem::remove_all(dir);
}

TEST_F(SceneLoader, SceneRefusedDuringPlayGoesHomeInsteadOfQuitting) {
  struct Logs : WorldListener {
    void OnLog(LogLevel, const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
  } logs;
  world.AddListener(&logs);
  world.scenes().SetSceneTable({{1, "main_menu", Fixture("good.json")},
                       {5, "melting", Fixture("next.json")},
                       {6, "shaping", Fixture("bad_syntax.json")}});
  world.scenes().home_scene = "1";
  ASSERT_EQ(world.scenes().LoadSceneNow("1"), "");
  ASSERT_EQ(world.scenes().LoadSceneNow("5"), "");  // next.json needs the survivor of good.json
  world.scenes().LoadScene(6);  // the stage's end asks for a scene whose file is broken
  Steps(1);
  EXPECT_FALSE(world.QuitRequested()) << "the window stays open over the child";
  EXPECT_EQ(world.scenes().SceneName(), "compress") << "the scene behind index 1";
  ASSERT_GE(logs.lines.size(), 2u);
  EXPECT_NE(logs.lines[0].find("bad_syntax.json"), std::string::npos) << logs.lines[0];

  // Home itself broken: the game stays where it is.
  world.scenes().SetSceneTable({{1, "main_menu", Fixture("bad_syntax.json")}, {5, "melting", Fixture("next.json")}});
  ASSERT_EQ(world.scenes().LoadSceneNow("5"), "");
  world.scenes().LoadScene(1);
  Steps(1);
  EXPECT_FALSE(world.QuitRequested());
  EXPECT_EQ(world.scenes().SceneName(), "melting");
  world.RemoveListener(&logs);
}

}  // namespace
}  // namespace pw
