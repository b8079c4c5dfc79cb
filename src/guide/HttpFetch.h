#pragma once

#include "platform/Network.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

// One GET through a network session, bounded by HttpLimits. Redirects are followed only
// where the redirect filter lets them (none without a filter). Emits done once.
class HttpFetch : public QObject
{
    Q_OBJECT
public:
    using RedirectFilter = std::function<bool(const QUrl &)>;

    HttpFetch(Network::HttpSession &session, const QUrl &url, const HttpLimits &limits,
              RedirectFilter allowRedirect = {}, QObject *parent = nullptr);
    ~HttpFetch() override;

    // Stops the transfer; done is not emitted.
    void cancel();

    // A synchronous GET: runs the event loop (without user input) until the reply is over.
    static HttpResult get(const QUrl &url, const HttpLimits &limits);

Q_SIGNALS:
    void done(const HttpResult &result);

private:
    std::unique_ptr<Network::HttpTransfer> m_transfer;
    bool m_over = false;
};
