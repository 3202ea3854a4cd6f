#include "core/file_replace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;

// Lowers the size a file of this process may grow to, as a full disk would stop it, until the end of the scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST(FileReplace, AWriteThatCannotBeCompletedKeepsTheFileAsItWas)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"state.json"_s);
    ASSERT_TRUE(replaceFile(path, "{\"kept\":true}"));

    {
        const FileSizeLimit fullDisk(64);
        QString error;
        EXPECT_FALSE(replaceFile(path, QByteArray(4096, 'x'), &error));
        EXPECT_FALSE(error.isEmpty());
    }

    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "{\"kept\":true}");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{u"state.json"_s}) << "no temporary file is left";
}

} // namespace
} // namespace orvane
