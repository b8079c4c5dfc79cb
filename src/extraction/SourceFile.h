#pragma once

#include <QString>

// Files the extraction source comes from when named from outside the window's own
// chooser (the command line, the desktop, a drop).
namespace SourceFile {

// Empty when the path names a readable regular file; else the message that refuses it.
QString refusal(const QString &path);

} // namespace SourceFile
