#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <unistd.h>

#include <string>

namespace testutil {

// Runs a program to its end; whether it exited with 0. Its output, trimmed, goes to out.
inline bool RunQuietly(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        return false;
    }
    if (out != nullptr) {
        *out = p.readAllStandardOutput().trimmed();
    }
    return p.exitCode() == 0;
}

// A small exFAT image mounted through FUSE, as a USB stick is often formatted: a file system that
// ignores letter case. Mounting takes root, a loop device and FUSE; where one is missing, nothing
// is mounted and Reason says why.
class ExfatMount {
public:
    explicit ExfatMount(const QString& folder)
        : image_(folder + "/stick.img"), path_(folder + "/stick") {
        if (::geteuid() != 0) {
            reason_ = "mounting takes root";
            return;
        }
        QFile image(image_);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(32 << 20)) {
            reason_ = "no room for an image";
            return;
        }
        image.close();
        QByteArray device;
        if (!QDir().mkpath(path_) || !RunQuietly("mkfs.exfat", {image_})) {
            reason_ = "mkfs.exfat (exfatprogs) failed or is missing";
            return;
        }
        if (!RunQuietly("losetup", {"--find", "--show", image_}, &device)) {
            reason_ = "no loop device";
            return;
        }
        device_ = QString::fromUtf8(device);
        if (!RunQuietly("mount.exfat-fuse", {device_, path_})) {
            reason_ = "mount.exfat-fuse (exfat-fuse) failed or is missing";
            return;
        }
        mounted_ = true;
    }
    ExfatMount(const ExfatMount&) = delete;
    ExfatMount& operator=(const ExfatMount&) = delete;
    ~ExfatMount() {
        // The last process of a run may still hold the mount for a moment.
        for (int k = 0; mounted_ && k < 50; ++k) {
            mounted_ = !RunQuietly("fusermount", {"-u", path_});
            QThread::msleep(mounted_ ? 100 : 0);
        }
        if (mounted_) {
            RunQuietly("fusermount", {"-u", "-z", path_});
        }
        if (!device_.isEmpty()) {
            RunQuietly("losetup", {"-d", device_});
        }
    }
    bool Mounted() const { return mounted_; }
    const QString& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }

private:
    QString image_;
    QString path_;
    QString device_;
    bool mounted_ = false;
    std::string reason_;
};

}  // namespace testutil
