#include "core/device_id_service.h"
#include "core/platform_id.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QUuid>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

const QString kUuidA = u"0b7e1d5c-3a6f-4c1e-9d2a-5f8b7c6d4e3a"_s;
const QString kUuidB = u"9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d"_s;

class DeviceIdTest : public test::TempHomeTest {
protected:
    static QSettings preferences() { return {QSettings::NativeFormat, QSettings::UserScope, u"Orvane"_s, u"Orvane"_s}; }
    static QString storedPreference() { return preferences().value(u"device_uuid"_s).toString(); }
    static void storePreference(const QString& value) { preferences().setValue(u"device_uuid"_s, value); }

    QString supportFile() const { return dataPath() + u"/device_id.txt"_s; }
    QString legacyFile() const { return documentsPath() + u"/device_id.txt"_s; }

    static void write(const QString& path, const QString& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.toUtf8());
    }
    static std::optional<QString> read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QString::fromUtf8(file.readAll());
    }
};

// Nothing stored at all: a fresh version-4 UUID in lower-case hyphenated form.
void expectFreshUuid(const QString& uuid)
{
    EXPECT_EQ(uuid.size(), 36);
    EXPECT_EQ(uuid, uuid.toLower());
    const QUuid parsed = QUuid::fromString(uuid);
    EXPECT_FALSE(parsed.isNull());
    EXPECT_EQ(parsed.version(), QUuid::Random);
}

struct StoreCase {
    const char* name;
    std::optional<QString> preference;
    std::optional<QString> supportFile;
    std::optional<QString> legacyFile;
    std::optional<QString> expectedUuid;     // none: a new one is made
    std::optional<QString> expectedFile;     // none: the UUID alone
    bool legacyRemains;
};

class DeviceIdStores : public DeviceIdTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(DeviceIdStores, ReturnsPrefixedUuidAndRepairsCopies)
{
    const StoreCase& c = GetParam();
    if (c.preference)
        storePreference(*c.preference);
    if (c.supportFile)
        write(supportFile(), *c.supportFile);
    if (c.legacyFile)
        write(legacyFile(), *c.legacyFile);

    const QString id = DeviceIdService::getDeviceId();

    ASSERT_TRUE(id.startsWith(kDeviceIdPrefix + u'-'));
    const QString uuid = id.mid(kDeviceIdPrefix.size() + 1);
    if (c.expectedUuid)
        EXPECT_EQ(uuid, *c.expectedUuid);
    else
        expectFreshUuid(uuid);
    EXPECT_EQ(storedPreference(), uuid);
    EXPECT_EQ(read(supportFile()), c.expectedFile.value_or(uuid));
    EXPECT_EQ(QFile::exists(legacyFile()), c.legacyRemains);
    EXPECT_EQ(DeviceIdService::getDeviceId(), id);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceIdStores, ::testing::Values(
    StoreCase{"FirstRunStoresBoth", {}, {}, {}, {}, {}, false},
    StoreCase{"FileRestoresPreference", {}, u"  "_s + kUuidA + u"\n"_s, {}, kUuidA, u"  "_s + kUuidA + u"\n"_s, false},
    StoreCase{"PreferenceRestoresFile", kUuidA, {}, {}, kUuidA, {}, false},
    StoreCase{"PreferenceWinsOverFile", kUuidA, kUuidB, {}, kUuidA, kUuidB, false},
    StoreCase{"LegacyFileMoves", {}, {}, kUuidA + u"\n"_s, kUuidA, kUuidA + u"\n"_s, false},
    StoreCase{"LegacyFileIgnoredBesideCurrentFile", {}, kUuidB, kUuidA, kUuidB, kUuidB, true},
    StoreCase{"BlankFileCountsAsAbsent", {}, u" \n\t"_s, {}, {}, {}, false},
    StoreCase{"BlankPreferenceCountsAsAbsent", u"  "_s, kUuidA, {}, kUuidA, kUuidA, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceIdTest, UnusableDataFolderLeavesPreferenceAsTheOnlyCopy)
{
    const QString folder = dataPath();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    write(folder, u"not a folder"_s);

    const QString id = DeviceIdService::getDeviceId();

    EXPECT_EQ(id, kDeviceIdPrefix + u'-' + storedPreference());
    EXPECT_EQ(DeviceIdService::getDeviceId(), id);
}

TEST_F(DeviceIdTest, UnreadablePreferenceStoreThrows)
{
    // A folder where the preference file belongs cannot be read as one. The file copy must not hide that.
    ASSERT_TRUE(QDir().mkpath(preferences().fileName()));
    write(supportFile(), kUuidA);

    EXPECT_THROW(DeviceIdService::getDeviceId(), std::runtime_error);
}

TEST_F(DeviceIdTest, PreferenceStoreThatCannotKeepNewIdThrows)
{
    // A file where the preference folder belongs: reading finds nothing, storing fails.
    const QString folder = QFileInfo(preferences().fileName()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
    write(folder, u"not a folder"_s);

    EXPECT_THROW(DeviceIdService::getDeviceId(), std::runtime_error);
}

} // namespace
} // namespace orvane
