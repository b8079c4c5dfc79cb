#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QTimer;

// The wait sheet over the main window while the credentials are asked for and the
// driver's components are checked: a centred text and a turning wheel. One shared
// instance, made on first use and gone once closed.
class collectWindow : public QDialog
{
    Q_OBJECT
public:
    // A small turning progress wheel.
    class Wheel : public QWidget
    {
    public:
        explicit Wheel(QWidget *parent = nullptr);
        void startAnimation();
        void stopAnimation();
        bool isAnimating() const;

    protected:
        void paintEvent(QPaintEvent *event) override;

    private:
        QTimer *m_timer;
        int m_step = 0;
    };

    // The shared instance, made when there is none.
    static collectWindow *instance();
    // Whether the shared instance exists now.
    static bool exists();

    QLabel *StaticText1() const { return m_text; }
    Wheel *loader() const { return m_loader; }

    // The label's text as given (carriage returns end its lines).
    void setText(const QString &text);
    QString text() const { return m_textAsGiven; }

    // Shows the sheet on the window (a plain window when there is none) without
    // blocking; a sheet already showing stays as it is.
    void ShowWithin(QWidget *window);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit collectWindow(QWidget *parent = nullptr);

    QLabel *m_text;
    Wheel *m_loader;
    QString m_textAsGiven;
};
