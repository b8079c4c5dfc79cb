#include "admin/collectWindow.h"

#include "admin/LineEnds.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

QPointer<collectWindow> &shared()
{
    static QPointer<collectWindow> window;
    return window;
}

constexpr int kSpokes = 12;

} // namespace

collectWindow::Wheel::Wheel(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
}

void collectWindow::Wheel::startAnimation() { m_timer->start(); }
void collectWindow::Wheel::stopAnimation() { m_timer->stop(); }
bool collectWindow::Wheel::isAnimating() const { return m_timer->isActive(); }

void collectWindow::Wheel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    p.translate(width() / 2.0, height() / 2.0);
    const qreal outer = side / 2.0 - 1;
    const qreal inner = outer * 0.45;
    QPen pen;
    pen.setWidthF(qMax<qreal>(2.0, side / 10.0));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is darkest; the ones behind it fade.
        const int age = (m_step - i + kSpokes) % kSpokes;
        pen.setColor(QColor(80, 80, 80, 255 - age * 200 / kSpokes));
        p.setPen(pen);
        p.save();
        p.rotate(i * 360.0 / kSpokes);
        p.drawLine(QPointF(0, -inner), QPointF(0, -outer));
        p.restore();
    }
}

collectWindow::collectWindow(QWidget *parent)
    : QDialog(parent, Qt::Sheet)
    , m_text(new QLabel(this))
    , m_loader(new Wheel(this))
{
    setObjectName(QStringLiteral("collectWindow"));
    setWindowTitle(QStringLiteral("Collecting"));
    setFixedSize(438, 132);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 255));
    setPalette(palette);

    m_text->setObjectName(QStringLiteral("StaticText1"));
    m_text->setGeometry(65, 14, 308, 64);
    m_text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_text->setWordWrap(true);
    QFont font = m_text->font();
    font.setPixelSize(16);
    m_text->setFont(font);
    QPalette textPalette = m_text->palette();
    textPalette.setColor(QPalette::WindowText, Qt::black);
    textPalette.setColor(QPalette::Window, QColor(255, 255, 255));
    m_text->setPalette(textPalette);
    m_text->setAutoFillBackground(true);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    setText(QStringLiteral("Collecting Printer Information\r\rPlease Wait"));

    m_loader->setObjectName(QStringLiteral("loader"));
    m_loader->setGeometry(195, 85, 48, 31);
}

collectWindow *collectWindow::instance()
{
    if (!shared())
        shared() = new collectWindow;
    return shared();
}

bool collectWindow::exists()
{
    return !shared().isNull();
}

void collectWindow::setText(const QString &text)
{
    m_textAsGiven = text;
    m_text->setText(LineEnds::shown(text));
}

void collectWindow::ShowWithin(QWidget *window)
{
    if (isVisible())
        return;
    if (window && parentWidget() != window)
        setParent(window, windowFlags() | Qt::Sheet);
    setWindowModality(window ? Qt::WindowModal : Qt::NonModal);
    show();
}

void collectWindow::closeEvent(QCloseEvent *event)
{
    // Once closed the shared instance is gone; the next use makes a new one.
    m_loader->stopAnimation();
    if (shared() == this)
        shared() = nullptr;
    deleteLater();
    QDialog::closeEvent(event);
}
