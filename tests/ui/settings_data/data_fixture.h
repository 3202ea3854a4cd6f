#pragma once

#include "support/fake_date_time_picker.h"
#include "ui/kit/date_time_picker.h"
#include "ui/kit/url_opener.h"
#include "ui/section_window_test.h"

namespace orvane::test {

class RecordingOpener final : public UrlOpener {
public:
    QStringList folders;
    QCoro::Task<bool> openUrl(QUrl) override { co_return false; }
    QCoro::Task<bool> openFolder(QString path) override
    {
        folders.append(path);
        co_return true;
    }
};

// The window, with a fake picker and a recording opener for the views.
class DataViewTest : public SectionWindowTest {
protected:
    FakeDateTimePicker picker;
    RecordingOpener opener;
};

} // namespace orvane::test
