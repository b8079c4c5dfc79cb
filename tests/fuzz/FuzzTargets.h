#pragma once

#include <QByteArray>
#include <QString>

// The readers of outside files, fed any bytes. Each returns the empty text, or what broke
// an invariant the rest of the utility relies on. The sanitizers catch the rest (undefined
// behaviour, memory errors). Run by libFuzzer where clang is there, and by test_fuzz over
// the corpus in the tree.
namespace FuzzTargets {

// A queue's PPD text read back: stored settings and the PageSize group.
QString settingsReader(const QByteArray &data);

// A settings export read back: stored settings and its size lines.
QString sizeLines(const QByteArray &data);

// A settings file imported: when the import takes it, exporting what it loaded and
// importing that gives back the same settings and sizes, and the same export.
QString settingsFile(const QByteArray &data);

} // namespace FuzzTargets
