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
    , m_limits(limits)
{
    m_result.url = url;
    QNetworkRequest request(url);
    request.setTransferTimeout(limits.idleMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         allowRedirect ? QNetworkRequest::UserVerifiedRedirectPolicy
                                       : QNetworkRequest::ManualRedirectPolicy);
    m_reply = manager->get(request);
    m_reply->setParent(this);
    // The transfer waits while this much lies unread, so no more than the cap piles up
    // however fast the server sends.
    m_reply->setReadBufferSize(qMin<qint64>(limits.maxBytes + 1, kReadBufferBytes));

    connect(m_reply, &QNetworkReply::readyRead, this, &HttpFetch::take);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_limits.maxBytes)
            fail(tooLarge());
    });
    if (allowRedirect) {
        connect(m_reply, &QNetworkReply::redirected, this, [this, allowRedirect](const QUrl &target) {
            const QUrl next = m_reply->url().resolved(target);
            if (++m_redirects > kMaxRedirects)
                fail(kRedirectsEndNowhere);
            else if (allowRedirect(next))
                Q_EMIT m_reply->redirectAllowed();
            else
                fail(QStringLiteral("redirect to %1 refused").arg(next.toString()));
        });
    }
    connect(m_reply, &QNetworkReply::finished, this, &HttpFetch::finish);

    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("no complete reply within %1 ms").arg(m_limits.deadlineMs)); });
    m_deadline.start(limits.deadlineMs);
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
        // A redirect back to an address already asked ends the reply with no error and no page.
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
