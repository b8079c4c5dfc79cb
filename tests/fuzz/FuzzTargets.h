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

// The print queue window's replies: the first line names the queue, the rest is what
// lpq, lpstat -p and lpoptions -p answered about it.
QString queueReplies(const QByteArray &data);

// The backends' device listings: the text before the first NUL is the tusb listing, the
// rest the usb listing; the whole is also read as a dnssd listing.
QString deviceListings(const QByteArray &data);

// One answer datagram of a machine sharing printers.
QString sharedPrinterAnswer(const QByteArray &data);

// One guide's main.json of the instructions package.
QString instructionsJson(const QByteArray &data);

// The PPD writer over a record built from the bytes: lines up to the first empty one are
// settings ("key=value"), the rest label sizes ("name!-!width!-!height"). They go in a
// settings file through the import, so only a record the utility takes is written; the
// writer then gives an error told to the user or a PPD whose stored settings read back as
// the record's, whose lines fit the PPD's line limit, and in which each option offers each
// choice once and names one of them as its default.
QString ppdWriter(const QByteArray &data);

// The help page cutter over a page from the network (the bytes before the first null byte):
// what it passes on, as Qt's rich text reads it, stays within every bound (tables within
// tables, their columns and cells, cell spans and the grid cells they add, list items,
// pictures and their sources, text), sets no font size or family, and a cut page ends with
// the note; the viewer sets, lays out (to a positive, finite height) and paints it at 600 x
// 400 within four times the processor time its trial allows a page, and takes no picture
// from a file or the page's addresses. Then the viewer loads the page from a server in this
// process, its trial program included, with the bytes after the null byte served as every
// picture of the page's host: it is shown, or refused only for its trial's time or memory,
// and a picture shown is what those bytes decode to, within the page's pixels.
QString htmlPage(const QByteArray &data);

} // namespace FuzzTargets
