#pragma once

#include <QPointer>
#include <QWidget>

class Canvas;
class ProgressWheel;
class QLabel;
class QPushButton;
class QTableWidget;
class Rectangle;

// The print queue window: the state of one queue in a coloured band, its jobs as lpq
// lists them, and deleting one job or all, pausing and resuming. One shared window, made
// when first needed and gone when it closes; not modal. A close asked while an action
// runs takes effect once that action is done.
class returneddata : public QWidget
{
    Q_OBJECT
public:
    // The open window, or a new one, shown at once.
    static returneddata *instance();
    // The open window, or null.
    static returneddata *existing();

    QString cport;       // the queue the window shows and acts on
    QString cname;       // the name the window shows it under
    qint32 gpaused = 0;  // 1 paused, not ready or not connected

    // Check Queue Status: reads the queue's jobs with lpq in one privileged call and its
    // state from the scheduler, into the window. Each action below reads it again the
    // same way, so the list shows what CUPS holds.
    void check(const QString &queue, const QString &displayName);

    // Cancels one job (`row` is the row clicked), then reads the queue again.
    void deletejob(const QString &queue, const QString &job, int row);
    void PushButton2_Action();   // Delete All Jobs
    void pauseCanv_MouseUp();    // pause or resume

    // The controls, in creation order.
    Rectangle *Rectangle2;
    Canvas *isOkCanv;
    Canvas *checkCanv;
    QLabel *queuestatus;
    ProgressWheel *doingWheel;
    QPushButton *PushButton1;    // Close
    QTableWidget *queuelist;     // five columns of text, then the delete area
    QPushButton *PushButton2;    // Delete All Jobs
    QLabel *queuename;
    Canvas *pauseCanv;

    static constexpr int kDeleteColumn = 5;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    returneddata();
    // The status from the scheduler's state of `cport`.
    void setStatus();
    void queuelist_CellClick(int row, int column);
};
