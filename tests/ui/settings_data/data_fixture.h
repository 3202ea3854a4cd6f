#pragma once

#include "support/fake_date_time_picker.h"
#include "ui/kit/date_time_picker.h"
#include "ui/kit/url_opener.h"
#include "ui/section_window_test.h"

namespace orvane::test {

class RecordingOpener final : public UrlOpener {
public:
    QStringList folders;
    bool openUrl(const QUrl&) override { return false; }
    bool openFolder(const QString& path) override
    {
        folders.append(path);
        return true;
    }
};

// The window, with a fake picker and a recording opener for the views.
class DataViewTest : public SectionWindowTest {
protected:
    FakeDateTimePicker picker;
    RecordingOpener opener;
};

} // namespace orvane::test
