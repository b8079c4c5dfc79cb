#include "app/LazyPagePanel.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// Holds a page's place until it is made.
class StandIn : public QWidget
{
public:
    StandIn(LazyPagePanel *panel)
        : QWidget(panel)
        , m_panel(panel)
    {
        setGeometry(panel->rect());
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        // Shown without the panel making the page first: swap it in once the switch is over.
        QTimer::singleShot(0, this, [this] {
            if (m_panel && m_panel->QStackedWidget::currentWidget() == this)
                m_panel->page(m_panel->indexOf(this));
        });
    }

private:
    QPointer<LazyPagePanel> m_panel;
};

} // namespace

LazyPagePanel::LazyPagePanel(QWidget *parent)
    : QStackedWidget(parent)
{
}

void LazyPagePanel::addLazyPage(Maker make)
{
    m_makers.append(std::move(make));
    addWidget(new StandIn(this));
}

void LazyPagePanel::addMadePage(QWidget *page)
{
    m_makers.append(Maker());
    addWidget(page);
}

bool LazyPagePanel::isMade(int index) const
{
    return index >= 0 && index < m_makers.size() && !m_makers.at(index);
}

QWidget *LazyPagePanel::page(int index)
{
    if (index < 0 || index >= m_makers.size() || !m_makers.at(index))
        return QStackedWidget::widget(index);
    // Taken first: a page that reaches its own index while it is being made gets the stand-in.
    const Maker make = std::exchange(m_makers[index], Maker());
    QWidget *standIn = QStackedWidget::widget(index);
    QWidget *made = make();

    // The swap is no page change.
    const QSignalBlocker quiet(this);
    const bool shown = QStackedWidget::currentIndex() == index;
    insertWidget(index, made);
    removeWidget(standIn);
    delete standIn;
    if (shown)
        QStackedWidget::setCurrentIndex(index);
    return made;
}

void LazyPagePanel::makeAll()
{
    for (int i = 0; i < m_makers.size(); ++i)
        page(i);
}

void LazyPagePanel::setCurrentIndex(int index)
{
    page(index);
    QStackedWidget::setCurrentIndex(index);
}
