#include "guide/HttpFetch.h"

#include <QEventLoop>

HttpFetch::HttpFetch(Network::HttpSession &session, const QUrl &url, const HttpLimits &limits,
                     RedirectFilter allowRedirect, QObject *parent)
    : QObject(parent)
{
    m_transfer = session.get(url, limits, std::move(allowRedirect), [this](const HttpResult &result) {
        if (m_over)
            return;
        m_over = true;
        Q_EMIT done(result);
    });
}

HttpFetch::~HttpFetch()
{
    cancel();
}

void HttpFetch::cancel()
{
    m_over = true;
    m_transfer.reset();
}

HttpResult HttpFetch::get(const QUrl &url, const HttpLimits &limits)
{
    const std::unique_ptr<Network::HttpSession> session = Network::api().makeHttpSession();
    HttpFetch fetch(*session, url, limits);
    HttpResult result;
    QEventLoop loop;
    connect(&fetch, &HttpFetch::done, &loop, [&](const HttpResult &r) {
        result = r;
        loop.quit();
    });
    if (!fetch.m_over)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}
