#include "gui/WindowSlot.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>

WindowSlot::WindowSlot() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return;
    for (int place = 0; place < Places; ++place) {
        const QByteArray name = QFile::encodeName(
            QDir(folder).filePath(QStringLiteral("brindle-window-%1.lock").arg(place)));
        UniqueFd fd(::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        if (fd.Get() < 0)
            return;
        // Held by the open file: it goes with the process, however that ends.
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) {
            lock = std::move(fd);
            index = place;
            return;
        }
    }
    index = Places; // all taken: beyond the last, as far as the screen lets it go
}
