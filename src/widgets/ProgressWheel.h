#pragma once

#include <QTimer>
#include <QWidget>

// The small spinning wheel shown during long work: twelve spokes, the brightest one turning
// while it spins; when stopped it shows the spokes at rest.
class ProgressWheel : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressWheel(QWidget *parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isSpinning() const { return mTimer.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer mTimer;
    int mStep = 0;
};
