#pragma once

#include "port/MainWindowPort.h"

#include <QHash>
#include <QList>
#include <QWidget>

// A main window for tests of a page or window that must not build the real one: it
// records what is asked of it. It is current() for as long as it lives.
class FakeMainWindowPort : public MainWindowPort
{
public:
    RunFlags runFlags;
    QWidget parent;
    int page = 0;
    int tab = kInstallTab;
    QList<int> pagesShown;
    QList<int> tabsSelected;
    QList<int> heights;
    QList<int> statuses;
    int installs = 0;
    QHash<QString, QString> popupTexts;

    RunFlags &flags() override { return runFlags; }
    QWidget *sheetParent() override { return &parent; }
    void showWizardPage(int p) override
    {
        page = p;
        pagesShown.append(p);
    }
    int wizardPage() const override { return page; }
    void selectTab(int t) override
    {
        tab = t;
        tabsSelected.append(t);
    }
    int shownTab() const override { return tab; }
    void animateHeight(int height) override { heights.append(height); }
    void installPrinter() override { ++installs; }
    void installStatus(int state) override { statuses.append(state); }
    QString popupText(const QString &name) const override { return popupTexts.value(name); }
};
