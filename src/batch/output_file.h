// The file named by --output, written so that the user's file is never
// lost: the table goes to a new file beside it, which replaces it only once
// the table is complete. A path that is not a regular file (a terminal,
// /dev/null, a pipe) is written directly.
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
  std::FILE* stream_ = nullptr;
  std::string target_;     // the file the table replaces
  std::string temporary_;  // the new file beside it; empty when written directly
};

}  // namespace nbl
