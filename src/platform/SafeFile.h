#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// Replaces a settings file whole, or not at all. The bytes go to a new file of the same
// folder (created exclusively), every write, the sync and the close are checked, and only
// then is it renamed over the path: a full disk keeps the old file. The rename replaces a
// symbolic link standing at the path itself, so nothing is ever written through a link.
namespace SafeFile {

// True once the file holds exactly `bytes` (mode 0644). On failure the path is as it was,
// no temporary file is left, and *error (when given) says why in the system's words.
[[nodiscard]] bool replace(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Takes the bytes of a file being written, in order, and hands them on in large writes.
// After a failed write the rest is dropped and replace() reports the failure.
class Writer
{
public:
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    void write(const char *data, qsizetype size);
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }
    // Room for `size` more bytes, to be filled in place and then taken with advance(size).
    char *room(qsizetype size);
    void advance(qsizetype size) { mUsed += size; }

private:
    friend bool replace(const QString &, const std::function<void(Writer &)> &, QString *);
    explicit Writer(int fd);
    bool flush();

    int mFd;
    int mError = 0;
    qsizetype mUsed = 0;
    qsizetype mSize;
    std::unique_ptr<char[]> mBuffer;
};

// The same for a file whose bytes `fill` hands to the writer: a large file is never held
// whole in memory.
[[nodiscard]] bool replace(const QString &path, const std::function<void(Writer &)> &fill, QString *error = nullptr);

// Creates a file that did not exist yet (mode 0600), never through a link, and writes the
// bytes. False when the path was taken or a write failed (then no file is left).
[[nodiscard]] bool createExclusive(const QString &path, const QByteArray &bytes);

} // namespace SafeFile
