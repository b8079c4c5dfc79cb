#pragma once

#include "guide/HttpFetch.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

// The HTML viewer of the guide and the update notice: a QTextBrowser that loads its pages
// itself. Every load, link and redirect is put to CancelLoad first (true refuses it; unset,
// everything is refused), and pictures come only from the shown page's host.
// A page is laid out only as PageBounds writes it: text blocks, headings, lists, tables, links,
// pictures, bold, italic, underline and line breaks, with no style, font, size or margin;
// elements at most 48 deep and tables at most 6 within each other, 4000 tags, 100000
// characters of text, a place to break in every 200 characters of a word, 100 items a list,
// tables at most 200 columns wide and 1000 cells a page, cells spanning at most 100 columns
// and rows, 32 pictures, PNG, JPEG or GIF only and none given as a data: address, each of at
// most 4 megapixels and 4096 pixels a side and 16 megapixels a page (PageBounds.h); the rest
// is left out and a line says so. The page is laid out when it arrives and once more when all
// its pictures have arrived, not once per picture.
class HTMLViewer : public QTextBrowser
{
    Q_OBJECT
public:
    explicit HTMLViewer(QWidget *parent = nullptr);
    ~HTMLViewer() override;

    std::function<bool(const QUrl &)> CancelLoad;

    // Starts loading a page; the page shown stays until the new one has arrived.
    void LoadURL(const QString &address);
    // The address of the page shown (empty before the first).
    QUrl pageUrl() const { return m_page; }

    // What the document gets for a picture not shown (past the bounds, not yet arrived, from
    // elsewhere): never nothing, or QTextDocument decodes the address itself (a data:
    // address, a local file) in any format, without bounds.
    static const QImage &notShown();

    HttpLimits pageLimits{30000, 60000, 4 * 1024 * 1024};
    HttpLimits pictureLimits{30000, 60000, 8 * 1024 * 1024};

Q_SIGNALS:
    void pageLoaded(const QUrl &address);
    void loadRefused(const QUrl &address);
    void loadFailed(const QUrl &address, const QString &why);
    void pictureLoaded(const QUrl &address);
    // The page was laid out again with the pictures that arrived.
    void picturesPlaced();

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    bool refused(const QUrl &address) const;
    void followLink(const QUrl &link);
    void pageArrived(const HttpResult &result, const QUrl &asked);
    void pictureArrived(const HttpResult &result, const QUrl &address);
    void fetchPicture(const QUrl &address);
    void placePictures();
    void showFailure(const QUrl &address, const QString &why);
    void cancelPictures();
    // Made at the first load.
    QNetworkAccessManager *network();

    QNetworkAccessManager *m_network = nullptr;
    QPointer<HttpFetch> m_loading;
    QUrl m_page;
    QString m_html;
    bool m_cut = false;               // the page was cut to the bounds
    QHash<QUrl, QImage> m_pictures;   // a null picture: fetched and unusable
    QSet<QUrl> m_fetching;
    int m_waiting = 0;                // pictures asked for and not yet arrived
    qint64 m_pagePixels = 0;          // the decoded pictures' pixels
    bool m_newPictures = false;       // arrived since the page was last laid out
    bool m_picturesLeftOut = false;   // pictures past the bounds
    QList<QPointer<HttpFetch>> m_pictureFetches;
};
