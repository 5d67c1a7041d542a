// The HTTP server: one listening socket, a fixed pool of worker threads, the
// routes of routes.h. It keeps no state between requests, sets no cookie,
// reads and writes no file.
#pragma once

#include <memory>
#include <string>

namespace nbl::web {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8080;          // 0: any free port
  int threads = 8;          // worker threads: at most this many requests at once
  double timeLimit = 5.0;   // seconds: a longer table is cut off, a slower client dropped
};

// The limits every request meets.
inline constexpr std::size_t kMaxBodyBytes = 1 << 20;

class Server {
 public:
  explicit Server(const ServerOptions& options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds the address; the port bound (the one asked for, or a free one for
  // 0), or -1 when the address cannot be bound.
  int Bind();
  // Serves until Stop; false when serving failed.
  bool Run();
  // Safe from another thread.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Whether the host names a loopback address (127.0.0.0/8, localhost, ::1).
bool IsLoopbackAddress(const std::string& host);

}  // namespace nbl::web
