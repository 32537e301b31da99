// The trace as a person reviews it: the stored form spreads each snapshot one object a line and
// folds back to the same bytes, and the differences of two traces name what moved, scene by scene,
// with times from the scene's start.

#include <gtest/gtest.h>

#include <string>

#include "app/trace_review.h"

namespace pw::trace_review_test {

// A snapshot line as the game writes it, of these objects.
std::string Snapshot(double t, int frame, const std::string& objects) {
  return R"({"t":)" + std::to_string(t) + R"(,"frame":)" + std::to_string(frame) + R"(,"ev":"snapshot","objects":[)" +
         objects + "]}\n";
}

const std::string kPress = R"({"name":"press","active":true,"local_position":[0.0,1.0,0.0]})";
// A name with a comma, braces, a quote and a backslash: nothing inside a string cuts an object.
const std::string kOdd = R"({"name":"odd },{\"x\\","active":false,"local_position":[1.0,2.0,3.0]})";

TEST(TraceReview, SpreadsEachSnapshotOneObjectALineAndFoldsBackToTheSameBytes) {
  const std::string trace = R"({"t":0.0,"frame":0,"ev":"scene","index":4,"name":"compress"})" "\n" +
                            Snapshot(1.5, 90, kPress + "," + kOdd) +
                            Snapshot(1.6, 96, "") +  // no objects: stays one line
                            R"({"t":2.0,"frame":120,"ev":"log","level":"info","text":"\"objects\":["})" "\n";
  const std::string spread = app::SpreadSnapshots(trace);
  EXPECT_EQ(spread, R"({"t":0.0,"frame":0,"ev":"scene","index":4,"name":"compress"})" "\n"
                    R"({"t":1.500000,"frame":90,"ev":"snapshot","objects":[)" "\n"
                    " " + kPress + "\n"
                    " " + kOdd + "\n"
                    "]}\n" +
                    Snapshot(1.6, 96, "") +
                    R"({"t":2.0,"frame":120,"ev":"log","level":"info","text":"\"objects\":["})" "\n");
  EXPECT_EQ(app::FoldSnapshots(spread), trace);
  EXPECT_EQ(app::FoldSnapshots(trace), trace) << "a trace already folded stays as it is";
}

std::string Scene(double t, int frame, int index, const std::string& name) {
  return R"({"t":)" + std::to_string(t) + R"(,"frame":)" + std::to_string(frame) + R"(,"ev":"scene","index":)" +
         std::to_string(index) + R"(,"name":")" + name + "\"}\n";
}
std::string Sound(double t, int frame, const std::string& object) {
  return R"({"t":)" + std::to_string(t) + R"(,"frame":)" + std::to_string(frame) + R"(,"ev":"sound","object":")" +
         object + R"(","state":"play"})" "\n";
}

TEST(TraceReview, NamesWhatMovedByScene) {
  // Two scenes; the second one's events at 1 s and 2 s from its start.
  auto run = [](double second_starts, double stamp_at, const std::string& press, bool extra_sound) {
    const int f = static_cast<int>(second_starts * 60);
    return Scene(0, 0, 4, "compress") + Sound(0.5, 30, "belt_s") + Snapshot(second_starts, f, press) +
           Scene(second_starts, f, 5, "melting") + Sound(second_starts + stamp_at, f + static_cast<int>(stamp_at * 60), "stamp_s") +
           (extra_sound ? Sound(second_starts + 1.5, f + 90, "pour_s") : "") +
           Sound(second_starts + 2, f + 120, "hiss_s");
  };
  const std::string before = run(10, 1, kPress, false);
  const std::string moved_press = R"({"name":"press","active":true,"local_position":[0.0,1.25,0.0]})";
  struct Case {
    const char* what;
    std::string after;
    int count;
    std::vector<std::string> says;  // each in the report
  };
  const Case cases[] = {
      {"the same run (in the stored form)", app::SpreadSnapshots(before), 0, {"same\n"}},
      {"the first scene lasts longer: the second keeps its own times", run(12, 1, kPress, false), 1,
       {"scene 4 compress, at 0.000 s", "~ the scene lasts 12.000 s (before: 10.000 s)"}},
      {"an event later in its scene", run(10, 1.25, kPress, false), 1,
       {"scene 5 melting, at 10.000 s", "+1.250 s  ~ sound {\"object\":\"stamp_s\",\"state\":\"play\"}  (before: +1.000 s)"}},
      {"an event more", run(10, 1, kPress, true), 1, {"+1.500 s  + sound {\"object\":\"pour_s\""}},
      {"an object moved", run(10, 1, moved_press, false), 1,
       {"~ snapshot: press local_position: [0.0,1.0,0.0] -> [0.0,1.25,0.0]"}},
      {"an object gone", run(10, 1, "", false), 1, {"- snapshot: object press"}},
      {"a scene gone", Scene(0, 0, 4, "compress") + Sound(0.5, 30, "belt_s") + Snapshot(10, 600, kPress), 1,
       {"- scene 5 melting at 10.000 s, lasting 2.000 s, 2 events"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const app::TraceDifferences d = app::DiffTraces(before, c.after);
    EXPECT_EQ(d.count, c.count) << d.report;
    for (const std::string& s : c.says) EXPECT_NE(d.report.find(s), std::string::npos) << "wants: " << s << "\n" << d.report;
  }
}

}  // namespace pw::trace_review_test
