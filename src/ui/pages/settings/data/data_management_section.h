#pragma once

#include "analysis/transfer/transfer_types.h"
#include "ui/kit/date_time_picker.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace orvane {

class BusyButton;
class Clock;
class DatabaseWorker;
class JobControl;
class JobProgressView;
class SegmentedButton;
class UrlOpener;

// What the data section works with. The pickers and the opener are the kit's in the app and fakes in tests.
struct DataSectionServices {
    DatabaseWorker& store;
    const Clock& clock;
    DateTimePicker& picker;
    UrlOpener& opener;
    // Asks for a JSON file to import and returns at once; `answered` gets the chosen file's path, or nothing when
    // the pick is cancelled, and until then the window is blocked. Empty: the system's file dialog.
    std::function<void(QWidget* context, std::function<void(std::optional<QString> path)> answered)> pickImportFile{};
    // Shows the "Data Details" page; empty: the page opens over the window and its back button closes it.
    std::function<void(QWidget* page)> openPage{};
    QString exportsFolder{}; // empty: the documents folder's "exports"
};

// The settings section "Data": exporting chosen kinds of data as one JSON file or a folder of CSV files,
// importing a JSON export by merging or replacing, and the entry to the usage record editor. A standalone
// view: every choice lives here and starts from its initial value whenever the section is built. Export and
// import run as jobs of the database worker, each with its progress and a Cancel under its own button; one
// does not hold the other back.
class DataManagementSection final : public QWidget {
    Q_OBJECT
public:
    explicit DataManagementSection(DataSectionServices services, QWidget* parent = nullptr);

    // "1023 B", "1.5 KB", "1.0 MB".
    static QString formatFileSize(qint64 bytes);

    // The state, for the settings page's tests and the screenshot tool.
    ExportFormat exportFormat() const { return m_format; }
    const std::optional<DateRange>& dateRange() const { return m_range; }
    const QList<ExportDataType>& dataTypes() const { return m_types; }
    ImportMode importMode() const { return m_mode; }
    const std::optional<QString>& importFile() const { return m_importFile; }
    void setImportFile(std::optional<QString> path); // as a pick would

    QCoro::Task<> pickDateRange();
    QCoro::Task<> doExport();
    void pickImportFile(); // a chosen file becomes the import file; nothing else in the window acts meanwhile
    QCoro::Task<> doImport();
    JobProgressView* exportProgress() const { return m_exportProgress; }
    JobProgressView* importProgress() const { return m_importProgress; }
    void openDataDetails();

protected:
    void changeEvent(QEvent* event) override;

private:
    void openFolder(const QString& path);
    std::shared_ptr<JobControl> startJob(JobProgressView& progress, QWidget& startedBy);
    void endJob(JobProgressView& progress);
    void renderTexts();
    void renderState();

    DataSectionServices m_services;
    ExportFormat m_format = ExportFormat::Json;
    std::optional<DateRange> m_range;
    QList<ExportDataType> m_types = kAllExportDataTypes;
    bool m_exporting = false;
    ImportMode m_mode = ImportMode::Merge;
    std::optional<QString> m_importFile;
    bool m_importing = false;

    QLabel* m_exportHeading;
    QLabel* m_formatLabel;
    SegmentedButton* m_formatChoice;
    QLabel* m_rangeLabel;
    QLabel* m_rangeValue;
    QToolButton* m_clearRange;
    QToolButton* m_pickRange;
    QLabel* m_typesLabel;
    QList<QCheckBox*> m_typeBoxes;
    BusyButton* m_exportButton;
    JobProgressView* m_exportProgress;
    QLabel* m_csvNote;
    QLabel* m_importHeading;
    QLabel* m_fileLabel;
    QLabel* m_fileValue;
    QPushButton* m_selectFile;
    QLabel* m_modeLabel;
    SegmentedButton* m_modeChoice;
    QLabel* m_modeNote;
    BusyButton* m_importButton;
    JobProgressView* m_importProgress;
    QPushButton* m_detailsCard;
    QLabel* m_detailsTitle;
    QLabel* m_detailsLine;
};

} // namespace orvane
