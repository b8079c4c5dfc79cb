#pragma once

#include <QString>
#include <QStringList>

namespace Shell {

// The one quoting rule for values placed into a command line run by /bin/sh:
// the value in single quotes, each single quote inside written as '\''.
// The result is always exactly one shell word, whatever the value holds.
QString quote(const QString &value);

// Quotes each value and joins them with single blanks.
QString quoteAll(const QStringList &values);

// A line holding one simple command, made to replace the shell that runs it: the
// shell execs the command instead of forking it and waiting, one process fewer.
QString inPlace(const QString &simpleCommand);

} // namespace Shell
