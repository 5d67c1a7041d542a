// The file named by --output, written so that the user's file is never
// lost: the table goes to a new file beside it, which replaces it only once
// the table is complete. A path that is not a regular file (a terminal,
// /dev/null, a pipe) is written directly. A signal that ends the program
// while the new file exists (SIGINT, SIGTERM, SIGHUP...) removes it first;
// an existing file the user may not write is refused.
// One object at a time per process: the signals' handlers know one new file.
#pragma once

#include <cstdio>
#include <string>

namespace nbl {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // discards an uncommitted table

  // Opens the stream for `path`; false with `error` set (the reason) when
  // it cannot.
  bool Open(const std::string& path, std::string& error);
  std::FILE* Stream() const { return stream_; }

  // Closes the stream and puts the table in place of the file; false with
  // `error` set when that fails (the file is then left as it was).
  bool Commit(std::string& error);
  // Closes the stream and removes the new file; the file is left as it was.
  void Discard();

 private:
  void RemoveTemporary();

  std::FILE* stream_ = nullptr;
  std::string target_;     // the file the table replaces
  std::string temporary_;  // the new file beside it; empty when written directly
};

}  // namespace nbl
