#include "http/http_server.hpp"

#include <array>
#include <atomic>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <condition_variable>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "app/log.hpp"
#include "hashing/sha256.hpp"
#include "http/forwarded_client.hpp"
#include "http/request_pipeline.hpp"

namespace morvantile::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = asio::ip::tcp;

class Session;

struct HttpServer::State {
  State(const Router& router, ServerOptions opts)
      : options(std::move(opts)),
        pipeline(router, options.web_root ? std::optional<StaticSite>(StaticSite(*options.web_root)) : std::nullopt),
        io(options.io_threads),
        acceptor(io),
        signals(io, SIGINT, SIGTERM),
        workers(static_cast<std::size_t>(options.worker_threads)) {}

  ServerOptions options;
  RequestPipeline pipeline;
  // Declared before the io context: handlers it still holds when destroyed
  // end sessions, which unregister here.
  std::atomic<bool> stopping{false};
  std::mutex mutex;
  std::condition_variable changed;
  std::map<Session*, std::weak_ptr<Session>> sessions;
  unsigned short port = 0;
  asio::io_context io;
  tcp::acceptor acceptor;
  asio::signal_set signals;
  asio::thread_pool workers;

  // Accepting pauses while the process is out of file descriptors.
  static constexpr std::chrono::milliseconds descriptor_back_off{100};
  static constexpr std::chrono::seconds descriptor_log_interval{10};
  asio::steady_timer accept_pause{io};
  std::chrono::steady_clock::time_point descriptors_logged_at{};
  long refused_for_descriptors = 0;

  void accept();
  void wait_for_descriptors(const beast::error_code& error);
  void begin_stop();
};

namespace {
// "Fri, 18 Dec 2026 09:43:11 GMT", made again at most once a second per thread.
const std::string& http_date() {
  thread_local std::time_t made_at = 0;
  thread_local std::string text;
  std::time_t now = std::time(nullptr);
  if (now != made_at) {
    std::tm tm{};
    gmtime_r(&now, &tm);
    char out[40];
    std::strftime(out, sizeof out, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    text = out;
    made_at = now;
  }
  return text;
}
}  // namespace

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, HttpServer::State& server)
      : stream_(std::move(socket)), timer_(stream_.get_executor()), server_(server) {
    beast::error_code error;
    auto endpoint = stream_.socket().remote_endpoint(error);
    if (!error) client_address_ = endpoint.address().to_string();
  }

  ~Session() {
    discard_spool_file();
    std::lock_guard lock(server_.mutex);
    server_.sessions.erase(this);
    server_.changed.notify_all();
  }

  void start() {
    {
      std::lock_guard lock(server_.mutex);
      server_.sessions.emplace(this, weak_from_this());
    }
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read_header(); });
  }

  // On the session's strand: an idle connection closes now; a busy one closes
  // after its answer.
  auto executor() { return stream_.get_executor(); }

  void close_if_idle() {
    beast::error_code error;
    bool arriving = stream_.socket().available(error) > 0;  // sent, not read yet
    if (waiting_for_request_ && !arriving && buffer_.size() == 0 && !(parser_ && parser_->got_some())) close();
  }

 private:
  void read_header() {
    discard_spool_file();
    if (server_.stopping) return close();
    parser_.emplace();
    parser_->header_limit(16 * 1024);
    // The route decides the body limit once the header is in.
    parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
    waiting_for_request_ = true;
    arm_timer();
    // A request's time runs from its first byte, not from when a keep-alive
    // connection began to wait for it.
    if (buffer_.size() > 0) return read_rest_of_header();
    stream_.socket().async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code error) {
      if (error) return self->on_header(error);
      self->read_rest_of_header();
    });
  }

  void read_rest_of_header() {
    started_ = std::chrono::steady_clock::now();
    bhttp::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->on_header(error); });
  }

  void arm_timer() {
    timed_out_ = false;
    timer_armed_at_ = std::chrono::steady_clock::now();
    timer_.expires_after(server_.options.request_timeout);
    timer_.async_wait([self = shared_from_this()](beast::error_code error) {
      if (error) return;
      self->timed_out_ = true;
      beast::error_code ignored;
      self->stream_.socket().cancel(ignored);
    });
  }

  const bhttp::request_header<>& request_head() const { return parser_->get().base(); }

  std::string trace_id() const {
    auto& header = request_head();
    auto it = header.find("traceparent");
    return RequestPipeline::trace_id_for(it == header.end() ? std::nullopt
                                                            : std::optional<std::string>(std::string(it->value())));
  }

  void on_header(beast::error_code error) {
    waiting_for_request_ = false;
    if (error) return on_read_error(error);
    auto& header = parser_->get();
    // A body framed by any coding but a final `chunked` cannot be told from
    // the next request: refused, and the connection closes (RFC 9112 6.3).
    if (header.find(bhttp::field::transfer_encoding) != header.end() && !parser_->chunked()) {
      timer_.cancel();
      return fail(Problem::bad_request("Transfer-Encoding must end with chunked."), 400);
    }
    std::string target(header.target());
    std::string path = target.substr(0, target.find('?'));
    const RouteOptions* route = server_.pipeline.route_options(std::string(header.method_string()), path);
    std::size_t limit = route ? route->body_limit : default_body_limit;
    const bool to_file = route && route->body_to_file;
    if (to_file && route->body_limit_for) {
      try {
        limit = route->body_limit_for(head_request());
      } catch (const Problem& problem) {
        timer_.cancel();
        return fail(problem, problem.status());
      }
    }
    auto length = parser_->content_length();
    if (length && *length > limit) {
      timer_.cancel();
      return fail(Problem::too_large(limit), 413);
    }
    if (to_file && (!length || parser_->chunked())) {
      timer_.cancel();
      return fail(Problem(411, "length_required", "Length required", "An upload must say its length (Content-Length)."), 411);
    }
    body_limit_ = limit;
    parser_->body_limit(limit);
    if (to_file && !open_spool_file()) {
      timer_.cancel();
      return fail(Problem::unavailable("The upload could not be stored right now. Try again later."), 503);
    }
    if (beast::iequals(header[bhttp::field::expect], "100-continue")) {
      auto continue_line = std::make_shared<std::string>("HTTP/1.1 100 Continue\r\n\r\n");
      asio::async_write(stream_, asio::buffer(*continue_line),
                        [self = shared_from_this(), continue_line](beast::error_code error, std::size_t) {
                          if (error) return self->close();
                          self->read_body();
                        });
      return;
    }
    read_body();
  }

  void read_body() {
    if (spool_fd_ >= 0) return read_body_to_file();
    bhttp::async_read(stream_, buffer_, *parser_,
                      [self = shared_from_this()](beast::error_code error, std::size_t) { self->on_body(error); });
  }

  // The request head alone, for a route that decides on it before the body.
  Request head_request() const {
    Request request = request_of(parser_->get().base());
    server_.pipeline.route_options(request.method, request.path, &request.path_params);
    return request;
  }

  // The request as handlers see it, from its head: target, headers, cookies
  // and the client's address. Throws Problem for a target it cannot read.
  Request request_of(const bhttp::request_header<>& head) const {
    Request request = Request::from_target(std::string(head.method_string()), std::string(head.target()));
    for (const auto& field : head) request.headers.emplace(std::string(field.name_string()), std::string(field.value()));
    request.parse_cookies();
    std::optional<std::string> forwarded_for;  // several fields read as one list, in order
    for (auto [at, end] = request.headers.equal_range("X-Forwarded-For"); at != end; ++at)
      forwarded_for = forwarded_for ? *forwarded_for + "," + at->second : at->second;
    request.client_address = forwarded_client_address(client_address_, forwarded_for, server_.options.trusted_proxies);
    return request;
  }

  // Opens a new file in the spool folder for the body.
  bool open_spool_file() {
    static std::atomic<unsigned long> counter{0};
    std::random_device random;
    spool_path_ = server_.options.spool_dir / ("upload-" + std::to_string(::getpid()) + "-" +
                                               std::to_string(counter++) + "-" + std::to_string(random()));
    spool_fd_ = ::open(spool_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (spool_fd_ < 0) {
      app::log_error("cannot open a spool file in " + server_.options.spool_dir.string() + ": " + std::strerror(errno));
      spool_path_.clear();
      return false;
    }
    spool_left_ = *parser_->content_length();
    spool_digest_ = std::make_unique<hashing::Sha256>();
    return true;
  }

  bool write_spool(const char* data, std::size_t size) {
    spool_digest_->update(std::string_view(data, size));
    while (size > 0) {
      auto written = ::write(spool_fd_, data, size);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      data += written;
      size -= static_cast<std::size_t>(written);
    }
    return true;
  }

  // The body goes from the socket to the spool file in large pieces (the
  // parser's own reads take 64 KiB at most). Bytes that came with the head
  // go first. The request timeout restarts while bytes keep coming, so a
  // long upload that keeps moving is not cut off.
  void read_body_to_file() {
    auto ahead = std::min<std::size_t>(buffer_.size(), spool_left_);
    if (ahead > 0) {
      auto data = buffer_.data();
      if (!write_spool(static_cast<const char*>(data.data()), ahead)) return spool_failed();
      buffer_.consume(ahead);
      spool_left_ -= ahead;
    }
    if (spool_left_ == 0) return on_file_body();
    if (!spool_chunk_) spool_chunk_ = std::make_unique<std::array<char, 1024 * 1024>>();
    auto wanted = std::min<std::size_t>(spool_chunk_->size(), spool_left_);
    stream_.socket().async_read_some(asio::buffer(spool_chunk_->data(), wanted),
                                     [self = shared_from_this()](beast::error_code error, std::size_t n) {
                                       if (error) return self->on_read_error(error);
                                       if (!self->write_spool(self->spool_chunk_->data(), n)) return self->spool_failed();
                                       self->spool_left_ -= n;
                                       if (self->spool_left_ == 0) return self->on_file_body();
                                       auto now = std::chrono::steady_clock::now();
                                       if (now - self->timer_armed_at_ > std::chrono::seconds(1)) self->arm_timer();
                                       self->read_body_to_file();
                                     });
  }

  void spool_failed() {
    timer_.cancel();
    app::log_error(std::string("cannot write a spool file: ") + std::strerror(errno));
    fail(Problem::unavailable("The upload could not be stored right now. Try again later."), 503);
  }

  void on_file_body() {
    timer_.cancel();
    ::close(spool_fd_);
    spool_fd_ = -1;
    auto& message = parser_->get();
    keep_alive_ = message.keep_alive();
    auto request = std::make_shared<Request>();
    try {
      *request = request_of(message.base());
    } catch (const Problem& problem) {
      return fail(problem, problem.status());
    }
    request->body_file = spool_path_;
    request->body_sha256 = spool_digest_->hex();
    spool_digest_.reset();
    handle(request);
  }

  // What the handler left in the spool folder was not kept.
  void discard_spool_file() {
    if (spool_fd_ >= 0) ::close(spool_fd_);
    spool_fd_ = -1;
    if (spool_path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(spool_path_, ignored);
    spool_path_.clear();
  }

  void on_read_error(beast::error_code error) {
    timer_.cancel();
    bool some = buffer_.size() > 0 || (parser_ && parser_->got_some());
    if (error == bhttp::error::end_of_stream || error == asio::error::eof || error == asio::error::connection_reset ||
        (!some && (timed_out_ || error == asio::error::operation_aborted)))
      return close();
    if (timed_out_)
      return fail(Problem(408, "timeout", "Request timeout", "The request took too long to arrive."), 408);
    if (error == bhttp::error::header_limit)
      return fail(Problem(431, "too_large", "Headers too large", "The request headers are too large."), 431);
    if (error == asio::error::operation_aborted) return close();
    fail(Problem::bad_request("The request could not be read as HTTP/1.1."), 400);
  }

  void on_body(beast::error_code error) {
    if (error == bhttp::error::body_limit) {
      timer_.cancel();
      return fail(Problem::too_large(body_limit_), 413);
    }
    if (error) return on_read_error(error);
    timer_.cancel();
    auto message = parser_->release();
    keep_alive_ = message.keep_alive();
    auto request = std::make_shared<Request>();
    try {
      *request = request_of(message.base());
    } catch (const Problem& problem) {
      return fail(problem, problem.status());
    }
    request->body = std::move(message.body());
    handle(request);
  }

  // On the connection's strand, on one of the io threads. Handlers may block
  // (on the store, say): the other io threads serve the other connections.
  // A streaming answer moves to the worker pool, since it may last long.
  void handle(const std::shared_ptr<Request>& request) {
    auto response = std::make_shared<Response>(server_.pipeline.handle(*request));
    if (response->stream) {
      asio::post(server_.workers, [self = shared_from_this(), request, response] {
        self->stream_answer(*request, *response);
        RequestPipeline::log_request(request->method, request->path, response->status,
                                     std::chrono::steady_clock::now() - self->started_, request->trace_id);
        asio::post(self->stream_.get_executor(), [self] { self->close(); });
      });
      return;
    }
    RequestPipeline::log_request(request->method, request->path, response->status,
                                 std::chrono::steady_clock::now() - started_, request->trace_id);
    write(std::move(*response), request->method == "HEAD");
  }

  static void copy_headers(const Response& response, bhttp::fields& fields) {
    for (const auto& [name, value] : response.headers) fields.insert(name, value);
  }

  void write(Response response, bool head) {
    auto message = std::make_shared<bhttp::response<bhttp::string_body>>();
    message->version(11);
    message->result(static_cast<unsigned>(response.status));
    copy_headers(response, *message);
    message->set(bhttp::field::date, http_date());
    bool keep = keep_alive_ && !server_.stopping;
    message->keep_alive(keep);
    bool no_body =
        response.status == 204 || response.status == 304 || (response.status >= 100 && response.status < 200);
    if (head) {
      message->content_length(response.body.size());
    } else if (!no_body) {
      message->body() = std::move(response.body);
      message->prepare_payload();
    }
    timer_.expires_after(server_.options.request_timeout);  // a client that never reads its answer
    timer_.async_wait([self = shared_from_this()](beast::error_code error) {
      if (!error) self->close();
    });
    auto on_written = [self = shared_from_this(), message, keep](beast::error_code error, std::size_t) {
      self->timer_.cancel();
      if (error) return self->close();
      if (!keep) return self->linger_then_close();
      self->read_header();
    };
    if (head) {
      auto serializer = std::make_shared<bhttp::response_serializer<bhttp::string_body>>(*message);
      bhttp::async_write_header(stream_, *serializer, [serializer, on_written](beast::error_code error, std::size_t n) {
        on_written(error, n);
      });
    } else {
      bhttp::async_write(stream_, *message, on_written);
    }
  }

  // Writes a chunked answer from the worker thread; nothing else uses the
  // socket meanwhile.
  class SocketChunkWriter : public ChunkWriter {
   public:
    SocketChunkWriter(tcp::socket& socket, const std::atomic<bool>& stopping) : socket_(socket), stopping_(stopping) {}
    bool write(std::string_view data) override {
      if (failed_ || stopping_) return false;
      if (data.empty()) return true;
      beast::error_code error;
      asio::write(socket_, bhttp::make_chunk(asio::buffer(data.data(), data.size())), error);
      failed_ = static_cast<bool>(error);
      return !failed_;
    }
    void finish() {
      if (failed_) return;
      beast::error_code error;
      asio::write(socket_, bhttp::make_chunk_last(), error);
    }

   private:
    tcp::socket& socket_;
    const std::atomic<bool>& stopping_;
    bool failed_ = false;
  };

  void stream_answer(const Request& request, Response& response) {
    bhttp::response<bhttp::empty_body> message;
    message.version(11);
    message.result(static_cast<unsigned>(response.status));
    copy_headers(response, message);
    message.set(bhttp::field::date, http_date());
    message.keep_alive(false);
    message.chunked(true);
    bhttp::response_serializer<bhttp::empty_body> serializer(message);
    beast::error_code error;
    auto& socket = stream_.socket();
    bhttp::write_header(socket, serializer, error);
    if (error || request.method == "HEAD") return;
    SocketChunkWriter writer(socket, server_.stopping);
    try {
      response.stream(writer);
    } catch (const std::exception& failure) {
      app::log_error("stream failed trace=" + request.trace_id + ": " + failure.what());
    }
    writer.finish();
  }

  void fail(const Problem& problem, int status) {
    std::string trace = trace_id();
    Response response = RequestPipeline::problem_response(problem, trace);
    std::string method(request_head().method_string());
    std::string target(request_head().target());
    RequestPipeline::log_request(method.empty() ? "-" : method, target.substr(0, target.find('?')), status,
                                 std::chrono::steady_clock::now() - started_, trace);
    keep_alive_ = false;
    write(std::move(response), false);
  }

  // Ends the sending side and drops what the client still sends for a
  // moment, so an answer that refused a request is not lost to a reset when
  // unread request bytes remain (a refused upload, say).
  void linger_then_close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    timer_.expires_after(std::chrono::seconds(2));
    timer_.async_wait([self = shared_from_this()](beast::error_code error) {
      if (!error) self->close();
    });
    drain(0);
  }

  void drain(std::size_t dropped) {
    auto scratch = std::make_shared<std::array<char, 16384>>();
    stream_.socket().async_read_some(
        asio::buffer(*scratch), [self = shared_from_this(), scratch, dropped](beast::error_code error, std::size_t n) {
          if (error || dropped + n > 4 * default_body_limit) return self->close();
          self->drain(dropped + n);
        });
  }

  void close() {
    timer_.cancel();
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.socket().close(ignored);
  }

  beast::tcp_stream stream_;
  asio::steady_timer timer_;
  HttpServer::State& server_;
  beast::flat_buffer buffer_;
  std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
  // body_to_file routes: the spool file, the body bytes still to come, the read buffer.
  std::filesystem::path spool_path_;
  int spool_fd_ = -1;
  std::uint64_t spool_left_ = 0;
  std::unique_ptr<std::array<char, 1024 * 1024>> spool_chunk_;
  std::unique_ptr<hashing::Sha256> spool_digest_;  // of the bytes written so far
  std::chrono::steady_clock::time_point timer_armed_at_;
  std::string client_address_;
  std::chrono::steady_clock::time_point started_;
  std::size_t body_limit_ = default_body_limit;
  bool keep_alive_ = false;
  bool waiting_for_request_ = false;
  bool timed_out_ = false;
};

void HttpServer::State::accept() {
  acceptor.async_accept(asio::make_strand(io), [this](beast::error_code error, tcp::socket socket) {
    if (error) {
      if (stopping || error == asio::error::operation_aborted) return;
      // Out of file descriptors: the waiting connection stays queued, so
      // accepting again at once fails again at once. Wait for open
      // connections to end, and say so once per interval, not per attempt.
      if (error == asio::error::no_descriptors || error == boost::system::errc::too_many_files_open_in_system) {
        return wait_for_descriptors(error);
      }
      app::log_warn("accept failed: " + error.message());
    } else {
      socket.set_option(tcp::no_delay(true));
      std::make_shared<Session>(std::move(socket), *this)->start();
    }
    if (!stopping) accept();
  });
}

void HttpServer::State::wait_for_descriptors(const beast::error_code& error) {
  const auto now = std::chrono::steady_clock::now();
  ++refused_for_descriptors;
  if (now - descriptors_logged_at >= descriptor_log_interval) {
    app::log_warn("accept failed: " + error.message() + " (" + std::to_string(refused_for_descriptors) +
                  " times since the last report); waiting for connections to close");
    descriptors_logged_at = now;
    refused_for_descriptors = 0;
  }
  accept_pause.expires_after(descriptor_back_off);
  accept_pause.async_wait([this](beast::error_code waited) {
    if (!waited && !stopping) accept();
  });
}

void HttpServer::State::begin_stop() {
  if (stopping.exchange(true)) return;
  asio::post(io, [this] {
    beast::error_code ignored;
    acceptor.close(ignored);
    accept_pause.cancel();
    signals.cancel(ignored);
    // Taken out under the lock but let go outside it: the last reference to
    // a session ends it, and its destructor takes the lock.
    std::vector<std::shared_ptr<Session>> open;
    {
      std::lock_guard lock(mutex);
      for (auto& [raw, weak] : sessions)
        if (auto session = weak.lock()) open.push_back(std::move(session));
      changed.notify_all();
    }
    for (auto& session : open) asio::post(session->executor(), [session] { session->close_if_idle(); });
  });
}

HttpServer::HttpServer(const Router& router, ServerOptions options)
    : state_(std::make_unique<State>(router, std::move(options))) {
  std::error_code error;
  const auto& spool = state_->options.spool_dir;
  std::filesystem::create_directories(spool, error);
  for (const auto& entry : std::filesystem::directory_iterator(spool, error))
    if (entry.path().filename().string().rfind("upload-", 0) == 0) std::filesystem::remove(entry.path(), error);
}

HttpServer::~HttpServer() {
  stop();
  state_->workers.join();
}

void HttpServer::listen() {
  auto& s = *state_;
  beast::error_code error;
  auto address = asio::ip::make_address(s.options.host, error);
  if (error) throw std::runtime_error("cannot listen on " + s.options.host + ": not an IP address");
  tcp::endpoint endpoint(address, s.options.port);
  s.acceptor.open(endpoint.protocol(), error);
  if (!error) s.acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) s.acceptor.bind(endpoint, error);
  if (!error) s.acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    std::string where = s.options.host + ":" + std::to_string(s.options.port);
    if (error == asio::error::address_in_use)
      throw std::runtime_error("cannot listen on " + where + ": the port is in use (another server running?)");
    throw std::runtime_error("cannot listen on " + where + ": " + error.message());
  }
  s.port = s.acceptor.local_endpoint().port();
}

unsigned short HttpServer::port() const { return state_->port; }

void HttpServer::run() {
  auto& s = *state_;
  s.signals.async_wait([this](beast::error_code error, int) {
    if (!error) {
      app::log_info("stopping: finishing requests in progress");
      state_->begin_stop();
    }
  });
  s.accept();
  // Handlers run on the workers while no socket operation is pending; the
  // io threads must keep running for their answers until the end.
  auto keep_running = asio::make_work_guard(s.io);
  std::vector<std::thread> threads;
  for (int i = 0; i < s.options.io_threads; ++i) threads.emplace_back([&s] { s.io.run(); });
  {
    // Wait for a stop, then for the connections to finish (within the grace time).
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&] { return s.stopping.load(); });
    s.changed.wait_for(lock, s.options.shutdown_grace, [&] { return s.sessions.empty(); });
  }
  s.io.stop();
  for (auto& thread : threads) thread.join();
  s.workers.join();
}

void HttpServer::stop() { state_->begin_stop(); }

}  // namespace morvantile::http
