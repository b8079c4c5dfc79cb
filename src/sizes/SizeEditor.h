#pragma once

#include "widgets/WindowLayout.h"
#include "sizes/SizeList.h"

class ListBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QSize;
class QWidget;

// The size editor: the controls with which label sizes are added, listed, made the default and
// removed, and their handlers. The wizard's sizes page and the size editor sheet each carry one
// (they derive from it and make the controls); both edit the shared sizes in UtilityMod.
//
// Always in preset mode (the popup shown) or custom-size mode (name, width, height, unit and
// Cancel shown). Popups set from code run their change handler, as a user's choice does.
class SizeEditor
{
public:
    virtual ~SizeEditor() = default;

    QLabel *sizeDesclbl = nullptr;
    QComboBox *sizesPop = nullptr;
    QPushButton *sizeAddBtn = nullptr;
    QLineEdit *widTxt = nullptr;
    QLineEdit *heiTxt = nullptr;
    QLineEdit *sizNameFld = nullptr;
    QComboBox *measPop = nullptr;
    QPushButton *sizeCancelBtn = nullptr;
    ListBox *sizesLst = nullptr;
    QPushButton *defLblSizBtn = nullptr;
    QPushButton *custsizebut = nullptr;
    QPushButton *remLblSizBtn = nullptr;

    static QString presetModeText();
    static QString customModeText();

    void sizesPop_Change();
    void custsizebut_Action();
    void sizeCancelBtn_Action();
    void measPop_Open();
    void measPop_Change();
    void sizeAddBtn_Action();
    void defLblSizBtn_Action();
    void remLblSizBtn_Action();
    // `key` is the key's text ("\b" for Backspace); true when the list must not see the key.
    bool sizesLst_KeyDown(const QString &key);
    // Paints the cell's background under the list's own drawing; false: the list still draws
    // the cell (and the selection).
    bool sizesLst_CellBackgroundPaint(QPainter &g, int row, int column, const QSize &cell);

    // The list's selected row, -1 when none.
    int selectedRow() const;
    // The editor as the controls show it, and the controls set to show an editor (the popup's
    // rows and choice without running its change handler).
    SizeList::Editor editor() const;
    void showEditor(const SizeList::Editor &e);

protected:
    // Make the editor's controls, with the settings they have on both windows; each window
    // gives their parents, places (window coordinates) and tab numbers, in its creation order.
    using Geometry = WindowLayout::Geometry;
    void makeSizeDesclbl(QWidget *parent, const Geometry &g, int tab);
    void makeSizesPop(QWidget *parent, const Geometry &g, int tab);
    void makeSizeAddBtn(QWidget *parent, const Geometry &g, int tab);
    void makeWidTxt(QWidget *parent, const Geometry &g, int tab);
    void makeHeiTxt(QWidget *parent, const Geometry &g, int tab);
    void makeSizNameFld(QWidget *parent, const Geometry &g, int tab);
    void makeMeasPop(QWidget *parent, const Geometry &g, int tab);
    void makeSizeCancelBtn(QWidget *parent, const Geometry &g, int tab);
    void makeSizesLst(QWidget *parent, const Geometry &g, int tab);
    void makeDefLblSizBtn(QWidget *parent, const Geometry &g, int tab);
    void makeCustsizebut(QWidget *parent, const Geometry &g, int tab);
    void makeRemLblSizBtn(QWidget *parent, const Geometry &g, int tab);
    // The window's title "Label/Page Sizes" and the list's title "Label Sizes".
    static QLabel *makeTitle(QWidget *parent, const char *name, const Geometry &g, int tab);
    static QLabel *makeListTitle(QWidget *parent, const Geometry &g, int tab);

    // Connects the controls, made by `window`, to the handlers and opens the unit popup.
    void connectSizeEditor(QWidget *window);

    // Chooses a popup row from code and runs the popup's change handler, even when the row was
    // already chosen.
    void selectPresetRow(int row);

private:
    // Shows the custom-size entry or the preset popup; the description follows.
    void setCustomMode(bool custom);
    void customMode();
    void presetMode();
    void removeRow(int row);

    QWidget *m_window = nullptr;
};
