#include "web/server.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>

#include "web/request_checks.h"
#include "web/routes.h"

namespace nbl::web {

struct Server::Impl {
  ServerOptions options;
  httplib::Server http;
};

namespace {

void Handle(const ServerOptions& options, const httplib::Request& req, httplib::Response& res) {
  const auto start = std::chrono::steady_clock::now();
  const auto limit = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(options.timeLimit));
  Response out;
  const std::string host = req.get_header_value("Host");
  const std::string origin = req.get_header_value("Origin");
  const std::string fetchSite = req.get_header_value("Sec-Fetch-Site");
  const std::string contentType = req.get_header_value("Content-Type");
  if (auto refused = RefusedRequest({req.method, host, origin, fetchSite, contentType},
                                    IsLoopbackAddress(options.host))) {
    out = std::move(*refused);
  } else {
    try {
      out = Route({req.method, req.path, req.body, start + limit});
    } catch (const std::exception& e) {
      out = {500, kJsonType, ErrorBody(std::string("internal error: ") + e.what()), {}};
    }
  }
  res.status = out.status;
  for (const auto& [name, value] : out.headers) res.set_header(name, value);
  if (req.method != "HEAD") res.set_content(out.body, out.contentType.c_str());
}

}  // namespace

Server::Server(const ServerOptions& options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  httplib::Server& http = impl_->http;
  const int threads = options.threads > 0 ? options.threads : 1;
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  http.set_payload_max_length(kMaxBodyBytes);
  // The port is this server's alone: no SO_REUSEPORT, so that a second
  // server on the same port fails to bind instead of sharing it.
  http.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Answers go out at once, not held back to be merged with a next write.
  http.set_tcp_nodelay(true);
  const auto seconds = static_cast<time_t>(options.timeLimit < 1 ? 1 : options.timeLimit);
  http.set_read_timeout(seconds, 0);
  http.set_write_timeout(seconds, 0);
  http.set_keep_alive_timeout(2);
  http.set_keep_alive_max_count(100);
  const ServerOptions* opts = &impl_->options;
  const auto handler = [opts](const httplib::Request& req, httplib::Response& res) {
    Handle(*opts, req, res);
  };
  http.Get(".*", handler);
  http.Post(".*", handler);
  http.Put(".*", handler);
  http.Patch(".*", handler);
  http.Delete(".*", handler);
  http.Options(".*", handler);
  // What the transport refuses by itself (a body over the limit, a request it
  // cannot read) gets a JSON reason too.
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) {
      const char* reason = res.status == 413   ? "the request body is too large: at most 1 MB, as application/json"
                           : res.status == 400 ? "the request cannot be read"
                                               : "the request is refused";
      res.set_content(ErrorBody(reason), kJsonType);
    }
  });
  // Every answer, routed or not, carries the security headers.
  httplib::Headers headers;
  for (const auto& [name, value] : SecurityHeaders()) headers.emplace(name, value);
  http.set_default_headers(headers);
}

Server::~Server() = default;

int Server::Bind() {
  const ServerOptions& o = impl_->options;
  if (o.port == 0) return impl_->http.bind_to_any_port(o.host);
  return impl_->http.bind_to_port(o.host, o.port) ? o.port : -1;
}

bool Server::Run() { return impl_->http.listen_after_bind(); }

void Server::Stop() { impl_->http.stop(); }

bool IsLoopbackAddress(const std::string& host) {
  return host == "localhost" || host == "::1" || LoopbackHost(host);
}

}  // namespace nbl::web
