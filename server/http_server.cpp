// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "http_server.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace tallowick::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Serves HTTP connections for the pool API, the metrics text and the site's files. The accept loop
// makes a Session for each connection it takes on, and the session repeats Read, OnRead, Handle,
// Send and OnWrite until an error, a closing answer or a stop ends it. A session's handlers run on
// its own strand, so its flags need no lock; API work that cannot be answered at once goes to the
// worker pool and returns to that strand for Send. Sessions share one Shared object, whose session
// map and stopping flag are guarded by a mutex.
constexpr std::string_view JsonType = "application/json; charset=utf-8";

// Strips spaces and tabs from both ends: " ab\t" has first = 1 and last = 2, so two characters are
// kept. Text of blanks alone gives an empty string.
std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// An answer as the session writes it.
struct Answer {
    unsigned status = 200;
    std::string body;
    // A view, so the text it points at must live until Send has copied it into the response.
    std::string_view type = JsonType;
    std::vector<std::pair<std::string, std::string>> headers;
    // Closes the connection after it: the rest of the request is unread.
    bool close = false;
};

Answer Refusal(unsigned status, std::string_view text, bool close = false) {
    return {status, ErrorBody(text), JsonType, {}, close};
}

} // namespace

class Session;

class PoolServer::Shared : public std::enable_shared_from_this<PoolServer::Shared> {
public:
    // The acceptor is opened, bound and listening once this returns, before any Accept; a failure
    // in these steps throws. The address reuse option has to be set before bind to count for it.
    Shared(asio::io_context& context, const tcp::endpoint& listen, PoolService& api,
           const SiteFiles* files, ServerLimits given, std::size_t threads)
        : io(context)
        , acceptor(asio::make_strand(context))
        , retry(acceptor.get_executor())
        , service(api)
        , site(files)
        , limits(std::move(given))
        , workers(threads)
        , writeLimit(limits.writes)
        , poolLimit(limits.poolsMade) {
        acceptor.open(listen.protocol());
        acceptor.set_option(asio::socket_base::reuse_address(true));
        acceptor.bind(listen);
        acceptor.listen(asio::socket_base::max_listen_connections);
    }

    void Accept();
    void Stop();

    // The client a request is from: the peer, or the address a trusted
    // proxy put last in X-Forwarded-For before itself.
    std::string ClientOf(const asio::ip::address& peer, std::string_view forwardedFor) const {
        if (!IsProxy(peer) || forwardedFor.empty()) {
            return peer.to_string();
        }
        std::string_view rest = forwardedFor;
        // Walks the list from its right end, the entry added by the nearest hop. With "A, P" and P
        // a known proxy, the first pass takes P and leaves "A", and the second returns A. An entry
        // that is no address, or a list of proxies alone, falls back to the peer.
        while (!rest.empty()) {
            const std::size_t comma = rest.rfind(',');
            const std::string entry =
                Trimmed(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
            beast::error_code error;
            const asio::ip::address address = asio::ip::make_address(entry, error);
            if (error) {
                break;
            }
            if (!IsProxy(address)) {
                return address.to_string();
            }
        }
        return peer.to_string();
    }

    bool IsProxy(const asio::ip::address& address) const {
        for (const asio::ip::address& proxy : limits.proxies) {
            if (proxy == address) {
                return true;
            }
        }
        return false;
    }

    // Members are initialised in this order: retry takes its executor from acceptor, and both rate
    // limits read limits, so those must stay declared first.
    asio::io_context& io;
    tcp::acceptor acceptor;
    asio::steady_timer retry;
    PoolService& service;
    const SiteFiles* site;
    ServerLimits limits;
    asio::thread_pool workers;
    RateLimit writeLimit;
    RateLimit poolLimit;
    Metrics metrics;

    std::mutex sessionsMutex;
    // Weak pointers, so the map keeps no session alive; pending handlers do, and the destructor
    // removes the entry.
    std::unordered_map<Session*, std::weak_ptr<Session>> sessions;
    bool stopping = false;
};

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, std::shared_ptr<PoolServer::Shared> shared)
        : stream_(std::move(socket))
        , shared_(std::move(shared)) {
        beast::error_code error;
        // The error overload does not throw when the client has already gone; peer_ is then the
        // unspecified address.
        peer_ = stream_.socket().remote_endpoint(error).address();
        shared_->metrics.ConnectionOpened();
    }
    ~Session() {
        shared_->metrics.ConnectionClosed();
        // The lock is a local, released before the member shared_ is destroyed; that matters
        // because shared_ may be the last hold on the mutex's owner. Code that already holds
        // sessionsMutex must not drop a session's last reference, or it deadlocks here.
        std::lock_guard lock(shared_->sessionsMutex);
        shared_->sessions.erase(this);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Kept apart from the constructor because shared_from_this works only once a shared_ptr owns
    // the session.
    void Run() {
        asio::dispatch(stream_.get_executor(),
                       beast::bind_front_handler(&Session::Read, shared_from_this()));
    }

    // From the server's stop: a session waiting for a request goes; one
    // answering finishes, then goes.
    void Stop() {
        asio::dispatch(stream_.get_executor(), [self = shared_from_this()] {
            self->stopping_ = true;
            if (self->reading_) {
                // Cancelling makes the pending read finish with an error, and OnRead then closes.
                // A request that has only partly arrived is dropped too, since reading_ is still
                // true for it.
                self->stream_.cancel();
            }
        });
    }

private:
    void Read() {
        // Catches a stop that came while an answer was being written, after Send had already
        // settled close_.
        if (stopping_) {
            Close();
            return;
        }
        // A parser handles one message, so each request gets a new one. buffer_ is kept, as it may
        // already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(shared_->limits.mostHeaderBytes));
        parser_->body_limit(shared_->limits.mostBodyBytes);
        stream_.expires_after(shared_->limits.readDeadline);
        reading_ = true;
        http::async_read(stream_, buffer_, *parser_,
                         beast::bind_front_handler(&Session::OnRead, shared_from_this()));
    }

    void OnRead(beast::error_code error, std::size_t) {
        reading_ = false;
        // Timing starts when the read ends, so the measured duration leaves out idle waiting and
        // the upload.
        started_ = Clock::now();
        if (error == http::error::body_limit) {
            // Said from the header alone: the body is never read.
            Send(Refusal(413,
                         "Тело запроса больше " + std::to_string(shared_->limits.mostBodyBytes) +
                             " байт.",
                         true));
            return;
        }
        if (error == http::error::header_limit) {
            Send(Refusal(431,
                         "Заголовки запроса больше " +
                             std::to_string(shared_->limits.mostHeaderBytes) + " байт.",
                         true));
            return;
        }
        // bad_target serves only to name the HTTP error category, so any other parse error also
        // gets 400. The two exceptions mean that the client closed the connection, between
        // requests or within one, and fall through to Close.
        if (error &&
            error.category() == http::make_error_code(http::error::bad_target).category() &&
            error != http::error::end_of_stream && error != http::error::partial_message) {
            Send(Refusal(400, "Запрос не читается как HTTP.", true));
            return;
        }
        if (error) {
            // The client went, was too slow, or the server stops.
            Close();
            return;
        }
        request_ = parser_->release();
        Handle();
    }

    void Handle() {
        const std::string_view target = request_.target();
        const http::verb method = request_.method();
        // Noted for Send, which leaves out the body of an answer to HEAD but still states its
        // length.
        head_ = method == http::verb::head;
        if (target == "/metrics") {
            if (method != http::verb::get && method != http::verb::head) {
                Answer refused = Refusal(405, "Этот адрес не принимает такой запрос.");
                refused.headers.emplace_back("Allow", "GET, HEAD");
                Send(std::move(refused));
                return;
            }
            Send({200,
                  shared_->metrics.Text(shared_->service.StorageFailures()),
                  "text/plain; version=0.0.4; charset=utf-8",
                  {},
                  false});
            return;
        }
        if (!IsApiTarget(target)) {
            ServeSite(target, method);
            return;
        }
        const RequestKind kind = KindOf(request_.method_string(), target);
        // The limit is charged before the service is asked, so a refused change never reaches it.
        // Creating a pool draws on poolLimit alone, not on writeLimit as well.
        if (kind != RequestKind::Read) {
            const std::string client = shared_->ClientOf(peer_, request_["X-Forwarded-For"]);
            RateLimit& limit =
                kind == RequestKind::CreatePool ? shared_->poolLimit : shared_->writeLimit;
            if (const std::optional<long> wait = limit.Take(client)) {
                Answer refused =
                    Refusal(429, kind == RequestKind::CreatePool
                                     ? "Слишком много новых пулов с этого адреса; подождите."
                                     : "Слишком много изменений с этого адреса; подождите.");
                refused.headers.emplace_back("Retry-After", std::to_string(*wait));
                Send(std::move(refused));
                return;
            }
        }
        // A pool's answer made already is given at once.
        if (std::optional<ApiResponse> ready = shared_->service.AnswerAtOnce(Asked())) {
            Send({ready->status, std::move(ready->body), JsonType, std::move(ready->headers),
                  false});
            return;
        }
        // The store's work off the I/O threads; the answer back on this
        // session's strand. The guard keeps the server running meanwhile.
        asio::post(shared_->workers, [self = shared_from_this(),
                                      guard = asio::make_work_guard(shared_->io.get_executor())] {
            ApiResponse response = self->shared_->service.Answer(self->Asked());
            // The lambda is mutable so that the body and headers can be moved out of the captured
            // response instead of copied.
            asio::post(self->stream_.get_executor(),
                       [self, response = std::move(response)]() mutable {
                           self->Send({response.status, std::move(response.body), JsonType,
                                       std::move(response.headers), false});
                       });
        });
    }

    // The request as the API reads it; its texts are the request's own.
    ApiRequest Asked() const {
        return {request_.method_string(), request_.target(), request_[http::field::authorization],
                request_[http::field::if_none_match], request_.body()};
    }

    void ServeSite(std::string_view target, http::verb method) {
        if (method != http::verb::get && method != http::verb::head) {
            Answer refused = Refusal(405, "Страница принимает только GET и HEAD.");
            refused.headers.emplace_back("Allow", "GET, HEAD");
            Send(std::move(refused));
            return;
        }
        const SiteFile* file = shared_->site ? shared_->site->Find(target) : nullptr;
        if (!file) {
            Send(Refusal(404,
                         shared_->site ? "Такого файла нет." : "Этот сервер не отдаёт страницу."));
            return;
        }
        Answer answer{200, {}, file->type, file->headers, false};
        answer.headers.emplace_back("ETag", file->etag);
        const std::string_view ifNoneMatch = request_[http::field::if_none_match];
        // A substring search, so the tag also matches within a comma-separated list or after a W/
        // prefix. The 304 still carries the ETag and the file's headers, with an empty body.
        if (ifNoneMatch.find(file->etag) != std::string_view::npos) {
            answer.status = 304;
        } else {
            answer.body = file->content;
        }
        Send(std::move(answer));
    }

    void Send(Answer answer) {
        response_ = {};
        // For a refusal made in OnRead, request_ is still the empty default, which gives version
        // 1.1. The version is set before keep_alive below, which picks the Connection header by
        // it.
        response_.version(request_.version() == 10 ? 10 : 11);
        response_.result(answer.status);
        response_.set(http::field::content_type, answer.type);
        if (answer.type == JsonType) {
            response_.set("X-Content-Type-Options", "nosniff");
            response_.set(http::field::cache_control, "no-store");
        }
        // set replaces a field of the same name, so an answer's own headers win over the defaults
        // above, and of two with one name the last stays.
        for (auto& [name, value] : answer.headers) {
            response_.set(name, value);
        }
        const bool bodyless = answer.status == 204 || answer.status == 304;
        if (!bodyless) {
            // Taken before the body is moved away, and also for HEAD, so that HEAD reports the
            // length GET would.
            response_.content_length(answer.body.size());
        }
        if (!head_ && !bodyless) {
            response_.body() = std::move(answer.body);
        }
        close_ = answer.close || stopping_ || !request_.keep_alive();
        response_.keep_alive(!close_);
        stream_.expires_after(shared_->limits.writeDeadline);
        // The write refers to response_ until it completes, so the response is a member and the
        // bound shared pointer keeps the session alive.
        http::async_write(stream_, response_,
                          beast::bind_front_handler(&Session::OnWrite, shared_from_this()));
    }

    void OnWrite(beast::error_code error, std::size_t) {
        shared_->metrics.CountRequest(response_.result_int(), Clock::now() - started_);
        // Reset along with request_ below: if the next request fails to parse, its refusal must
        // not lose its body or take over this request's version.
        head_ = false;
        if (error || close_) {
            Close();
            return;
        }
        request_ = {};
        Read();
    }

    // Starts no new operation, so once the remaining handlers let go the session is destroyed and
    // leaves the map.
    void Close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    std::shared_ptr<PoolServer::Shared> shared_;
    asio::ip::address peer_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::request<http::string_body> request_;
    http::response<http::string_body> response_;
    Clock::time_point started_;
    bool reading_ = false;
    bool stopping_ = false;
    bool close_ = false;
    bool head_ = false;
};

void PoolServer::Shared::Accept() {
    acceptor.async_accept(asio::make_strand(io), [self = shared_from_this()](
                                                     beast::error_code error, tcp::socket socket) {
        // Ends the accept loop: no new accept is started once the acceptor is closed.
        if (error == asio::error::operation_aborted || !self->acceptor.is_open()) {
            return;
        }
        if (error) {
            // Out of descriptors, say: try again in a moment, not at once.
            self->retry.expires_after(std::chrono::milliseconds(100));
            // The wait's error is ignored on purpose: when Stop cancels the timer, Accept runs on
            // the closed acceptor, fails, and ends at the check above.
            self->retry.async_wait([self](beast::error_code) { self->Accept(); });
            return;
        }
        // Open sessions are counted before this one is made: with a cap of 2 and 2 open, the third
        // socket is closed without an HTTP answer.
        if (static_cast<std::size_t>(self->metrics.OpenConnections()) >=
            self->limits.mostConnections) {
            self->metrics.ConnectionRefused();
            beast::error_code ignored;
            socket.close(ignored);
        } else {
            auto session = std::make_shared<Session>(std::move(socket), self);
            // Adding the session and reading stopping under one lock leaves no gap: either Stop
            // finds the session in the map, or this code sees the flag and stops it.
            bool stopsNow = false;
            {
                std::lock_guard lock(self->sessionsMutex);
                self->sessions.emplace(session.get(), session);
                stopsNow = self->stopping;
            }
            session->Run();
            if (stopsNow) {
                session->Stop();
            }
        }
        self->Accept();
    });
}

void PoolServer::Shared::Stop() {
    // The acceptor and timer are used by handlers on this strand, so they are closed there and not
    // on the caller's thread.
    asio::dispatch(acceptor.get_executor(), [self = shared_from_this()] {
        beast::error_code ignored;
        self->acceptor.close(ignored);
        self->retry.cancel();
    });
    // Declared outside the locked block so that these references are dropped after the unlock; the
    // last one runs ~Session, which takes the same mutex.
    std::vector<std::shared_ptr<Session>> open;
    {
        std::lock_guard lock(sessionsMutex);
        stopping = true;
        for (auto& [address, session] : sessions) {
            if (auto live = session.lock()) {
                open.push_back(std::move(live));
            }
        }
    }
    for (const auto& session : open) {
        session->Stop();
    }
}

// Shared has to be owned by a shared_ptr, as Accept and Stop call shared_from_this. The port is
// bound here, so Endpoint works before Start.
PoolServer::PoolServer(asio::io_context& io, const tcp::endpoint& listen, PoolService& service,
                       const SiteFiles* site, ServerLimits limits, std::size_t workers)
    : shared_(std::make_shared<Shared>(io, listen, service, site, std::move(limits), workers)) {}

// Drops this object's hold without stopping anything; a pending accept and the open sessions keep
// Shared alive.
PoolServer::~PoolServer() = default;

tcp::endpoint PoolServer::Endpoint() const {
    // Throws once Stop has closed the acceptor, so ask before stopping.
    return shared_->acceptor.local_endpoint();
}

// Call it once, since each call would begin another accept loop. Connections are handled only
// while the io_context runs.
void PoolServer::Start() {
    shared_->Accept();
}

void PoolServer::Stop() {
    shared_->Stop();
}

// Call it after the io_context's run has returned: workers post their answers there, and those are
// sent only while it runs.
void PoolServer::Join() {
    shared_->workers.join();
}

} // namespace tallowick::server
