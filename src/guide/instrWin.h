#pragma once

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QUrl>

class Canvas;
class HTMLViewer;
class Label;
class LumoCocoaAnimation;
class QCheckBox;
class QPushButton;
class Rectangle;

// The courier set-up guide beside the extraction window. Its mode is chosen once, as it
// opens, from the wizard's popups courierPop and courierPop1 (read through the main window
// port): help mode shows the maker's help page of the courier site in HTMLView; carousel
// mode shows step pictures moved with Next and Previous. Closing a guide destroys it.
//
// The extraction window uses it two ways:
//   // beside itself, while it is open
//   instrWin *guide = instrWin::instance();
//   guide->setWidth(instrWin::widthFor(port->popupText("courierPop")));
//   guide->Show();
//   ...  if (instrWin *guide = instrWin::existing()) guide->close();   (Back, no extraction)
//   // the notice after a saved extraction (the shared guide stays open)
//   instrWin::saveNotice()->ShowModal();
class instrWin : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 742;
    static constexpr int kWideWidth = 1024;
    static constexpr int kHeight = 592;

    // The shared guide: the one open, else a new one (which runs its open step).
    static instrWin *instance();
    // The shared guide when it is open, else null; never makes one.
    static instrWin *existing();
    // A new, separate guide turned into the one-picture save notice (extracPrinSet and a
    // Close button, nothing covering them), not shown yet.
    static instrWin *saveNotice();

    // The guide's width for a courier site: 1024 for the four sites with help pages.
    static int widthFor(const QString &courierSite);
    // Whether the two popups' texts choose help mode.
    static bool helpModeFor(const QString &courierSite, const QString &sourceApp);
    // The carousel's picture files for a source application.
    static QStringList carouselPictures(const QString &sourceApp);

    // A separate guide (the shared one comes from instance()); runs the open step.
    explicit instrWin(QWidget *parent = nullptr);
    ~instrWin() override;

    // Callers change only the width (742 or 1024), before showing; the controls follow
    // their anchors.
    void setWidth(int width);
    void Show();
    // Shows the guide modally and returns once it has closed.
    void ShowModal();

    bool helpMode() const { return m_helpMode; }

    qint32 canvOn = 0;
    QList<const QPixmap *> images;   // the run's pictures (Pictures), in page order
    qint32 pageOn = 0;

    Canvas *view1;
    Rectangle *stepRect1;
    Label *stepLbl2;
    Canvas *view0;
    Rectangle *stepRect;
    Label *stepLbl1;
    Rectangle *bgRect;
    Rectangle *white6;
    QPushButton *nextBtn;
    QPushButton *prevBtn;
    QPushButton *doneBtn;
    QCheckBox *dontChk;
    QPushButton *closeBtn;
    LumoCocoaAnimation *Animator1;
    Label *Label1;
    Rectangle *Rectangle2;
    HTMLViewer *HTMLView;

    void nextBtn_Action();
    void prevBtn_Action();
    void doneBtn_Action();
    void dontChk_Action();
    void closeBtn_Action();
    void Animator1_AnimationFinished(bool stopped);
    // True refuses the load: only the four help pages may load.
    bool HTMLView_CancelLoad(const QUrl &address);
    void Event_Open();

private:
    void slide(bool forward);

    bool m_helpMode = false;
};
