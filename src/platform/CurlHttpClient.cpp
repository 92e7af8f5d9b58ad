#include "platform/CurlHttpClient.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <string_view>
#include <utility>

#include <curl/curl.h>

#include "platform/CallbackGuard.h"

namespace kv {

namespace {

CURLM* multiOf(void* handle) { return static_cast<CURLM*>(handle); }

long milliseconds(double seconds) { return seconds > 0 ? static_cast<long>(std::llround(seconds * 1000)) : 0; }

bool hasHeader(const HeaderList& headers, std::string_view name)
{
    return std::any_of(headers.begin(), headers.end(), [name](const auto& header) {
        return std::equal(header.first.begin(), header.first.end(), name.begin(), name.end(),
                          [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    });
}

std::string headerLine(const std::string& name, const std::string& value)
{
    // libcurl drops "Name:" with nothing after it; "Name;" sends the header with an empty value.
    return value.empty() ? name + ";" : name + ": " + value;
}

std::string trimmedLine(std::string_view text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// The reason phrase of "HTTP/1.1 500 Internal Server Error"; empty when the line has none (HTTP/2).
std::string reasonPhrase(std::string_view statusLine)
{
    auto afterVersion = statusLine.find(' ');
    if (afterVersion == std::string_view::npos) return {};
    auto afterCode = statusLine.find(' ', afterVersion + 1);
    if (afterCode == std::string_view::npos) return {};
    return trimmedLine(statusLine.substr(afterCode + 1));
}

// libcurl's text for the code always comes first or inside, so callers can match on it; the error
// buffer adds the detail (address, port, elapsed time).
std::string transportError(CURLcode code, const char* errorBuffer)
{
    std::string text = curl_easy_strerror(code);
    std::string detail = trimmedLine(errorBuffer);
    if (detail.empty() || detail == text) return text;
    if (detail.find(text) != std::string::npos) return detail;
    return text + ": " + detail;
}

// Names a transfer in the log without its query, which may carry a session token.
std::string logName(const HttpRequest& request)
{
    return "HTTP " + request.method + " " + request.url.substr(0, request.url.find_first_of("?#"));
}

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

class CurlHttpClient::Transfer : public Task, public std::enable_shared_from_this<Transfer> {
public:
    enum class State { Running, Ready, Done, Cancelled };

    Transfer(CurlHttpClient& owner, HttpRequest request, HttpCallback callback)
        : m_owner(&owner), m_request(std::move(request)), m_callback(std::move(callback))
    {
    }
    ~Transfer() override { releaseHandle(nullptr); }

    void cancel() override
    {
        if (finished()) return;
        m_state = State::Cancelled;
        // The callback's captures die here, even while a caller still holds this task.
        auto dropped = std::move(m_callback);
        if (m_owner) m_owner->detach(*this);
    }

    bool finished() const override { return m_state == State::Done || m_state == State::Cancelled; }

    State state() const { return m_state; }

    // Sets the transfer up and hands it to the multi handle; false (with the response filled in)
    // when it cannot even start.
    bool start(CURLM* multi)
    {
        if (m_request.method != "GET" && m_request.method != "POST") {
            return failToStart("Unsupported method " + m_request.method);
        }
        if (multi) m_easy = curl_easy_init();
        if (!m_easy) return failToStart("Could not create a transfer");
        configure();
        if (curl_multi_add_handle(multi, m_easy) != CURLM_OK) {
            releaseHandle(nullptr);
            return failToStart("Could not start the transfer");
        }
        return true;
    }

    // The transfer ended with `code`; keeps what came back and lets go of libcurl's handles.
    void end(CURLM* multi, CURLcode code)
    {
        if (code == CURLE_OK) {
            m_response.transportOk = true;
            curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &m_response.status);
        } else {
            failWith(m_bodyTooLarge ? "Reply larger than " + std::to_string(m_request.maxBodyBytes) + " bytes"
                                    : transportError(code, m_errorBuffer));
        }
        releaseHandle(multi);
        m_state = State::Ready;
    }

    // Runs the callback once; the caller has already taken this transfer off the client's lists.
    void deliver()
    {
        m_state = State::Done;
        auto callback = std::move(m_callback);
        const auto response = std::move(m_response);
        if (callback) runGuarded(logName(m_request), [&] { callback(response); });
    }

    // The client is going away: no callback, no handles, no way back to it.
    void abandon(CURLM* multi)
    {
        releaseHandle(multi);
        m_owner = nullptr;
        m_state = State::Cancelled;
        m_callback = nullptr;
    }

    void releaseHandle(CURLM* multi)
    {
        if (m_easy) {
            if (multi) curl_multi_remove_handle(multi, m_easy);
            curl_easy_cleanup(m_easy);
            m_easy = nullptr;
        }
        if (m_headers) {
            curl_slist_free_all(m_headers);
            m_headers = nullptr;
        }
    }

private:
    void configure()
    {
        std::fill(std::begin(m_errorBuffer), std::end(m_errorBuffer), '\0');
        curl_easy_setopt(m_easy, CURLOPT_URL, m_request.url.c_str());
        curl_easy_setopt(m_easy, CURLOPT_PRIVATE, this);
        curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_errorBuffer);
        curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
        // Unless the request asks for a few, redirects are not followed: a 3xx reply is handed
        // back as it came.
        curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, m_request.maxRedirects > 0 ? 1L : 0L);
        curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, m_request.maxRedirects);
        curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(m_easy, CURLOPT_TIMEOUT_MS, milliseconds(m_request.timeoutSeconds));
        curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(m_request.connectTimeoutSeconds));
        curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);

        for (const auto& [name, value] : m_request.headers) addHeader(headerLine(name, value));
        if (m_request.method == "POST") {
            if (!hasHeader(m_request.headers, "Content-Type")) {
                addHeader("Content-Type: " + m_request.contentType);
            }
            // Without this libcurl holds large bodies back for a "100 Continue" first.
            addHeader("Expect:");
            curl_easy_setopt(m_easy, CURLOPT_POST, 1L);
            curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_request.body.size()));
            curl_easy_setopt(m_easy, CURLOPT_POSTFIELDS, m_request.body.data());
        }
        curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headers);
    }

    void addHeader(const std::string& line) { m_headers = curl_slist_append(m_headers, line.c_str()); }

    void failWith(std::string error)
    {
        m_response = HttpResponse{};
        m_response.error = std::move(error);
    }

    bool failToStart(std::string error)
    {
        failWith(std::move(error));
        m_state = State::Ready;
        return false;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self)
    {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        auto& body = transfer.m_response.body;
        if (body.size() + bytes > transfer.m_request.maxBodyBytes) {
            transfer.m_bodyTooLarge = true;
            return 0;  // anything but `bytes` ends the transfer
        }
        body.append(data, bytes);
        return bytes;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* self)
    {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        std::string_view line(data, bytes);
        // Interim replies ("100 Continue") come first; the last status line is the reply's.
        if (line.starts_with("HTTP/")) transfer.m_response.reason = reasonPhrase(line);
        return bytes;
    }

    CurlHttpClient* m_owner;
    HttpRequest m_request;
    HttpCallback m_callback;
    HttpResponse m_response;
    State m_state = State::Running;
    CURL* m_easy = nullptr;
    curl_slist* m_headers = nullptr;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
    bool m_bodyTooLarge = false;
};

CurlHttpClient::CurlHttpClient()
{
    initCurlOnce();
    m_multi = curl_multi_init();
    // Like a browser: a few connections per host, the rest of the transfers queue for them. A burst
    // of calls then cannot take every worker of a small server, which keeps idle connections open.
    curl_multi_setopt(multiOf(m_multi), CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
}

CurlHttpClient::~CurlHttpClient()
{
    auto transfers = std::exchange(m_transfers, {});
    m_ready.clear();
    for (const auto& transfer : transfers) transfer->abandon(multiOf(m_multi));
    curl_multi_cleanup(multiOf(m_multi));
}

std::shared_ptr<Task> CurlHttpClient::send(HttpRequest request, HttpCallback callback)
{
    auto transfer = std::make_shared<Transfer>(*this, std::move(request), std::move(callback));
    m_transfers.push_back(transfer);
    // Even a transfer that cannot start calls back from poll, never from here.
    if (!transfer->start(multiOf(m_multi))) m_ready.push_back(transfer);
    return transfer;
}

void CurlHttpClient::poll()
{
    if (m_polling) return;
    m_polling = true;
    if (m_multi) {
        int running = 0;
        curl_multi_perform(multiOf(m_multi), &running);
        collectFinished();
    }
    deliverReady();
    m_polling = false;
}

std::size_t CurlHttpClient::active() const { return m_transfers.size(); }

void CurlHttpClient::collectFinished()
{
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multiOf(m_multi), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message does not outlive the handle's removal: copy what we need first.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
        if (!transfer) continue;
        transfer->end(multiOf(m_multi), code);
        m_ready.push_back(transfer->shared_from_this());
    }
}

void CurlHttpClient::deliverReady()
{
    // Transfers that end or fail to start during a callback wait for the next poll.
    auto batch = std::exchange(m_ready, {});
    for (const auto& transfer : batch) {
        // An earlier callback in this batch may have cancelled it.
        if (transfer->state() != Transfer::State::Ready) continue;
        forget(*transfer);
        transfer->deliver();
    }
}

void CurlHttpClient::detach(Transfer& transfer)
{
    // Keeps the transfer alive until this returns, even when the lists held the last reference.
    auto keep = transfer.shared_from_this();
    transfer.releaseHandle(multiOf(m_multi));
    forget(transfer);
    std::erase(m_ready, keep);
}

void CurlHttpClient::forget(const Transfer& transfer)
{
    std::erase_if(m_transfers, [&](const std::shared_ptr<Transfer>& entry) { return entry.get() == &transfer; });
}

}  // namespace kv
