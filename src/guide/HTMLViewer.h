#pragma once

#include "guide/HttpFetch.h"
#include "guide/LayoutTrial.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>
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
// most 4 megapixels and 4096 pixels a side and 16 megapixels a page, a picture counted once
// for each time the page uses it (PageBounds.h); the rest is left out and a line says so.
// Even so, a page is shown only once LayoutTrial has set, laid out and painted it with its
// pictures within its budget, 3 s from its text (or from the trial program being ready, if
// that comes later) whatever its pictures do; past it, the viewer says that the page could
// not be shown. The page is then shown once, with the pictures that arrived within 2 s of
// its text: the viewer sets, lays out and paints it only once the trial has painted it, so a
// page refused costs the window nothing. It never reads a picture's bytes: the trial program
// decodes each and sends its pixels, which the viewer only takes.
// A copy holds the selection's text and its HTML, which names the pictures.
class HTMLViewer : public QTextBrowser
{
    Q_OBJECT
public:
    explicit HTMLViewer(QWidget *parent = nullptr);
    ~HTMLViewer() override;

    std::function<bool(const QUrl &)> CancelLoad;

    // Starts loading a page; the page shown stays until the new one has arrived and passed
    // its trial. A page still loading is given up.
    void LoadURL(const QString &address);
    // The address of the page shown (empty before the first).
    QUrl pageUrl() const { return m_page; }

    // What the document gets for a picture not shown (past the bounds, not yet arrived, from
    // elsewhere): never nothing, or QTextDocument decodes the address itself (a data:
    // address, a local file) in any format, without bounds.
    static const QImage &notShown();

    HttpLimits pageLimits{30000, 60000, 4 * 1024 * 1024};
    HttpLimits pictureLimits{30000, 60000, 8 * 1024 * 1024};
    // How long a page waits for its pictures once its text is in: those not there by then are
    // left out, and the page is laid out without them, within the trial's time (TrialBudget).
    int pictureWaitMs = 2000;
    // What a page's trial may cost; read when the first page is tried.
    TrialBudget trialBudget;

Q_SIGNALS:
    // The page was set, with its pictures.
    void pageLoaded(const QUrl &address);
    void loadRefused(const QUrl &address);
    void loadFailed(const QUrl &address, const QString &why);
    // A picture of the page set is shown.
    void pictureLoaded(const QUrl &address);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
    // Without Qt's OpenDocument copy, which embeds the pictures when the clipboard is asked.
    QMimeData *createMimeDataFromSelection() const override;

private:
    // A page arrived and not yet shown: its pictures are fetched and it is on trial.
    struct Coming {
        QUrl url;
        QString html;
        bool cut = false;
        QHash<QUrl, int> uses;                  // how often the page shows each picture
        QHash<QUrl, QPixmap> pictures;          // decoded, once the trial has
        QList<QPointer<HttpFetch>> fetches;
        int waiting = 0;                        // pictures asked for and not yet arrived
        bool complete = false;                  // the trial has the whole page
        qint64 pixels = 0;                      // the decoded pictures' pixels, per use
        bool picturesLeftOut = false;           // pictures past the bounds
    };

    bool refused(const QUrl &address) const;
    void followLink(const QUrl &link);
    void pageArrived(const HttpResult &result, const QUrl &asked);
    void fetchPicture(const QUrl &address);
    void pictureArrived(const HttpResult &result, const QUrl &address);
    // The note put at the end of the coming page for the pictures left out, if any.
    QString comingNote() const;
    void pictureDecoded(const QUrl &address, const QImage &picture);
    // The page is complete: its trial lays it out.
    void finishComing();
    // The pictures not there in time are left out.
    void picturesLate();
    void trialPassed();
    void trialRefused(const QString &why);
    void showFailure(const QUrl &address, const QString &headline, const QString &why);
    void giveUpComing();
    PageLayout layoutNow() const;
    // Made at the first load.
    QNetworkAccessManager *network();
    LayoutTrial *trial();

    QNetworkAccessManager *m_network = nullptr;
    LayoutTrial *m_trial = nullptr;
    QPointer<HttpFetch> m_loading;
    QTimer m_pictureWait;
    Coming m_coming;
    QUrl m_page;
    // The shown page's pictures, as the document draws them: a picture given as a QImage
    // is made a pixmap again at every use.
    QHash<QUrl, QPixmap> m_pictures;
};
