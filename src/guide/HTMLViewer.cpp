#include "guide/HTMLViewer.h"

#include "guide/PageBounds.h"
#include "widgets/WindowLayout.h"

#include <QMimeData>
#include <QNetworkAccessManager>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

// A copy of the selection: its text, and its HTML, which names the pictures without holding
// them. Each is written only when a program asks for it.
class SelectionCopy : public QMimeData
{
public:
    explicit SelectionCopy(const QTextDocumentFragment &selection)
        : m_selection(selection)
    {
    }

    QStringList formats() const override
    {
        if (m_selection.isEmpty())
            return {};
        return {QStringLiteral("text/plain"), QStringLiteral("text/html")};
    }

protected:
    QVariant retrieveData(const QString &format, QMetaType) const override
    {
        if (m_selection.isEmpty())
            return {};
        if (format == QLatin1String("text/plain"))
            return m_selection.toPlainText();
        if (format == QLatin1String("text/html"))
            return m_selection.toHtml();
        return {};
    }

private:
    QTextDocumentFragment m_selection;
};

} // namespace

HTMLViewer::HTMLViewer(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HTMLViewer::followLink);
    m_pictureWait.setSingleShot(true);
    // Pictures in by the end of the wait are shown: a coarse timer can end it a tenth early.
    m_pictureWait.setTimerType(Qt::PreciseTimer);
    connect(&m_pictureWait, &QTimer::timeout, this, &HTMLViewer::picturesLate);
}

HTMLViewer::~HTMLViewer()
{
    // Transfers end before the access manager they run in.
    delete m_loading;
    giveUpComing();
    delete m_trial;
}

QNetworkAccessManager *HTMLViewer::network()
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return m_network;
}

LayoutTrial *HTMLViewer::trial()
{
    if (!m_trial) {
        m_trial = new LayoutTrial(trialBudget, this);
        connect(m_trial, &LayoutTrial::pictureDecoded, this, &HTMLViewer::pictureDecoded);
        connect(m_trial, &LayoutTrial::passed, this, &HTMLViewer::trialPassed);
        connect(m_trial, &LayoutTrial::refused, this, &HTMLViewer::trialRefused);
    }
    return m_trial;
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
    giveUpComing();
    // Started now, the trial program gets ready while the page is fetched.
    trial()->prepare();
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

PageLayout HTMLViewer::layoutNow() const
{
    const QTextDocument *shown = document();
    return {contentsRect().size(), shown->defaultFont(), shown->defaultStyleSheet(), shown->documentMargin(),
            int(shown->defaultTextOption().wrapMode())};
}

void HTMLViewer::pageArrived(const HttpResult &result, const QUrl &asked)
{
    if (!result.ok()) {
        const QString why = result.error.isEmpty() ? QStringLiteral("HTTP status %1").arg(result.status) : result.error;
        Q_EMIT loadFailed(asked, why);
        if (m_page.isEmpty())
            showFailure(asked, QStringLiteral("The page could not be loaded."), why);
        return;
    }
    giveUpComing();
    const PageBounds::Page page = PageBounds::bound(QString::fromUtf8(result.body));
    m_coming.url = result.url;
    m_coming.html = page.html;
    m_coming.cut = page.cut;
    // The trial sets the page while its pictures are fetched.
    trial()->begin(layoutNow(), m_coming.url, m_coming.html);
    QList<QUrl> order;
    for (const QString &source : page.pictures) {
        const QUrl address = m_coming.url.resolved(QUrl(source));
        if (m_coming.uses[address]++ == 0)
            order.append(address);
    }
    for (const QUrl &address : std::as_const(order))
        fetchPicture(address);
    if (m_coming.waiting == 0)
        finishComing();
    else
        m_pictureWait.start(pictureWaitMs);
}

void HTMLViewer::finishComing()
{
    if (m_coming.complete)
        return;
    m_coming.complete = true;
    m_pictureWait.stop();
    trial()->finish(comingNote());
}

void HTMLViewer::picturesLate()
{
    for (const QPointer<HttpFetch> &fetch : std::as_const(m_coming.fetches)) {
        if (fetch) {
            fetch->cancel();
            fetch->deleteLater();
        }
    }
    m_coming.fetches.clear();
    if (m_coming.waiting > 0)
        m_coming.picturesLeftOut = true;
    m_coming.waiting = 0;
    finishComing();
}

QString HTMLViewer::comingNote() const
{
    return m_coming.picturesLeftOut && !m_coming.cut ? PageBounds::cutNoteHtml() : QString();
}

void HTMLViewer::fetchPicture(const QUrl &address)
{
    const QUrl &page = m_coming.url;
    if (address.scheme() != page.scheme() || address.host().compare(page.host(), Qt::CaseInsensitive) != 0
        || address.port() != page.port())
        return;
    if (m_coming.fetches.size() >= PageBounds::kMaxPictures) {
        m_coming.picturesLeftOut = true;
        return;
    }
    ++m_coming.waiting;
    // A picture's redirect must stay on the page's host too.
    auto *fetch = new HttpFetch(
        network(), address, pictureLimits,
        [page](const QUrl &next) {
            return next.scheme() == page.scheme() && next.port() == page.port()
                   && next.host().compare(page.host(), Qt::CaseInsensitive) == 0;
        },
        this);
    m_coming.fetches.append(fetch);
    connect(fetch, &HttpFetch::done, this, [this, address, fetch](const HttpResult &result) {
        fetch->deleteLater();
        pictureArrived(result, address);
    });
}

void HTMLViewer::pictureArrived(const HttpResult &result, const QUrl &address)
{
    --m_coming.waiting;
    // Passed on unread: the trial program reads and decodes it.
    if (result.ok())
        trial()->addPicture(address, result.body, m_coming.uses.value(address, 1), PageBounds::pictureBounds());
    if (m_coming.waiting == 0)
        finishComing();
}

void HTMLViewer::pictureDecoded(const QUrl &address, const QImage &picture)
{
    // The trial program decoded it within the bounds; the page's pixels are counted again
    // here, once per use, so that the window never holds more than a page may.
    const qint64 pixels = qint64(picture.width()) * picture.height();
    const int uses = m_coming.uses.value(address, 1);
    if (picture.isNull() || !PageBounds::pictureFits(picture.size(), m_coming.pixels + (uses - 1) * pixels)) {
        m_coming.picturesLeftOut = true;
        return;
    }
    m_coming.pixels += uses * pixels;
    m_coming.pictures.insert(address, QPixmap::fromImage(picture));
}

void HTMLViewer::trialPassed()
{
    // The trial set, laid out and painted the page within the budget, so doing it here takes
    // as little; a page it refused never reaches the window. The new document keeps the shown
    // one's defaults, as setHtml would, and takes the note as the trial's did.
    QTextDocument *shown = document();
    auto *page = new QTextDocument(this);
    page->setDefaultFont(shown->defaultFont());
    page->setDefaultStyleSheet(shown->defaultStyleSheet());
    page->setDocumentMargin(shown->documentMargin());
    page->setHtml(m_coming.html);
    if (const QString note = comingNote(); !note.isEmpty()) {
        QTextCursor end(page);
        end.movePosition(QTextCursor::End);
        end.insertHtml(note);
    }
    m_page = m_coming.url;
    m_pictures = std::move(m_coming.pictures);
    m_coming = Coming();
    // The browser deletes the first document, its own, when given another; the pages' are the
    // viewer's.
    const bool viewers = shown->parent() == this;
    setDocument(page);
    if (viewers)
        delete shown;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it)
        Q_EMIT pictureLoaded(it.key());
    Q_EMIT pageLoaded(m_page);
}

void HTMLViewer::trialRefused(const QString &why)
{
    const QUrl address = m_coming.url;
    giveUpComing();
    m_page = address;
    m_pictures.clear();
    showFailure(address, QStringLiteral("This page could not be shown: %1.").arg(why), QString());
    Q_EMIT loadFailed(address, why);
}

void HTMLViewer::showFailure(const QUrl &address, const QString &headline, const QString &why)
{
    // At the size of the window's controls, not the smaller size pages are set in.
    QString lines = address.toDisplayString().toHtmlEscaped();
    if (!why.isEmpty())
        lines += QStringLiteral("<br>") + why.toHtmlEscaped();
    setHtml(QStringLiteral("<div style=\"font-size:%1px\"><p>%2</p><p>%3</p></div>")
                .arg(QString::number(WindowLayout::kStandardSize), headline.toHtmlEscaped(), lines));
}

QVariant HTMLViewer::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return QVariant();
    const auto found = m_pictures.constFind(m_page.resolved(name));
    return found != m_pictures.constEnd() ? QVariant(*found) : QVariant(notShown());
}

QMimeData *HTMLViewer::createMimeDataFromSelection() const
{
    return new SelectionCopy(textCursor().selection());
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

void HTMLViewer::giveUpComing()
{
    m_pictureWait.stop();
    for (const QPointer<HttpFetch> &fetch : std::as_const(m_coming.fetches)) {
        if (fetch) {
            fetch->cancel();
            fetch->deleteLater();
        }
    }
    m_coming = Coming();
    if (m_trial)
        m_trial->abandon();
}
