#include "core/file_replace.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <system_error>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;

TEST(FileReplace, AWriteThatCannotBeCompletedKeepsTheFileAsItWasAndSaysWhyInTheSystemsWords)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"state.json"_s);
    ASSERT_TRUE(replaceFile(path, "{\"kept\":true}"));

    {
        const test::FileSizeLimit fullDisk(64);
        QString error;
        EXPECT_FALSE(replaceFile(path, QByteArray(4096, 'x'), &error));
        EXPECT_EQ(error.toStdString(), std::generic_category().message(EFBIG)) << "not Qt's \"Unknown error\"";
    }

    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "{\"kept\":true}");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{u"state.json"_s}) << "no temporary file is left";
}

} // namespace
} // namespace orvane
