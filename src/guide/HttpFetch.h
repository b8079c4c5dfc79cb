#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Bounds of one HTTP GET: a reply that sends nothing for idleMs, that is not over within
// deadlineMs, or whose body grows past maxBytes is abandoned.
struct HttpLimits {
    int idleMs = 30000;
    int deadlineMs = 60000;
    qint64 maxBytes = 1024 * 1024;
};

// What one GET gave. Only ok() replies carry a body to use: a 2xx status and the whole body.
struct HttpResult {
    int status = 0;              // 0: no HTTP reply at all
    QByteArray body;
    QUrl url;                    // where the body came from (after redirects)
    QString error;               // empty when the transfer ended normally
    bool ok() const { return error.isEmpty() && status >= 200 && status < 300; }
};

// One GET through QNetworkAccessManager, bounded by HttpLimits. Redirects are followed only
// where the redirect filter lets them (none without a filter), each as a GET of its own asked
// once the filter has passed its address, and at most kMaxRedirects of them; the deadline
// spans them all. Emits done once.
class HttpFetch : public QObject
{
    Q_OBJECT
public:
    using RedirectFilter = std::function<bool(const QUrl &)>;

    HttpFetch(QNetworkAccessManager *manager, const QUrl &url, const HttpLimits &limits,
              RedirectFilter allowRedirect = {}, QObject *parent = nullptr);
    ~HttpFetch() override;

    // Stops the transfer; done is not emitted.
    void cancel();

    // A synchronous GET: runs the event loop, the user's input dropped, until the reply is over.
    static HttpResult get(const QUrl &url, const HttpLimits &limits);

Q_SIGNALS:
    void done(const HttpResult &result);

private:
    // The most a reply holds unread before its transfer waits.
    static constexpr qint64 kReadBufferBytes = 256 * 1024;
    // The redirects one GET follows at most.
    static constexpr int kMaxRedirects = 20;

    void ask(const QUrl &url);
    // Where the reply sends on to, when it is a redirect this fetch follows; empty otherwise.
    QUrl redirectTarget() const;
    // Asks for the next address when the reply is a redirect to follow; false otherwise, and
    // when the redirect fails the fetch.
    bool followRedirect();
    QString tooLarge() const;
    void take();
    void fail(const QString &why);
    void finish();

    QNetworkAccessManager *m_manager;
    RedirectFilter m_allowRedirect;
    QPointer<QNetworkReply> m_reply;
    HttpLimits m_limits;
    HttpResult m_result;
    QTimer m_deadline;
    QString m_abandoned;
    bool m_over = false;
    int m_redirects = 0;
};
