#include "guide/HTMLViewer.h"

#include <QScrollBar>
#include <QTextDocument>

HTMLViewer::HTMLViewer(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HTMLViewer::followLink);
}

HTMLViewer::~HTMLViewer()
{
    // Transfers end before the session they run in.
    delete m_loading;
    cancelPictures();
}

Network::HttpSession &HTMLViewer::network()
{
    if (!m_network)
        m_network = Network::api().makeHttpSession();
    return *m_network;
}

bool HTMLViewer::refused(const QUrl &address) const
{
    return !CancelLoad || CancelLoad(address);
}

void HTMLViewer::LoadURL(const QString &address)
{
    const QUrl url(address);
    if (refused(url)) {
        Q_EMIT loadRefused(url);
        return;
    }
    if (m_loading) {
        m_loading->cancel();
        m_loading->deleteLater();
    }
    m_loading = new HttpFetch(network(), url, pageLimits, [this](const QUrl &next) { return !refused(next); }, this);
    connect(m_loading, &HttpFetch::done, this, [this, url, fetch = m_loading.data()](const HttpResult &result) {
        fetch->deleteLater();
        pageArrived(result, url);
    });
}

void HTMLViewer::followLink(const QUrl &link)
{
    const QUrl target = m_page.resolved(link);
    // A jump within the page shown loads nothing.
    if (target.hasFragment() && target.adjusted(QUrl::RemoveFragment) == m_page.adjusted(QUrl::RemoveFragment)) {
        scrollToAnchor(target.fragment());
        return;
    }
    LoadURL(target.toString());
}

void HTMLViewer::pageArrived(const HttpResult &result, const QUrl &asked)
{
    if (!result.ok()) {
        const QString why = result.error.isEmpty() ? QStringLiteral("HTTP status %1").arg(result.status) : result.error;
        Q_EMIT loadFailed(asked, why);
        if (m_page.isEmpty())
            setHtml(QStringLiteral("<p>The page could not be loaded.</p>"));
        return;
    }
    cancelPictures();
    m_fetching.clear();
    m_pictures.clear();
    m_page = result.url;
    m_html = QString::fromUtf8(result.body);
    setHtml(m_html);
    Q_EMIT pageLoaded(m_page);
}

QVariant HTMLViewer::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return QVariant();
    const QUrl address = m_page.resolved(name);
    if (address.scheme() != m_page.scheme() || address.host().compare(m_page.host(), Qt::CaseInsensitive) != 0
        || address.port() != m_page.port())
        return QVariant();
    if (const auto found = m_pictures.constFind(address); found != m_pictures.constEnd())
        return found->isNull() ? QVariant() : QVariant(*found);
    if (!m_fetching.contains(address)) {
        m_fetching.insert(address);
        // A picture's redirect must stay on the page's host too.
        const QUrl page = m_page;
        auto *fetch = new HttpFetch(
            network(), address, pictureLimits,
            [page](const QUrl &next) {
                return next.scheme() == page.scheme() && next.port() == page.port()
                       && next.host().compare(page.host(), Qt::CaseInsensitive) == 0;
            },
            this);
        m_pictureFetches.append(fetch);
        connect(fetch, &HttpFetch::done, this, [this, address, fetch](const HttpResult &result) {
            fetch->deleteLater();
            pictureArrived(result, address);
        });
    }
    return QVariant();
}

void HTMLViewer::pictureArrived(const HttpResult &result, const QUrl &address)
{
    QImage picture;
    if (result.ok())
        picture.loadFromData(result.body);
    m_pictures.insert(address, picture);
    if (picture.isNull())
        return;
    // Lay the page out again: the picture now comes from the cache.
    const int scroll = verticalScrollBar()->value();
    setHtml(m_html);
    verticalScrollBar()->setValue(scroll);
    Q_EMIT pictureLoaded(address);
}

void HTMLViewer::cancelPictures()
{
    for (const QPointer<HttpFetch> &fetch : std::as_const(m_pictureFetches)) {
        if (fetch) {
            fetch->cancel();
            fetch->deleteLater();
        }
    }
    m_pictureFetches.clear();
}
