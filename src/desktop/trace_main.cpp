// pedalworks_trace: the event trace as a person reviews it (app/trace_review.h).
//   pedalworks_trace spread [FILE]        the trace with each snapshot one object a line
//   pedalworks_trace fold [FILE]          back to the trace as the game writes it
//   pedalworks_trace diff BEFORE AFTER    the differences event by event, or "same"
// FILE "-" or none: standard input. Exit code: 0 (diff: the same), 1 the traces differ, 2 a file
// that cannot be read or a wrong command line.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "app/trace_review.h"

namespace {

bool Read(const char* path, std::string& text) {
  if (!path || std::strcmp(path, "-") == 0) {
    text.assign(std::istreambuf_iterator<char>(std::cin), {});
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "pedalworks_trace: %s cannot be read\n", path);
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: pedalworks_trace spread|fold [FILE] | diff BEFORE AFTER\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if ((command == "spread" || command == "fold") && argc <= 3) {
    std::string text;
    if (!Read(argc == 3 ? argv[2] : nullptr, text)) return 2;
    const std::string out = command == "spread" ? pw::app::SpreadSnapshots(text) : pw::app::FoldSnapshots(text);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
  }
  if (command == "diff" && argc == 4) {
    std::string before, after;
    if (!Read(argv[2], before) || !Read(argv[3], after)) return 2;
    const pw::app::TraceDifferences d = pw::app::DiffTraces(before, after);
    std::fwrite(d.report.data(), 1, d.report.size(), stdout);
    return d.count == 0 ? 0 : 1;
  }
  return Usage();
}
