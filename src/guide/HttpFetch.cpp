#include "guide/HttpFetch.h"

#include "platform/InputDrop.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

const QString kRedirectsEndNowhere = QStringLiteral("the redirects do not end at a page");

} // namespace

HttpFetch::HttpFetch(QNetworkAccessManager *manager, const QUrl &url, const HttpLimits &limits,
                     RedirectFilter allowRedirect, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
    , m_allowRedirect(std::move(allowRedirect))
    , m_limits(limits)
{
    m_result.url = url;
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("no complete reply within %1 ms").arg(m_limits.deadlineMs)); });
    m_deadline.start(limits.deadlineMs);
    ask(url);
}

void HttpFetch::ask(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(m_limits.idleMs);
    // Qt's own following hands a later hop's bytes to the same reply, where they mix with
    // the earlier ones' (doubled, empty or garbage bodies): each hop is a reply of its own.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_reply = m_manager->get(request);
    m_reply->setParent(this);
    // The transfer waits while this much lies unread, so no more than the cap piles up
    // however fast the server sends.
    m_reply->setReadBufferSize(qMin<qint64>(m_limits.maxBytes + 1, kReadBufferBytes));

    connect(m_reply, &QNetworkReply::readyRead, this, &HttpFetch::take);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (followRedirect() || !m_abandoned.isEmpty())
            return;
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_limits.maxBytes)
            fail(tooLarge());
    });
    connect(m_reply, &QNetworkReply::finished, this, &HttpFetch::finish);
}

QUrl HttpFetch::redirectTarget() const
{
    if (!m_allowRedirect || !m_reply)
        return {};
    switch (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()) {
    case 301: case 302: case 303: case 307: case 308:
        break;
    default:
        return {};
    }
    const QUrl target = m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    return target.isEmpty() ? QUrl() : m_reply->url().resolved(target);
}

bool HttpFetch::followRedirect()
{
    const QUrl next = redirectTarget();
    if (next.isEmpty() || !m_abandoned.isEmpty() || m_over)
        return false;
    if (++m_redirects > kMaxRedirects) {
        fail(kRedirectsEndNowhere);
        return false;
    }
    // Checked before it is asked for: a refused address never sees a request. The access
    // manager would also read a file: or qrc: address.
    const QString scheme = next.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || !m_allowRedirect(next)) {
        fail(QStringLiteral("redirect to %1 refused").arg(next.toString()));
        return false;
    }
    // The redirect's own body is never read.
    QNetworkReply *const hop = m_reply;
    hop->disconnect(this);
    hop->abort();
    hop->deleteLater();
    ask(next);
    return true;
}

HttpFetch::~HttpFetch()
{
    cancel();
}

void HttpFetch::cancel()
{
    m_over = true;
    m_deadline.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

QString HttpFetch::tooLarge() const
{
    return QStringLiteral("the reply is larger than %1 bytes").arg(m_limits.maxBytes);
}

void HttpFetch::take()
{
    if (!m_reply || !m_abandoned.isEmpty())
        return;
    if (!redirectTarget().isEmpty()) {
        // A redirect's body is no part of the page.
        m_reply->skip(m_reply->bytesAvailable());
        return;
    }
    // Counted as it arrives, and never more kept than one byte past the cap: that byte
    // tells a body that is too large.
    const qint64 room = m_limits.maxBytes + 1 - m_result.body.size();
    // Only what has come: a read of the whole room would take that much memory each time.
    m_result.body += m_reply->read(qMin(room, m_reply->bytesAvailable()));
    if (m_result.body.size() > m_limits.maxBytes)
        fail(tooLarge());
}

void HttpFetch::fail(const QString &why)
{
    if (!m_abandoned.isEmpty() || m_over)
        return;
    m_abandoned = why;
    if (m_reply)
        m_reply->abort();   // finished follows
}

void HttpFetch::finish()
{
    if (m_over)
        return;
    if (followRedirect())
        return;
    m_over = true;
    m_deadline.stop();
    take();
    if (m_result.body.size() > m_limits.maxBytes && m_abandoned.isEmpty())
        m_abandoned = tooLarge();
    m_result.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_result.url = m_reply->url();
    // A status outside 2xx is an answer, not a transfer error: ok() turns it down.
    const QNetworkReply::NetworkError error = m_reply->error();
    const bool httpError = m_result.status >= 300 && error >= QNetworkReply::ContentAccessDenied;
    if (!m_abandoned.isEmpty())
        m_result.error = m_abandoned;
    else if (m_redirects > 0 && error == QNetworkReply::NoError && m_result.status < 400
             && !(m_result.status >= 200 && m_result.status < 300))
        // Redirects that end at a reply that is neither a page nor another redirect.
        m_result.error = kRedirectsEndNowhere;
    else if (error == QNetworkReply::OperationCanceledError)
        // Only the transfer's idle limit aborts it without saying why.
        m_result.error = QStringLiteral("nothing arrived for %1 ms").arg(m_limits.idleMs);
    else if (error != QNetworkReply::NoError && !httpError)
        m_result.error = m_reply->errorString();
    else if (const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
             length.isValid() && length.toLongLong() != m_result.body.size())
        m_result.error = QStringLiteral("the reply ended after %1 of %2 bytes")
                             .arg(m_result.body.size())
                             .arg(length.toLongLong());
    if (!m_result.error.isEmpty())
        m_result.body.clear();
    m_reply->deleteLater();
    Q_EMIT done(m_result);
}

HttpResult HttpFetch::get(const QUrl &url, const HttpLimits &limits)
{
    QNetworkAccessManager manager;
    HttpFetch fetch(&manager, url, limits);
    HttpResult result;
    QEventLoop loop;
    connect(&fetch, &HttpFetch::done, &loop, [&](const HttpResult &r) {
        result = r;
        loop.quit();
    });
    if (!fetch.m_over) {
        const InputDrop busy;
        loop.exec();
    }
    return result;
}
