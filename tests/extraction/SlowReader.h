#pragma once

// The editor's reader program behind a stand-in that stops at its start while a hook is
// armed, so that a file handed to the editor is still being read while a test acts; and a
// file dropped as a drag drops it.
#include "Handshake.h"
#include "ScopedEnv.h"
#include "TestSupport.h"
#include "platform/Paths.h"
#include "platform/ShellQuote.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

// While it lives, every reader the editor starts is the stand-in; started() says whether
// one started, whenStarted() acts while the editor waits for its first answer.
class SlowReaderProgram : public TestSupport::Handshake
{
public:
    SlowReaderProgram()
    {
        TestSupport::writeFile(QDir(m_resources.path()).filePath(QStringLiteral("tolvane-pdf-pages")),
                               "#!/bin/sh\n" + stop() + "exec " + Shell::quote(m_reader).toUtf8() + " \"$@\"\n", 0700);
    }

private:
    // The real reader, found before the folder below stands in for the Resources folder.
    const QString m_reader = Paths::resource(QStringLiteral("tolvane-pdf-pages"));
    QTemporaryDir m_resources;
    TestSupport::ScopedEnv m_resourcesEnv{"TOLVANE_RESOURCES", m_resources.path().toUtf8()};
};

// A file dropped on `widget` as the user drops it: the drag enters first, as a drop goes to
// the widget the drag is over.
inline void dropFile(QWidget *widget, const QString &file)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint at(20, 20);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
}
