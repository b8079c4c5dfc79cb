#pragma once

#include "extraction/ExtractionSave.h"
#include "extraction/Point.h"
#include "extraction/Rect.h"
#include "settings/LabelSize.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QRect>
#include <QSize>

#include <functional>

class AreasPallette;
class Canvas;
class PreviewControl;
class QCheckBox;
class QComboBox;
class QDial;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class Rectangle;
class RoundRectangle;
class SelectControl;

// The extraction window: the user lays the label over a page of a courier's PDF, turns,
// scales, crops, marks several labels per page or move sections, and Save writes the
// extraction keys of the settings record (ExtractionSave). One open window at a time
// (instance()); closing destroys it, so each opening starts from the controls' first values.
// The wizard and the Maintenance tab open it modally; it turns the wizard's page itself, and
// tells the Maintenance tab whether Save wrote the extraction (saved or not required).
class ExtracWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 894;
    static constexpr int kHeight = 600;
    // Counts above this stall the strip, which draws one card per label.
    static constexpr int kMaxLabelsAcross = 50;
    static constexpr int kMaxLabelsDown = 50;

    // The open window, else a new one (which runs its opening).
    static ExtracWindow *instance();
    // The open window, else null; never makes one.
    static ExtracWindow *existing();

    // The openers: the wizard's pages 10 and 18, the Maintenance tab (adjusting, "Cancel";
    // true once Save wrote the extraction), and a PDF opened with the application while the
    // window is open.
    static void openFromWizard();
    static bool openForAdjusting();
    static void openDocument(const QString &path);

    // The screens' rectangles, in the platform's order; tests replace them.
    static std::function<QList<QRect>()> &screens();
    // The index of the screen holding the global point, -1 for none.
    static int ScreenFromXY(int x, int y);
    // The window's height once opened on a screen of that full height (-1: no screen).
    static int openingHeight(int height, int screenHeight);

    // The refusal of a file named from outside (command line, desktop, a drop): empty when
    // it is a readable regular file.
    static QString unreadableFileMessage(const QString &path);

    ~ExtracWindow() override;

    void ShowModal();

    // Set by the opener: the Maintenance tab adjusts a queue (no wizard pages are turned),
    // else the wizard opened it.
    void setFromMaintenance(bool value) { m_fromMaintenance = value; }
    bool fromMaintenance() const { return m_fromMaintenance; }

    bool multipleLabels() const { return mmultipleLabels; }
    void setMultipleLabels(bool value);
    bool resizingPreview = false;

    // What Save reads of the editor and the controls.
    ExtractionSave::Editor editorState() const;
    ExtractionSave::Controls controlState() const;

    // The move popover is open.
    bool movePopoverShown() const;

    // --- Controls, in stacking order --------------------------------------------------------
    Rectangle *bgRect;
    QLabel *lblSizeLbl;
    QComboBox *sizesPop;
    Rectangle *seperator1;
    QLabel *rotLbl;
    QDial *rotSLider;
    Rectangle *seperator2;
    QLabel *scaleLbl;
    QSlider *scaleSlider;
    QLineEdit *scaleFld;
    Rectangle *seperator3;
    QLabel *pdfPageLbl;
    QComboBox *pdfPagePopup;
    Rectangle *repeatBox;
    QLabel *cropLbl;
    QCheckBox *cropCheck;
    Rectangle *seperator4;
    QPushButton *repeatBtn;
    Rectangle *seperator5;
    QPushButton *moveBtn;
    Rectangle *seperator6;
    Rectangle *saveCanBox;
    QPushButton *cancelBtn;
    QPushButton *saveBtn;
    PreviewControl *PreviewControl1;
    SelectControl *SelectControl1;
    QFrame *movePopover;
    QLabel *moveLbl;
    QCheckBox *moveCheck;
    QPushButton *editSectBtn;
    QPushButton *movePopCloseBtn;
    AreasPallette *AreasPallette1;
    Canvas *gapCanv;
    QLabel *HorizGapLbl;
    QLineEdit *HorizGapFld;
    QLabel *VertGapLbl;
    QLineEdit *VertGapFld;
    Canvas *repeatsBack;
    RoundRectangle *repeatsPopup;
    QStackedWidget *repeatsPopPage;
    QLabel *Label1;
    QPushButton *repeatsNBtn;
    QPushButton *repeatsYBtn;
    QLabel *Label2;
    QLabel *acrLbl;
    QLineEdit *accrFld;
    QLabel *dwnLbl;
    QLineEdit *downFld;
    QPushButton *repeatsPopDoneBtn;

    // --- Handlers ---------------------------------------------------------------------------
    void Event_Open();
    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);
    void cancelBtn_Action();
    void saveBtn_Action();
    void sizesPop_Change();
    void rotSLider_ValueChanged();
    void scaleSlider_ValueChanged();
    void scaleFld_Apply();
    void pdfPagePopup_Change();
    void cropCheck_Action();
    void repeatBtn_Action();
    void SelectControl1_FileDropped(const QString &extension);
    void repeatsYBtn_Action();
    void repeatsNBtn_Action();
    void accrFld_Apply();
    void downFld_Apply();
    void repeatsPopDoneBtn_Action();
    void HorizGapFld_Apply();
    void VertGapFld_Apply();
    void moveBtn_Action();
    void movePopCloseBtn_Action();
    void editSectBtn_Action();
    void moveCheck_Action();
    void AreasPallette1_AddArea();
    void AreasPallette1_AreasDone();
    void AreasPallette1_RemoveArea(int index);
    void AreasPallette1_SelectionChanged(int index);

Q_SIGNALS:
    // Once, whichever way the window closes; `saved` when Save wrote the extraction.
    void Closed(bool saved);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ExtracWindow(QWidget *parent = nullptr);

    enum Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    void anchor(QWidget *w, int edges);
    void followAnchors();
    void createControls();
    // Puts the window and the guide where neither hides the other's controls.
    void placeBesideGuide(QWidget *guide);
    void connectHandlers();
    void redrawEditor();
    void showQuestion();
    void showPageNumber();
    // A count field's value; capped with a message.
    int countOf(QLineEdit *field, int emptyValue, int maximum);

    // Closing's bookkeeping, once, whichever way the window goes.
    void finishClosing();

    QList<LabelSizeRef> m_sizeTags;   // the tag of each sizesPop row
    QHash<QWidget *, int> m_anchors;
    QSize m_laidOut;
    bool mmultipleLabels = false;
    bool m_fromMaintenance = false;
    bool m_saved = false;
    bool m_closed = false;
    bool m_framed = false;
};
