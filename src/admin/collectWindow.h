#pragma once

#include <QDialog>
#include <QString>

class Label;
class ProgressWheel;

// The wait sheet over the main window while the credentials are asked for and the
// driver's components are checked: a centred text and a turning wheel. One shared
// instance, made on first use and gone once closed.
class collectWindow : public QDialog
{
    Q_OBJECT
public:
    // The shared instance, made when there is none.
    static collectWindow *instance();
    // Whether the shared instance exists now.
    static bool exists();

    Label *StaticText1() const { return m_text; }
    ProgressWheel *loader() const { return m_loader; }

    // The label's text as given (carriage returns end its lines).
    void setText(const QString &text);
    QString text() const { return m_textAsGiven; }

    // Shows the sheet on the window (centred when there is none) without blocking the
    // caller, nor the window (showWaitSheet); a sheet already showing stays as it is.
    void ShowWithin(QWidget *window);

public Q_SLOTS:
    // Only the installer closes the sheet, never Escape.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit collectWindow(QWidget *parent = nullptr);

    Label *m_text;
    ProgressWheel *m_loader;
    QString m_textAsGiven;
};
