#pragma once

#include "pagetrial/PictureReader.h"

#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QUrl>

// How the viewer lays a page out: what the trial copies.
struct PageLayout {
    QSize viewport;             // inside the viewer's frame: the width laid out, the part painted first
    QFont font;                 // the document's default font
    QString styleSheet;         // the document's default style sheet
    qreal margin = 4;           // the document's margin
    int wrapMode = 0;           // QTextOption::WrapMode of the document
};

// What a trial may cost: past `processorMs` of the trial program's processor time, or past
// `wallMs` on the clock from the page's text (or from the program being ready, if later),
// whatever its pictures do, the page is refused.
struct TrialBudget {
    int processorMs = 1000;
    int wallMs = 3000;
    qint64 addressSpace = 2048LL * 1024 * 1024;
};

// A help page tried before it is shown: Resources/tolvane-page-trial sets, lays out and paints
// it as the viewer would, with its pictures, in a process kept from page to page. The page is
// given as soon as it arrives and each picture as it arrives, so the trial works while the
// rest is fetched; finish() says the page is complete. pageRead() and laidOut() say when the
// program has read the page or laid it out within the budget; pictureDecoded() brings the
// pixels of a picture the program decoded, so that the viewer never decodes one itself;
// passed() or refused() follows, once per trial, when it has painted it or ran over. All from the event
// loop: nothing here waits. A trial past its budget is ended by killing the process, which
// starts again for the next page.
class LayoutTrial : public QObject
{
    Q_OBJECT
public:
    explicit LayoutTrial(const TrialBudget &budget, QObject *parent = nullptr);
    ~LayoutTrial() override;

    // Starts the program, if it is not running, so its start overlaps the page's fetch.
    void prepare();
    // Starts a trial of a page; one under way is given up.
    void begin(const PageLayout &layout, const QUrl &address, const QString &html);
    // A picture the page shows `uses` times: the program decodes it when it fits `bounds`,
    // and sends its pixels.
    void addPicture(const QUrl &address, const QByteArray &bytes, int uses, const PictureReader::Bounds &bounds);
    // The page is complete once `note` is put at its end.
    void finish(const QString &note = QString());
    // Gives up the trial under way, if any: nothing more is emitted for it.
    void abandon();

Q_SIGNALS:
    // The program has read the page within the budget.
    void pageRead();
    // The program decoded a picture within its bounds and sent its pixels, or did not
    // (a null picture).
    void pictureDecoded(const QUrl &address, const QImage &picture);
    // The program has laid the complete page out; it paints it next.
    void laidOut();
    void passed();
    void refused(const QString &why);

private:
    struct Asked {
        enum Kind { Page, Picture, Lay } kind = Page;
        QUrl address;             // a picture's
        PictureReader::Bounds bounds;   // a picture's
    };

    void start();
    void stop();
    void send(const QByteArray &request, std::initializer_list<QByteArray> parts, const Asked &asked);
    void readAnswers();
    // Takes the pixels of the picture answered, once they are all in.
    bool takePixels();
    void check();
    // The program said what it was not asked, or more than an answer holds.
    void outOfTurn();
    void fail(const QString &why);
    void ended();

    TrialBudget m_budget;
    QProcess *m_process = nullptr;
    bool m_ready = false;
    QTimer m_watch;
    QElapsedTimer m_startClock;   // since the program was started
    QElapsedTimer m_clock;        // since the page's text was given and the program ready
    bool m_active = false;        // a trial is under way
    bool m_finished = false;      // its page is complete
    QList<Asked> m_unanswered;    // requests sent and not yet answered, oldest first
    qint64 m_processorStart = -1; // the program's processor time when the trial began
    bool m_laid = false;          // the program said it laid the page out
    QImage m_pixelsDue;           // the picture whose pixels are still coming
};
