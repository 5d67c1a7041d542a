#include "batch/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace nbl {

namespace {

std::string Reason() { return std::strerror(errno); }

// The permissions of a new file: the existing file's, else the usual
// 0666 less the user's mask.
mode_t NewFileMode(const struct stat* existing) {
  if (existing != nullptr) return existing->st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Open(const std::string& path, std::string& error) {
  struct stat status {};
  const bool exists = stat(path.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode)) {
    stream_ = std::fopen(path.c_str(), "wb");
    if (stream_ == nullptr) error = Reason();
    return stream_ != nullptr;
  }
  // A symbolic link keeps pointing at its file: the new file goes beside
  // the file itself.
  target_ = path;
  if (exists) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr) target_ = resolved;
  }
  const std::size_t slash = target_.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  temporary_ = directory + "." + name + ".XXXXXX";
  const int fd = mkstemp(temporary_.data());
  if (fd < 0) {
    error = Reason();
    temporary_.clear();
    return false;
  }
  if (fchmod(fd, NewFileMode(exists ? &status : nullptr)) != 0 ||
      (stream_ = fdopen(fd, "wb")) == nullptr) {
    error = Reason();
    close(fd);
    unlink(temporary_.c_str());
    temporary_.clear();
    return false;
  }
  return true;
}

bool OutputFile::Commit(std::string& error) {
  if (stream_ == nullptr) return true;
  const bool flushed = std::fflush(stream_) == 0;
  if (!flushed) error = Reason();
  const bool closed = std::fclose(stream_) == 0;
  if (flushed && !closed) error = Reason();
  stream_ = nullptr;
  if (temporary_.empty()) return flushed && closed;
  if (flushed && closed && std::rename(temporary_.c_str(), target_.c_str()) == 0) {
    temporary_.clear();
    return true;
  }
  if (flushed && closed) error = Reason();
  unlink(temporary_.c_str());
  temporary_.clear();
  return false;
}

void OutputFile::Discard() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace nbl
