/*
 * Shows the jobs of one print queue and lets the user cancel one job, cancel all of them, or pause
 * and resume the queue. instance() keeps at most one window open, and check(queue, displayName)
 * fills it: it stores the queue in cport and cname, lists the jobs with an lpq command, fills the
 * table, then asks the scheduler for the queue state. The commands that follow (delete, delete
 * all, pause) all use cport and cname, and each one except delete-all ends by calling check again,
 * so the rows and status always come from a fresh reading. gpaused is the state they share: the
 * three canvases paint from it, and the pause click reads it to choose between resume and pause.
 */
#include "maintenance/returneddata.h"

#include "admin/MainMod.h"
#include "maintenance/MaintenanceRules.h"
#include "maintenance/PrintQueueCommands.h"
#include "maintenance/QueueStatus.h"
#include "platform/CupsScheduler.h"
#include "platform/Notifier.h"
#include "widgets/CloseHold.h"
#include "widgets/Pictures.h"
#include "widgets/ProgressWheel.h"
#include "widgets/Rectangle.h"
#include "widgets/Transparency.h"
#include "widgets/WindowLayout.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

using PrintQueueCommands::Action;
using PrintQueueCommands::commandLine;

// A QPointer becomes null when the window it points to is deleted. Closing the window deletes it
// (WA_DeleteOnClose), so the next instance() call builds a new one.
QPointer<returneddata> &shared()
{
    static QPointer<returneddata> window;
    return window;
}

// A text longer than the label ends in an ellipsis, the whole of it in the tooltip.
void setElided(QLabel *label, const QString &text)
{
    // The text is cut to the width inside the label's margins. The tooltip is cleared when the
    // text fits, so an old full text does not stay on a label that is no longer cut.
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, label->contentsRect().width());
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}

// False, after telling the user why, when no command may name the queue.
bool usable(const QString &queue, QWidget *parent)
{
    // An empty message means the queue name may be used in a command.
    const QString why = Maintenance::unusableQueueMessage(queue);
    if (!why.isEmpty())
        Notifier::message(why, parent);
    return why.isEmpty();
}

// A missing or null picture draws nothing, so the canvases just show their background.
void drawPicture(QPainter &g, const QPixmap *picture, const QRect &into)
{
    if (picture && !picture->isNull())
        g.drawPixmap(into, *picture);
}

// Row backgrounds and the delete area's cross.
class RowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Even rows get a grey fill, and a selected row is filled blue over that. A dark right edge
    // and a light inner left edge draw the column separators, since the grid is off. The delete
    // column draws only a 26×26 cross centred in its cell; for a 28-pixel row that is r.top() + 1.
    // Other cells are drawn with the selection state and background brush removed, so the base
    // delegate paints the text without covering these fills.
    void paint(QPainter *g, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect r = option.rect;
        if (index.row() % 2 == 0)
            g->fillRect(r, QColor(240, 240, 240));
        if (option.state & QStyle::State_Selected)
            g->fillRect(r, QColor(66, 82, 255));
        g->setPen(withTransparency(Qt::black, 90));
        g->drawLine(r.right(), r.top(), r.right(), r.bottom());
        g->setPen(withTransparency(Qt::white, 70));
        g->drawLine(r.left() + 1, r.top(), r.left() + 1, r.bottom());
        if (index.column() == returneddata::kDeleteColumn) {
            drawPicture(*g, Pictures::cross(),
                        QRect(r.left() + (r.width() - 26) / 2, r.top() + (r.height() - 26) / 2, 26, 26));
            return;
        }
        QStyleOptionViewItem plain = option;
        plain.state &= ~QStyle::State_Selected;
        plain.backgroundBrush = Qt::NoBrush;
        QStyledItemDelegate::paint(g, plain, index);
    }
};

} // namespace

returneddata *returneddata::instance()
{
    // Only when no window is open is one created and shown; otherwise the open one is returned as
    // it is.
    if (!shared()) {
        shared() = new returneddata;
        shared()->show();
    }
    return shared();
}

returneddata *returneddata::existing()
{
    return shared();
}

returneddata::returneddata()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    using namespace WindowLayout;
    setObjectName(QStringLiteral("returneddata"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    // The fixed size matches the absolute positions below. The column widths add up to 598, which
    // fits inside the 600-wide table with no horizontal scroll bar.
    setFixedSize(600, 400);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(0x32, 0x7B, 0xBC)));

    Rectangle2 = rectangle(this, "Rectangle2", {0, 69, 600, 331}, 0, {.fill = QColor(0xF9F9F9), .border = 0});
    isOkCanv = canvas(this, "isOkCanv", {0, 36, 600, 33}, 1);
    checkCanv = canvas(isOkCanv, "checkCanv", {10, 41, 25, 25}, 0);
    queuestatus = label(isOkCanv, "queuestatus", {47, 43, 517, 22}, QStringLiteral("Untitled"), 1,
                        {.size = 14, .family = Family::System, .colour = Qt::white});
    doingWheel = progressWheel(isOkCanv, "doingWheel", {573, 45, 16, 16}, 2);
    doingWheel->hide();
    doingWheel->setEnabled(false);
    PushButton1 = pushButton(this, "PushButton1", {500, 364, 80, 20}, QStringLiteral("Close"), 2,
                             {.family = Family::System, .cancel = true});
    // Five columns for the lpq fields plus a sixth, unlabelled one used as the delete column.
    queuelist = new QTableWidget(0, 6, this);
    queuelist->setObjectName(QStringLiteral("queuelist"));
    place(queuelist, 0, 69, 600, 280);
    queuelist->setHorizontalHeaderLabels(
        {QStringLiteral("Rank"), QStringLiteral("Owner"), QStringLiteral("Job"), QStringLiteral("File"),
         QStringLiteral("Total"), QString()});
    const int widths[] = {60, 100, 100, 150, 150, 38};
    for (int c = 0; c < 6; ++c)
        queuelist->setColumnWidth(c, widths[c]);
    queuelist->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    queuelist->verticalHeader()->hide();
    queuelist->verticalHeader()->setDefaultSectionSize(28);
    queuelist->setShowGrid(false);
    queuelist->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    queuelist->setSelectionMode(QAbstractItemView::SingleSelection);
    queuelist->setSelectionBehavior(QAbstractItemView::SelectRows);
    queuelist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    queuelist->setFocusPolicy(Qt::NoFocus);
    queuelist->setItemDelegate(new RowDelegate(queuelist));
    PushButton2 = pushButton(this, "PushButton2", {20, 364, 206, 20}, QStringLiteral("Delete All Jobs"), 4,
                             {.family = Family::System});
    // Its line ends before the pause picture.
    queuename = label(this, "queuename", {20, 6, 540, 23}, QStringLiteral("Untitled"), 5,
                      {.size = 18, .family = Family::System, .colour = Qt::white});
    pauseCanv = canvas(this, "pauseCanv", {566, 0, 30, 30}, 6);

    // The colour is read from gpaused at each paint: red when paused, green otherwise. So changing
    // gpaused and calling update() is enough to repaint the strip. The two lines at the top form a
    // light and dark bevel.
    isOkCanv->onPaint = [this](QPainter &g) {
        const int w = isOkCanv->width();
        g.fillRect(QRect(0, 1, w, isOkCanv->height() - 1), gpaused == 1 ? QColor(0xC1494B) : QColor(0x94BE5E));
        g.setPen(withTransparency(Qt::white, 70));
        g.drawLine(0, 0, w, 0);
        g.setPen(withTransparency(Qt::black, 70));
        g.drawLine(0, 1, w, 1);
    };
    checkCanv->onPaint = [this](QPainter &g) {
        drawPicture(g, gpaused == 1 ? Pictures::exclaim() : Pictures::tick(), QRect(0, 0, 25, 25));
    };
    // The picture shows the action a click will take: resume while paused, pause otherwise.
    pauseCanv->onPaint = [this](QPainter &g) {
        drawPicture(g, gpaused == 1 ? Pictures::resume() : Pictures::paused(),
                    QRect((pauseCanv->width() - 30) / 2, (pauseCanv->height() - 30) / 2, 30, 30));
    };
    // Mouse events on pauseCanv reach eventFilter before the canvas itself, and that is what turns
    // a click into pauseCanv_MouseUp.
    pauseCanv->installEventFilter(this);
    pauseCanv->setCursor(Qt::PointingHandCursor);

    connect(PushButton1, &QPushButton::clicked, this, &QWidget::close);
    connect(PushButton2, &QPushButton::clicked, this, &returneddata::PushButton2_Action);
    connect(queuelist, &QTableWidget::cellClicked, this, &returneddata::queuelist_CellClick);

    // The window is centred on the primary screen's available area. With no screen it stays where
    // Qt puts it.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect placed = rect();
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
}

bool returneddata::eventFilter(QObject *watched, QEvent *event)
{
    // The face claims the press so that the release comes to it, wherever it happens.
    if (watched == pauseCanv) {
        if (event->type() == QEvent::MouseButtonPress)
            return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            pauseCanv_MouseUp();
            return true;
        }
    }
    // Every other event, and every event on other objects, takes the normal path.
    return QWidget::eventFilter(watched, event);
}

void returneddata::keyPressEvent(QKeyEvent *event)
{
    // Closing also deletes the window, because of WA_DeleteOnClose.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void returneddata::check(const QString &queue, const QString &displayName)
{
    const CloseHold hold(this);
    // The queue is stored before the usable test. Later actions test it again through usable(), so
    // a rejected name is never run.
    cport = queue;
    cname = displayName;
    // Only a name CUPS could hold goes into a command line.
    if (!usable(queue, this))
        return;
    const MainMod::Outcome lpq
        = MainMod::run(commandLine(Action::ListJobs, queue), MainMod::Kind::Scheduler, QueueStatus::kMaxReplyChars);
    // A reading cut at its bound still holds the rows before it; any other end but done is
    // no reading, and says why in the status line.
    const bool read = lpq.done() || (lpq.cutShort && !lpq.refused);
    // readLpq may still find nothing in a reading. That case becomes a failed report saying lpq
    // gave no answer, while a run that was refused or failed reports the run's own failure text.
    std::optional<QueueStatus::LpqReport> report = read ? QueueStatus::readLpq(lpq.output, queue) : std::nullopt;
    if (!report)
        report = QueueStatus::failedReport(read ? QStringLiteral("lpq gave no answer.") : lpq.failure());
    setElided(queuename, QStringLiteral("Queue ") + displayName);
    setElided(queuestatus, report->statusLine);
    gpaused = report->paused ? 1 : 0;
    // The rows are made in one step, not inserted one by one: a long queue is one model change.
    queuelist->setRowCount(0);
    // The last heading is empty because that column holds the delete crosses.
    queuelist->setHorizontalHeaderLabels(QStringList(report->headings) << QString());
    queuelist->setRowCount(int(report->jobs.size()));
    for (int row = 0; row < queuelist->rowCount(); ++row) {
        const QStringList &job = report->jobs.at(row);
        // value() gives an empty string when a job line has fewer than five fields, so short lines
        // still fill every cell.
        for (int c = 0; c < 5; ++c)
            queuelist->setItem(row, c, new QTableWidgetItem(job.value(c)));
        // An empty item, so the delete cell exists and can be clicked; its cross comes from
        // RowDelegate.
        queuelist->setItem(row, kDeleteColumn, new QTableWidgetItem);
    }
    // Without a reading of the queue, its state would only make it look fine.
    if (!report->failed)
        setStatus();
    update();
}

void returneddata::setStatus()
{
    // The state needs no rights: the scheduler is asked in-process, in one question that
    // takes about a millisecond (a thread of its own to overlap lpq cost more than that).
    const std::optional<QueueStatus::StateReport> status = QueueStatus::readState(CupsScheduler::printerState(cport));
    // With no answer, the status line and paused state from lpq stay as they are.
    if (!status)
        return;
    setElided(queuestatus, status->status);
    // A state report that does not say whether the queue is paused leaves gpaused as lpq reported
    // it.
    if (status->paused)
        gpaused = *status->paused ? 1 : 0;
    update();
}

void returneddata::queuelist_CellClick(int row, int column)
{
    if (column == kDeleteColumn)
        deletejob(cport, queuelist->item(row, 2) ? queuelist->item(row, 2)->text() : QString(), row);
}

// The row is not used: after the cancel, the whole list is read again instead of one row being
// removed.
void returneddata::deletejob(const QString &queue, const QString &job, int)
{
    // Job numbers are digits; anything else names no job.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const CloseHold hold(this);
    // A job that is not all digits is dropped silently, before usable() could show a message about
    // the queue.
    if (!digits.match(job).hasMatch() || !usable(queue, this))
        return;
    const MainMod::Outcome cancelled = MainMod::run(commandLine(Action::CancelJob, queue, job));
    if (!cancelled.done())
        Notifier::message(MainMod::told(QStringLiteral("Unable to delete the job"), cancelled.detail()), this);
    // The other jobs' ranks, and jobs that came or went meanwhile, are CUPS's to say.
    check(cport, cname);
}

void returneddata::PushButton2_Action()
{
    const CloseHold hold(this);
    if (usable(cport, this)) {
        const MainMod::Outcome cancelled = MainMod::run(commandLine(Action::CancelAll, cport));
        // Rows are cleared only when the command finished; on failure the user is told. Either way
        // the window then closes.
        if (cancelled.done())
            queuelist->setRowCount(0);
        else
            Notifier::message(MainMod::told(QStringLiteral("Unable to delete all jobs"), cancelled.detail()), this);
    }
    close();
}

void returneddata::pauseCanv_MouseUp()
{
    const CloseHold hold(this);
    if (!usable(cport, this))
        return;
    // The wheel is visible while the command and the re-check run. It is hidden again only at the
    // end of this method.
    doingWheel->show();
    doingWheel->setEnabled(true);
    if (gpaused == 1) {
        const MainMod::Outcome resumed = MainMod::run(commandLine(Action::Resume, cport));
        // gpaused flips only when the command finished. The check() below can then set it again
        // from what lpq and the scheduler report.
        if (resumed.done())
            gpaused = 0;
        else
            Notifier::message(MainMod::told(QStringLiteral("Unable to resume printer"), resumed.detail()), this);
    } else {
        const MainMod::Outcome paused = MainMod::run(commandLine(Action::Pause, cport));
        if (paused.done())
            gpaused = 1;
        else
            Notifier::message(MainMod::told(QStringLiteral("Unable to pause printer"), paused.detail()), this);
    }
    // Jobs held by the pause, or printed once resumed, show as CUPS holds them.
    check(cport, cname);
    doingWheel->hide();
    doingWheel->setEnabled(false);
}
