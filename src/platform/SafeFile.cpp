/*
 * Writes a file through a hidden temporary sibling and a rename, so the target holds either its
 * old bytes or all the new ones. Only replace() makes a Writer: it buffers what the fill callback
 * hands it, and replace() flushes it and reads its first error. The byte-array replace() takes the
 * same path with a callback that writes once. createExclusive() writes straight to a new file with
 * no temporary.
 */
#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFile {
namespace {

bool failed(QString *error, int code)
{
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(code));
    return false;
}

// Retries a write cut by a signal and resumes after a partial one; a write that takes nothing
// counts as a full disk, so errno is always set when this returns false.
bool writeAll(int fd, const char *data, qsizetype left)
{
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

} // namespace

bool replace(const QString &path, const QByteArray &bytes, QString *error)
{
    return replace(path, [&bytes](Writer &out) { out.write(bytes); }, error);
}

// Large enough that a file of a few megabytes takes few writes, small enough to stay in
// the allocator's heap rather than be mapped anew each time.
constexpr qsizetype kWriterBuffer = 64 * 1024;

Writer::Writer(int fd)
    : mFd(fd)
    , mSize(kWriterBuffer)
    , mBuffer(new char[kWriterBuffer])
{
}

Writer::~Writer() = default;

bool Writer::flush()
{
    // After the first failure nothing more is written, yet the buffer still empties, so later
    // pieces keep starting at its front.
    if (mError == 0 && mUsed > 0 && !writeAll(mFd, mBuffer.get(), mUsed))
        mError = errno;
    mUsed = 0;
    return mError == 0;
}

char *Writer::room(qsizetype size)
{
    if (mUsed + size > mSize) {
        flush();
        if (size > mSize) {
            mBuffer.reset(new char[size]);
            mSize = size;
        }
    }
    return mBuffer.get() + mUsed;
}

void Writer::write(const char *data, qsizetype size)
{
    if (size >= mSize) {
        // Large pieces go out as they are, after what came before them.
        if (flush() && !writeAll(mFd, data, size))
            mError = errno;
        return;
    }
    std::memcpy(room(size), data, size_t(size));
    advance(size);
}

bool replace(const QString &path, const std::function<void(Writer &)> &fill, QString *error)
{
    const QFileInfo info(path);
    QByteArray temp = QFile::encodeName(info.absolutePath() + QLatin1String("/.") + info.fileName()
                                        + QLatin1String(".XXXXXX"));
    // The six X's become a unique suffix, and the leading dot hides the temporary; it stays in the
    // target's folder so the rename never crosses file systems.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(error, errno);

    int code = 0;
    {
        Writer out(fd);
        fill(out);
        if (!out.flush())
            code = out.mError;
    }
    // The sync comes before the close and the rename, so the bytes are on disk before the name
    // points at them.
    if (code == 0 && (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0))
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0 && ::rename(temp.constData(), QFile::encodeName(path).constData()) != 0)
        code = errno;
    if (code != 0) {
        ::unlink(temp.constData());
        return failed(error, code);
    }
    return true;
}

bool createExclusive(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (!writeAll(fd, bytes.constData(), bytes.size())) {
        ::close(fd);
        ::unlink(name.constData());
        return false;
    }
    return ::close(fd) == 0;
}

} // namespace SafeFile
