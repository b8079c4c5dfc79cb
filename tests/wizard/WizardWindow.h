#pragma once

#include "WizardFixture.h"

#include "app/Window1.h"
#include "port/WizardFlow.h"

#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>

#include <memory>

// The real main window, shown offscreen, with a temporary root, the fake administrator
// runner's credentials and the shipped catalogue; the extraction window is a fake set by
// the test. Made afresh for each test.
class WizardWindow : public WizardFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

public:
    int page() const { return window->PagePanel3->currentIndex(); }
    void showPage(int page);
    // Clicks a button of the window by name; fails when it is not on the page shown.
    void click(const char *button);
    template <typename T>
    T *control(const char *name) const
    {
        T *found = window->control<T>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Chooses the row of a popup by its text.
    void choose(const char *popup, const QString &row);

    std::unique_ptr<TestSupport::TempRoot> root;
    Window1 *window = nullptr;
};
