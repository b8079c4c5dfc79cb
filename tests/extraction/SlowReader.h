#pragma once

// The editor's reader program behind a start that takes a second, so that a file handed to
// the editor is still being read while a test acts; and a file dropped as a drag drops it.
#include "ScopedEnv.h"
#include "TestSupport.h"
#include "platform/Paths.h"
#include "platform/ShellQuote.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>

// While it lives, every reader the editor starts is the slow one. Each start leaves a mark
// before its second's wait: the editor is then waiting for the reader's first answer.
class SlowReaderProgram
{
public:
    SlowReaderProgram()
    {
        TestSupport::writeFile(QDir(m_resources.path()).filePath(QStringLiteral("tolvane-pdf-pages")),
                               "#!/bin/sh\n: > " + Shell::quote(mark()).toUtf8() + "\nsleep 1\nexec "
                                   + Shell::quote(m_reader).toUtf8() + " \"$@\"\n",
                               0700);
    }

    bool started() const { return QFile::exists(mark()); }

    // Runs `act` once from the event loop, as soon as a reader has started; nothing if
    // `context` goes first.
    void whenStarted(QObject *context, std::function<void()> act) const
    {
        auto *poll = new QTimer(context);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, act] {
            if (!started())
                return;
            poll->stop();
            poll->deleteLater();
            act();
        });
        poll->start(10);
    }

private:
    QString mark() const { return QDir(m_resources.path()).filePath(QStringLiteral("started")); }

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
