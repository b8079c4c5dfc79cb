#pragma once

#include <QDialog>
#include <QList>
#include <QRect>

class QComboBox;
class QLabel;
class QPushButton;
class Rectangle;

// The frame the model page's two choice sheets share: a white body with an explanation, one
// popup and OK, under a blue header band with the title. OK is the only way out: the sheet
// has no title bar and Escape does nothing. Closing destroys it.
class ChoiceSheet : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 670;
    static constexpr int kHeight = 250;

    // Shows the sheet modally on the window and returns once it has closed; the sheet no
    // longer exists then.
    void ShowModalWithin(QWidget *window);

    // In stacking order, back to front.
    Rectangle *Rectangle2;      // the body
    QPushButton *PushButton1;   // OK, the default button
    QLabel *StaticText1;        // the explanation
    QComboBox *PopupMenu1;      // the choice
    Rectangle *Rectangle1;      // the header band
    QLabel *Label2;             // the title
    Rectangle *Rectangle3;      // dark line under the band
    Rectangle *Rectangle4;      // light line above it

public Q_SLOTS:
    void reject() override;

protected:
    struct Layout {
        QString title;
        QString explanation;
        int okLeft;
        int textHeight;
        int popupTop;
        QString rows;           // CR-separated
    };
    explicit ChoiceSheet(const Layout &layout);

    void resizeEvent(QResizeEvent *event) override;

private:
    // A control's place at the layout's size and the sides it follows on a resize.
    struct Lock {
        QWidget *control;
        QRect at;
        bool left, top, right, bottom;
    };
    QList<Lock> m_locks;
};
