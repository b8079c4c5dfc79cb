#pragma once

#include <QDialog>
#include <QPointer>

class Label;
class QPushButton;
class Rectangle;

// The yes/no question sheet. The question goes in and the answer comes out through
// App.retstr:
//   AppState::instance()->retstr = question;          // or empty for the delete question
//   answerwin::instance()->ShowModalWithin(window);
//   const bool no = AppState::instance()->retstr.compare("no", Qt::CaseInsensitive) == 0;
// Set or empty App.retstr before instance(): the sheet reads it while it is built. Return
// means Yes; Escape and the window manager's close do nothing, only Yes and No end it.
class answerwin : public QDialog
{
    Q_OBJECT
public:
    // The shared sheet, built on first reference and destroyed when it closes, so each use
    // builds a fresh one.
    static answerwin *instance();

    // Shows the sheet modally within the window (none: modal to the application) and
    // returns once it has closed; the sheet no longer exists then.
    void ShowModalWithin(QWidget *window);

    Rectangle *Rectangle2;
    Label *StaticText1;         // the question
    QPushButton *PushButton1;   // Yes, the default button
    QPushButton *PushButton2;   // No
    Label *Label1;
    Rectangle *Rectangle1;      // the header band
    Label *Label2;
    Rectangle *Rectangle3;
    Rectangle *Rectangle4;

    void Rectangle2_Open();
    void PushButton1_Action();
    void PushButton2_Action();

public Q_SLOTS:
    void reject() override;

private:
    explicit answerwin(QWidget *parent = nullptr);

    bool mAnswered = false;
};
