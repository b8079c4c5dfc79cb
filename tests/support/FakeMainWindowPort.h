/*
 * Stands in for MainWindowPort in tests by recording each command in a public field, as a counter
 * or as a list in call order. Queries answer from fields, either the value a command stored last
 * or one the test set beforehand. A test arranges these fields, drives the code under test and
 * then reads what was recorded.
 */
#pragma once

#include "port/MainWindowPort.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

// A main window for tests of a page or window that must not build the real one: it
// records what is asked of it. It is current() for as long as it lives.
class FakeMainWindowPort : public MainWindowPort
{
public:
    RunFlags runFlags;
    QWidget parent;
    int page = 0;
    // Starts on wizard page 0 and the install tab until showWizardPage or selectTab moves them;
    // both also log every move, repeats included.
    int tab = kInstallTab;
    QList<int> pagesShown;
    QList<int> tabsSelected;
    int installTabPanels = 0;
    QList<int> heights;
    QList<int> statuses;
    int installs = 0;
    QString printerName;
    QString location;
    QString aliasName;
    int sizeListRestarts = 0;
    QList<QStringList> sizeRows;
    QString chosenPrinterRow;
    // Set by the test; chosenModel hands out this same pointer, shared with the caller, and
    // printerRow answers from chosenPrinterRow in the same way.
    std::shared_ptr<PrinterModel> model;
    QList<bool> printerPagePreparations;
    QList<int> printerFaces;
    QList<bool> installingWheel;
    QStringList modelsChosen;
    struct StatusScreen {
        QString text;
        int textSize;
        bool working;
    };
    QList<StatusScreen> statusScreens;
    QHash<QString, QString> popupTexts;

    RunFlags &flags() override { return runFlags; }
    // The parent is a member, so anything asked to use it can rely on it only while the fake
    // lives.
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
    void showInstallTabPanel() override { ++installTabPanels; }
    void animateHeight(int height) override { heights.append(height); }
    void installPrinter() override { ++installs; }
    void installStatus(int state) override { statuses.append(state); }
    void prefillPrinterName(const QString &name) override { printerName = name; }
    // Answers what prefillPrinterName stored last, or what the test put in printerName directly.
    QString proposedPrinterName() const override { return printerName; }
    void prefillLocation(const QString &l) override { location = l; }
    void setAliasName(const QString &name) override { aliasName = name; }
    void restartSizeList() override { ++sizeListRestarts; }
    void replaceWizardSizeRows(const QList<QStringList> &rows) override { sizeRows = rows; }
    QString printerRow() const override { return chosenPrinterRow; }
    std::shared_ptr<PrinterModel> chosenModel() const override { return model; }
    void preparePrinterPage(bool network) override { printerPagePreparations.append(network); }
    void showPrinterFace(int face) override { printerFaces.append(face); }
    void spinInstallingWheel(bool on) override { installingWheel.append(on); }
    void chooseModel(const QString &model) override { modelsChosen.append(model); }
    void showStatusScreen(const QString &text, int textSize, bool working) override
    {
        // Each call appends one entry, so a test can check the order of screens and the text size
        // and working flag of each.
        statusScreens.append({text, textSize, working});
    }
    // A name missing from popupTexts gives an empty QString.
    QString popupText(const QString &name) const override { return popupTexts.value(name); }
};
