#pragma once

#include <QList>
#include <QStackedWidget>

#include <functional>

// A page panel whose pages are made the first time they are shown or handed out: until
// then a plain stand-in holds the page's index. Made pages stand in the panel exactly as
// eagerly made ones would (same index, same parent).
//
// setCurrentIndex, widget and currentWidget shadow QStackedWidget's so that callers
// holding the panel as a LazyPagePanel make the page before it shows; a stand-in shown by
// any other way is replaced by its page from the event loop.
class LazyPagePanel : public QStackedWidget
{
public:
    using Maker = std::function<QWidget *()>;

    explicit LazyPagePanel(QWidget *parent);

    // Adds a page at the next index; `make` builds it (a child of this panel) on first use.
    void addLazyPage(Maker make);
    // Adds a page made already at the next index.
    void addMadePage(QWidget *page);
    // The page at `index`, made now if it was not yet; null for an index out of range.
    QWidget *page(int index);
    bool isMade(int index) const;
    void makeAll();

    void setCurrentIndex(int index);
    QWidget *widget(int index) { return page(index); }
    QWidget *currentWidget() { return page(currentIndex()); }

private:
    QList<Maker> m_makers;   // a made page's maker is empty
};
