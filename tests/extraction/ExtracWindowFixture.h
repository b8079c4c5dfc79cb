#pragma once

// The extraction window on the fake main window: a fresh record, three label sizes (4 x 6
// inches first), a screen 900 high unless a test says otherwise, the guide's web server on
// a closed loopback port. Every message is captured.
#include "../settings/SettingsFixture.h"

#include "Artifacts.h"
#include "ExtractionFixtures.h"
#include "FakeMainWindowPort.h"
#include "ScopedEnv.h"
#include "extraction/ExtracWindow.h"
#include "extraction/SelectCanvas.h"
#include "extraction/SelectControl.h"
#include "guide/instrWin.h"
#include "install/ExtractionImage.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

class ExtracWindowFixture : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        port = std::make_unique<FakeMainWindowPort>();
        ExtracWindow::screens() = [this] { return QList<QRect>{QRect(0, 0, 1440, screenHeight)}; };
        addSize("4 x 6", 4, 6);
        addSize("4 x 4", 4, 4);
        addSize("100 x 150 mm", 100, 150, true);
        UtilityMod::extractionImage.clear();
    }

    void TearDown() override
    {
        noticeHooks.clear();
        if (ExtracWindow *w = ExtracWindow::existing())
            delete w;
        if (instrWin *guide = instrWin::existing())
            delete guide;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ExtracWindow::screens() = [] {
            QList<QRect> all;
            for (const QScreen *screen : QGuiApplication::screens())
                all.append(screen->geometry());
            return all;
        };
        port.reset();
        UtilityMod::extractionImage.clear();
        SettingsFixture::TearDown();
    }

    ExtracWindow *open()
    {
        window = ExtracWindow::instance();
        return window;
    }

    SelectCanvas *editor() const { return window->SelectControl1->editCanvas(); }

    // A US Letter PDF of `pages` pages with a shipping label drawn on it.
    QString letterPdf(int pages = 1)
    {
        QList<ExtractionFixtures::PdfPage> list;
        for (int i = 0; i < pages; ++i)
            list.append({QPageSize(QPageSize::Letter), 100 + 20 * i, 100});
        return ExtractionFixtures::writePdf(dir, QStringLiteral("label%1.pdf").arg(pages), list);
    }

    static void pressReturn(QLineEdit *field, const QString &text)
    {
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    static void leave(QLineEdit *field, const QString &text)
    {
        field->setText(text);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(field, &out);
    }

    // Runs `answer` on the save notice once it shows modally, from the notice's own loop.
    // The hook ends with the test: `answer` may use its locals.
    static void whenNoticeShows(std::function<void(instrWin *)> answer)
    {
        noticeHooks.push_back(TestSupport::whenShownModal(
            instrWin::staticMetaObject,
            [answer = std::move(answer)](QWidget *notice) { answer(static_cast<instrWin *>(notice)); }));
    }

    // Lets closed windows go.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    static inline std::vector<TestSupport::ModalHook> noticeHooks;
    TestSupport::ScopedEnv webBase{"TOLVANE_WEB_BASE", QByteArray("http://127.0.0.1:9")};
    std::unique_ptr<FakeMainWindowPort> port;
    int screenHeight = 900;
    ExtracWindow *window = nullptr;
    QTemporaryDir dir;
};
