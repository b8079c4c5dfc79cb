#pragma once

#include <QTimer>
#include <QWidget>

// A small spinner: twelve spokes that turn while the wheel is enabled and shown, and stand
// still otherwise (a layout's "disabled" wheel is one that does not turn).
class ProgressWheel : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressWheel(QWidget *parent = nullptr);

    void startAnimation() { setEnabled(true); }
    void stopAnimation() { setEnabled(false); }
    bool isSpinning() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void follow();

    QTimer m_timer;
    int m_step = 0;
};
