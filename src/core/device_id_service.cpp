#include "core/device_id_service.h"

#include "core/file_replace.h"
#include "core/platform_id.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUuid>

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

const QString kPreferenceKey = u"device_uuid"_s;
const QString kFileName = u"device_id.txt"_s;

QString fileIn(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location) + u'/' + kFileName;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    return replaceFile(path, content);
}

std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return content;
}

// An earlier release kept the file in the documents folder. It moves only once the copy is safely written.
void migrateLegacyFile(const QString& supportFile)
{
    if (QFileInfo::exists(supportFile))
        return;
    const QString legacyFile = fileIn(QStandardPaths::DocumentsLocation);
    const auto content = readFile(legacyFile);
    if (content && writeFile(supportFile, *content))
        QFile::remove(legacyFile);
}

void requireHealthy(const QSettings& preferences, const char* what)
{
    if (preferences.status() != QSettings::NoError)
        throw std::runtime_error(std::string("Device id preference cannot be ") + what + ": "
                                 + preferences.fileName().toStdString());
}

} // namespace

QString DeviceIdService::getDeviceId()
{
    const QString supportFile = fileIn(QStandardPaths::AppDataLocation);
    migrateLegacyFile(supportFile);

    QSettings preferences(QSettings::NativeFormat, QSettings::UserScope, u"Orvane"_s, u"Orvane"_s);
    requireHealthy(preferences, "read");
    // A blank value would give every installation the same bare prefix as its id: treat it as absent.
    QString uuid = preferences.value(kPreferenceKey).toString().trimmed();

    if (uuid.isEmpty()) {
        if (const auto content = readFile(supportFile)) {
            uuid = QString::fromUtf8(*content).trimmed();
            if (!uuid.isEmpty()) {
                preferences.setValue(kPreferenceKey, uuid);
                preferences.sync(); // a failure here leaves the file as the only copy, which is still readable
            }
        }
    }

    if (uuid.isEmpty()) {
        uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        preferences.setValue(kPreferenceKey, uuid);
        preferences.sync();
        requireHealthy(preferences, "stored");
        writeFile(supportFile, uuid.toUtf8());
    } else if (!QFileInfo::exists(supportFile)) {
        writeFile(supportFile, uuid.toUtf8());
    }

    return kDeviceIdPrefix + u'-' + uuid;
}

} // namespace orvane
