#include "guide/HTMLViewer.h"

#include "guide/PageBounds.h"
#include "widgets/WindowLayout.h"

#include <QNetworkAccessManager>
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
    // Transfers end before the access manager they run in.
    delete m_loading;
    cancelPictures();
}

QNetworkAccessManager *HTMLViewer::network()
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return m_network;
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
            showFailure(asked, why);
        return;
    }
    cancelPictures();
    m_fetching.clear();
    m_pictures.clear();
    m_waiting = 0;
    m_pagePixels = 0;
    m_newPictures = false;
    m_picturesLeftOut = false;
    m_page = result.url;
    const PageBounds::Page page = PageBounds::bound(QString::fromUtf8(result.body));
    m_html = page.html;
    m_cut = page.cut;
    setHtml(m_html);
    // The page's pictures are all asked for now, so they are placed in one more layout.
    for (const QString &source : page.pictures)
        fetchPicture(m_page.resolved(QUrl(source)));
    Q_EMIT pageLoaded(m_page);
}

void HTMLViewer::showFailure(const QUrl &address, const QString &why)
{
    // At the size of the window's controls, not the smaller size pages are set in.
    setHtml(QStringLiteral("<div style=\"font-size:%1px\"><p>The page could not be loaded.</p><p>%2<br>%3</p></div>")
                .arg(QString::number(WindowLayout::kStandardSize), address.toDisplayString().toHtmlEscaped(),
                     why.toHtmlEscaped()));
}

QVariant HTMLViewer::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return QVariant();
    const QUrl address = m_page.resolved(name);
    if (const auto found = m_pictures.constFind(address); found != m_pictures.constEnd())
        return found->isNull() ? notShown() : *found;
    fetchPicture(address);
    return notShown();
}

const QImage &HTMLViewer::notShown()
{
    static const QImage placeholder = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }();
    return placeholder;
}

void HTMLViewer::fetchPicture(const QUrl &address)
{
    if (address.scheme() != m_page.scheme() || address.host().compare(m_page.host(), Qt::CaseInsensitive) != 0
        || address.port() != m_page.port() || m_fetching.contains(address))
        return;
    if (m_fetching.size() >= PageBounds::kMaxPictures) {
        m_picturesLeftOut = true;
        return;
    }
    m_fetching.insert(address);
    ++m_waiting;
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

void HTMLViewer::pictureArrived(const HttpResult &result, const QUrl &address)
{
    --m_waiting;
    QImage picture;
    if (result.ok()) {
        picture = PageBounds::decodePicture(result.body, m_pagePixels);
        if (picture.isNull())
            m_picturesLeftOut = true;
    }
    m_pictures.insert(address, picture);
    if (!picture.isNull()) {
        m_newPictures = true;
        Q_EMIT pictureLoaded(address);
    }
    if (m_waiting == 0)
        placePictures();
}

void HTMLViewer::placePictures()
{
    if (!m_newPictures && !(m_picturesLeftOut && !m_cut))
        return;
    m_newPictures = false;
    if (m_picturesLeftOut && !m_cut) {
        m_cut = true;
        m_html += PageBounds::cutNoteHtml();
    }
    // The pictures now come from the cache.
    const int scroll = verticalScrollBar()->value();
    setHtml(m_html);
    verticalScrollBar()->setValue(scroll);
    Q_EMIT picturesPlaced();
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
    m_waiting = 0;
}
