#pragma once
// A file the run writes (the trace, the recording), named on the command line. What is written
// before the run has passed its start (its options, its paths, its first scene) waits in memory:
// a run refused at its start leaves every output as it found it, and removes a file it made.
//
//   OutputFile out(path);      // looks at the path only ("is a FIFO": Error())
//   out.Write(...);            // kept in memory
//   out.Open();                // once everything else has passed: makes or opens the file,
//                              // empties nothing yet
//   out.Begin();               // empties it and writes what waited; later writes go straight in
//                              // (false, with Error(), if it cannot be emptied)
//   out.Discard();             // instead of Begin: closes, and removes the file if Open made it

#include <cstdio>
#include <string>
#include <string_view>

namespace pw::app {

class OutputFile {
 public:
  explicit OutputFile(std::string path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Why the file cannot be written, in words for a one-line message; empty while it can.
  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }

  bool Open();
  bool Begin();
  void Discard();
  void Write(std::string_view text);
  void Flush();

 private:
  std::string path_, error_;
  std::string waiting_;  // written before Begin
  std::FILE* file_ = nullptr;
  bool begun_ = false;
  bool made_ = false;  // Open made the file: Discard removes it
};

}  // namespace pw::app
