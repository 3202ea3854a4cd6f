#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvane::test {

// Points HOME and the XDG folders at a fresh temporary tree and turns on QStandardPaths' test mode, so that
// nothing touches the real user's files. Called once by the test main; TempHomeTest calls it per test.
void isolateHome();

// Lets the spawned tasks that this test started finish (up to timeoutMs, running the event loop) before it tears
// down the objects they wait on; one still waiting then would never finish and its memory would leak.
void waitForSpawnedTasks(int timeoutMs = 10000);

// Base fixture: every test gets its own empty HOME/XDG tree and a log that writes into it.
class TempHomeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString homePath() const;
    QString dataPath() const; // QStandardPaths::AppDataLocation, created
    QString documentsPath() const;
    // Lines of the application log that contain needle, after every pending line is written.
    static QStringList logLines(const QString& needle);

private:
    std::unique_ptr<QTemporaryDir> m_home;
};

} // namespace orvane::test
