#pragma once

#include <QDialog>
#include <QString>

class Label;
class QLineEdit;
class QPropertyAnimation;
class QPushButton;

// The administrator credential prompt. It holds what was typed in App.userName and
// App.userPass, tests them with one privileged command and closes once the command
// answers as root; a refusal clears them, shakes the window and says so in red. Quit,
// Escape, Ctrl+Q and the window manager's close end the application instead. One shared
// instance while it is open; a new one after it has closed.
class askwin : public QDialog
{
    Q_OBJECT
public:
    // The test command, and the answer that proves it ran as root.
    static constexpr const char *kTestCommand = "id -u";
    static constexpr const char *kRootAnswer = "0";
    // The second text a runner may answer when it refuses.
    static constexpr const char *kSorryText = "Sorry, try again.";

    static askwin *instance();
    // Shows the shared prompt modally and returns once it has closed.
    static void ShowModal();
    // Makes the prompt the one MainMod shows when a privileged command finds no
    // credentials held.
    static void installCredentialPrompt();

    // True when the test command's answer accepts the credentials.
    static bool acceptsAnswer(const QString &answer);
    // False for a password holding CR, LF or NUL, which the runner's one line cannot carry;
    // OK then shows kLineBreakText and tests nothing.
    static bool acceptsPassword(const QString &password);
    static constexpr const char *kLineBreakText =
        "The password may not hold a line break.\rPlease type it again";

    // EditField1 members: 0 the password field, 1 the name field.
    QLineEdit *EditField1(int index) const { return index == 0 ? m_password : m_name; }
    // StaticText1 members: 0 "Password:", 4 "Name:".
    Label *StaticText1(int index) const { return index == 0 ? m_passwordLabel : m_nameLabel; }
    Label *Label1() const { return m_label; }
    QWidget *Canvas1() const { return m_canvas; }
    QPushButton *PushButton1() const { return m_ok; }
    QPushButton *PushButton2() const { return m_quit; }
    QPropertyAnimation *Animator1() const { return m_animator; }

    void PushButton1_Action();
    // True when the key is consumed: Return in the name field.
    bool EditField1_KeyDown(int index, const QString &key);
    void Animator1_AnimationFinished(bool stopped);
    void PushButton2_Action();

public Q_SLOTS:
    // Escape: Quit.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit askwin(QWidget *parent = nullptr);

    void Event_Open();
    // Queues one move of the window by dx points and starts it.
    void shakeStep(int dx);
    // Says `text` in red, with the password's text selected in the focused field.
    void showRefusal(const QString &text);
    void finish(int result);

    QPushButton *m_ok;
    QLineEdit *m_password;
    Label *m_passwordLabel;
    Label *m_label;
    QWidget *m_canvas;
    QLineEdit *m_name;
    Label *m_nameLabel;
    QPropertyAnimation *m_animator;
    QPushButton *m_quit;
    bool m_opened = false;
    bool m_closed = false;
    bool m_leaving = false;
};
