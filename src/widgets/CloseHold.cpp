#include "widgets/CloseHold.h"

#include <QEvent>

namespace {

// One per held window: counts the holds and keeps the close, or the deletion, asked meanwhile.
class CloseKeeper : public QObject
{
public:
    explicit CloseKeeper(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

    int depth = 0;
    bool closeAsked = false;
    bool deleteAsked = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Close:
            closeAsked = true;
            // Ignored, not only eaten: an eaten close event still counts as accepted.
            event->ignore();
            return true;
        case QEvent::DeferredDelete:
            // A dialog's Escape hides it with no close event, and a closed window with
            // WA_DeleteOnClose deletes itself later: neither frees it under the handler.
            deleteAsked = true;
            return true;
        default:
            return false;
        }
    }
};

CloseKeeper *keeperOf(QWidget *window)
{
    for (QObject *child : window->children())
        if (auto *keeper = dynamic_cast<CloseKeeper *>(child))
            return keeper;
    return nullptr;
}

} // namespace

CloseHold::CloseHold(QWidget *window)
    : m_window(window)
{
    if (!window)
        return;
    CloseKeeper *keeper = keeperOf(window);
    if (!keeper)
        keeper = new CloseKeeper(window);
    ++keeper->depth;
}

CloseHold::~CloseHold()
{
    if (!m_window)
        return;
    CloseKeeper *keeper = keeperOf(m_window);
    if (!keeper || --keeper->depth > 0)
        return;
    const bool closeAsked = keeper->closeAsked;
    const bool deleteAsked = keeper->deleteAsked;
    delete keeper;
    if (closeAsked)
        m_window->close();
    if (deleteAsked && m_window)
        m_window->deleteLater();
}
