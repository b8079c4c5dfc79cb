#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QTableWidget>
#include <QWidget>

#include "widgets/Rectangle.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QStackedWidget;
class ProgressWheel;

// A canvas control: transparent, never takes the focus. It draws its backdrop picture at its
// top-left corner, then whatever its owner's Paint handler draws.
class Canvas : public QWidget
{
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent);

    // The Paint handler; unset: the canvas shows only its backdrop.
    std::function<void(QPainter &)> onPaint;

    // The picture is not owned: pictures live for the whole run, and callers compare a
    // backdrop with a picture by identity.
    const QPixmap *backdrop() const { return m_backdrop; }
    void setBackdrop(const QPixmap *picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QPixmap *m_backdrop = nullptr;
};

// A filled rectangle with rounded corners and a one-colour outline.
class RoundRectangle : public QWidget
{
    Q_OBJECT
public:
    explicit RoundRectangle(QWidget *parent);

    QColor fillColor = Qt::white;
    int borderWidth = 1;
    QColor borderColor = Qt::black;
    int ovalWidth = 8;
    int ovalHeight = 8;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A list box: rows of cells without heading, one row selectable at a time. The column widths
// are given as one text ("85%,0,0,15%", ",30") and follow the list's width.
class ListBox : public QTableWidget
{
    Q_OBJECT
public:
    ListBox(QWidget *parent, int columns, const QString &columnWidths);

    QString columnWidths() const { return m_columnWidths; }
    void setColumnWidths(const QString &widths);

    // While true, a chosen row stays selected: the user cannot clear the selection.
    bool requiresSelection = false;

protected:
    bool viewportEvent(QEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

private:
    void applyColumnWidths();
    QString m_columnWidths;
};

// Builds the windows' controls from their layout tables. Every table gives a control's place in
// window coordinates (from the top-left corner of the window's content), whatever its parent;
// `place` turns them into parent coordinates. Fonts are sized in the tables' points, which are
// the layout's pixels.
namespace WindowLayout {

struct Geometry {
    int left;
    int top;
    int width;
    int height;
};

enum class Family {
    HelveticaNeue,   // the layouts' text font
    System,          // the platform's standard font
    DisplayLight,    // "SF UI Display Light" of the title strip
};

// The platform's standard text size of controls.
inline constexpr int kStandardSize = 13;

// Dynamic properties the factories set: the control's place in its parent's focus order,
// and the Escape key's button.
inline constexpr const char *kTabProperty = "layoutTab";
inline constexpr const char *kCancelProperty = "layoutCancel";

// Places `w` at a rectangle given in window coordinates. Its parent must already have its
// final geometry.
void place(QWidget *w, int left, int top, int width, int height);
void place(QWidget *w, const Geometry &g);

// Gives a window the user cannot resize (its minimum and maximum sizes are its size) a new
// size. At no moment is a minimum below its maximum: a window manager that sees a range takes
// the window for resizable and may keep the resize handle it adds.
void resizeFixedWindow(QWidget *window, const QSize &size);

// A window's frame moved into `area` (a screen's available area) as far as needed: up and
// left first, then down and right, so a frame larger than the area shows its top left.
QRect keptWithin(QRect frame, const QRect &area);

// Where a window and the window beside it stand in `area`, frames included: side by side when
// the area is wide enough, else the second above the first when it is high enough, else the
// first at the area's bottom left and the second at its top right, where they share only the
// first's top right corner and the second's bottom left one.
struct SideBySide {
    QRect first;
    QRect second;
};
SideBySide besideEachOther(const QRect &area, const QSize &first, const QSize &second);

// The installed font standing in for a layout font, at `points` layout points.
QFont font(int points, Family family = Family::HelveticaNeue, bool bold = false);

// The widths of `columns` columns sharing `available` pixels, from a widths text: each
// comma-separated entry is pixels ("30"), a percentage of `available` ("15%"), or empty / "*" /
// "n*" for a share of what the other columns leave; missing entries are shares.
QList<int> columnWidths(const QString &widths, int columns, int available);

struct LabelStyle {
    Qt::Alignment align = Qt::AlignLeft;
    bool wrap = false;
    int size = 12;
    bool bold = false;
    Family family = Family::HelveticaNeue;
    QColor colour = Qt::black;
    bool hidden = false;
    bool disabled = false;
};
// `text` breaks lines at "\n".
QLabel *label(QWidget *parent, const char *name, const Geometry &g, const QString &text, int tab,
              const LabelStyle &style = {});

struct ButtonStyle {
    int size = kStandardSize;
    Family family = Family::HelveticaNeue;
    bool cancel = false;        // the Escape key presses it
    bool isDefault = false;     // the Return key presses it
    bool hidden = false;
    bool disabled = false;
};
QPushButton *pushButton(QWidget *parent, const char *name, const Geometry &g, const QString &caption,
                        int tab, const ButtonStyle &style = {});

struct FieldStyle {
    int size = kStandardSize;
    Family family = Family::HelveticaNeue;
    Qt::Alignment align = Qt::AlignLeft;
    QString cue = {};           // placeholder text
    bool focusRing = true;
    bool hidden = false;
    bool disabled = false;
};
QLineEdit *textField(QWidget *parent, const char *name, const Geometry &g, const QString &text, int tab,
                     const FieldStyle &style = {});

struct PopupStyle {
    int size = kStandardSize;
    Family family = Family::HelveticaNeue;
    bool hidden = false;
    bool disabled = false;
};
// `rows` holds the initial rows separated by CR ("mm\rin"); a trailing CR adds no row. The
// first row is chosen. A row shows "&&" as "&"; its item data (Qt::UserRole) keeps the text as
// given.
QComboBox *popupMenu(QWidget *parent, const char *name, const Geometry &g, const QString &rows, int tab,
                     const PopupStyle &style = {});

struct CheckStyle {
    int size = kStandardSize;
    Family family = Family::HelveticaNeue;
    bool checked = false;
    bool hidden = false;
    bool disabled = false;
};
QCheckBox *checkBox(QWidget *parent, const char *name, const Geometry &g, const QString &caption, int tab,
                    const CheckStyle &style = {});

struct ListStyle {
    int columns = 1;
    QString widths = {};        // see columnWidths
    int rowHeight = -1;         // -1: follows the font
    bool requiresSelection = false;
    int size = kStandardSize;
    Family family = Family::HelveticaNeue;
    bool border = true;
    bool hidden = false;
};
ListBox *listBox(QWidget *parent, const char *name, const Geometry &g, int tab, const ListStyle &style = {});

Canvas *canvas(QWidget *parent, const char *name, const Geometry &g, int tab, bool hidden = false);

struct RectangleStyle {
    QColor fill = Qt::white;
    int border = 1;
    QColor topLeft = Qt::black;
    QColor bottomRight = Qt::black;
};
Rectangle *rectangle(QWidget *parent, const char *name, const Geometry &g, int tab,
                     const RectangleStyle &style);

struct RoundRectangleStyle {
    QColor fill = Qt::white;
    int border = 1;
    QColor borderColour = Qt::black;
    int ovalWidth = 8;
    int ovalHeight = 8;
};
RoundRectangle *roundRectangle(QWidget *parent, const char *name, const Geometry &g, int tab,
                               const RoundRectangleStyle &style);

// A page panel with `pages` empty pages, page 0 shown.
QStackedWidget *pagePanel(QWidget *parent, const char *name, const Geometry &g, int tab, int pages);

// A progress wheel, still until it is enabled.
ProgressWheel *progressWheel(QWidget *parent, const char *name, const Geometry &g, int tab,
                             bool turning = false);

// Run by each page before its controls are made: names it and gives it the whole rect of its
// page panel, so that the controls placed on it find their final origin.
void beginPage(QWidget *page, const QWidget *panel, const char *name);

// Run by each page once its controls exist: chains the focus order of the page's controls
// (each parent's controls by their tab numbers, a container's controls right after it) and
// binds Escape to the first visible, enabled cancel button and Return to the default button.
void finishPage(QWidget *page);

// The page's controls in focus order (the chain finishPage sets up).
QList<QWidget *> focusOrder(QWidget *page);

// Presses the first visible, enabled cancel (or default) button of `page`; false when none.
bool pressCancel(QWidget *page);
bool pressDefault(QWidget *page);

} // namespace WindowLayout
