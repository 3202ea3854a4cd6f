#include "ui/pages/settings/data/data_management_section.h"

#include "analysis/transfer/transfer_jobs.h"
#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/data_generation.h"
#include "core/date_format.h"
#include "core/spawn.h"
#include "store/database_worker.h"
#include "store/job_control.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/data_bound_dialog.h"
#include "ui/kit/divider.h"
#include "ui/kit/overlay.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/kit/segmented_button.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/url_opener.h"
#include "ui/kit/window_block.h"
#include "ui/pages/settings/data/data_details_page.h"
#include "ui/pages/settings/data/data_icons.h"
#include "ui/pages/settings/data/data_texts.h"
#include "ui/pages/settings/data/job_progress_view.h"
#include "ui/pages/settings/prompt_form.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"
#include "ui/text/free_space_text.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

constexpr Bi kTypeTexts[] = {text::data::kUsageRecords, text::data::kTasksAndSessions, text::data::kGoalsAndRecords,
                             text::data::kAiReports, text::data::kAppRules};

QLabel* label(QWidget* parent, TextStyle style = TextStyle::Body)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    setTextStyle(*l, style);
    return l;
}

QLabel* mutedLine(QWidget* parent)
{
    QLabel* l = label(parent, TextStyle::Caption);
    setTone(*l, ColorRole::TextMuted);
    l->setWordWrap(true);
    return l;
}

// A row of a title over a value line, with room for controls at its end.
QHBoxLayout* titledRow(QLabel* title, QLabel* value)
{
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(title);
    if (value)
        text->addWidget(value);
    auto* row = new QHBoxLayout;
    row->addLayout(text, 1);
    return row;
}

// The last element of a path, after a slash or a backslash (a Windows path shows its file name too).
QString lastPathElement(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

// Window-modal, not run in a loop of its own: the click (or a screen reader's Press) returns at once. The dialog
// belongs to the window, which stays enabled while it blocks what the window holds, and goes with the widget
// that asked for it.
void systemFilePicker(QWidget* context, std::function<void(std::optional<QString> path)> answered)
{
    auto* dialog = new QFileDialog(context->window(), t(text::data::kSelectFile),
                                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                   t(text::data::kJsonFiles));
    dialog->setObjectName(u"importFileDialog"_s);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, context, [dialog, answered = std::move(answered)](int result) {
        const QStringList files = dialog->selectedFiles();
        answered(result == QDialog::Accepted && !files.isEmpty() ? std::optional(files.first()) : std::nullopt);
    });
    QObject::connect(context, &QObject::destroyed, dialog, &QObject::deleteLater);
    dialog->open();
}

} // namespace

DataManagementSection::DataManagementSection(DataSectionServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_exportHeading(label(this, TextStyle::Heading))
    , m_formatLabel(label(this))
    , m_formatChoice(new SegmentedButton({u"JSON"_s, u"CSV"_s}, this))
    , m_rangeLabel(label(this))
    , m_rangeValue(label(this, TextStyle::Label))
    , m_clearRange(new QToolButton(this))
    , m_pickRange(new QToolButton(this))
    , m_typesLabel(label(this))
    , m_exportButton(new BusyButton(this))
    , m_exportProgress(new JobProgressView(this))
    , m_csvNote(mutedLine(this))
    , m_importHeading(label(this, TextStyle::Heading))
    , m_fileLabel(label(this))
    , m_fileValue(label(this, TextStyle::Label))
    , m_selectFile(new QPushButton(this))
    , m_modeLabel(label(this))
    , m_modeChoice(new SegmentedButton({QString(), QString()}, this))
    , m_modeNote(mutedLine(this))
    , m_importButton(new BusyButton(this))
    , m_importProgress(new JobProgressView(this))
    , m_detailsCard(new QPushButton(this))
    , m_detailsTitle(label(m_detailsCard, TextStyle::Strong))
    , m_detailsLine(mutedLine(m_detailsCard))
{
    if (!m_services.pickImportFile)
        m_services.pickImportFile = systemFilePicker;
    setObjectName(u"dataManagementSection"_s);
    m_formatChoice->setCurrentIndex(0);
    m_modeChoice->setCurrentIndex(0);
    m_rangeValue->setObjectName(u"rangeValue"_s);
    m_fileValue->setObjectName(u"fileValue"_s);
    m_fileValue->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    for (QToolButton* button : {m_clearRange, m_pickRange}) {
        button->setAutoRaise(true);
        button->setIconSize({20, 20});
        button->setCursor(Qt::PointingHandCursor);
    }
    m_clearRange->setObjectName(u"clearRange"_s);
    m_pickRange->setObjectName(u"pickRange"_s);
    m_clearRange->setIcon(data_icons::icon(data_icons::kClose, themeColor(ColorRole::Neutral600)));
    m_pickRange->setIcon(data_icons::icon(data_icons::kCalendar, themeColor(ColorRole::Accent)));
    for (BusyButton* button : {m_exportButton, m_importButton}) {
        button->setProperty("buttonStyle", u"filled"_s);
        button->setMinimumHeight(40);
        button->setIconSize({18, 18});
    }
    m_exportButton->setObjectName(u"export"_s);
    m_exportButton->setIcon(data_icons::icon(data_icons::kDownload, themeColor(ColorRole::OnAccent), 18));
    m_importButton->setObjectName(u"startImport"_s);
    m_importButton->setIcon(data_icons::icon(data_icons::kUpload, themeColor(ColorRole::OnAccent), 18));
    m_selectFile->setObjectName(u"selectFile"_s);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    // Export.
    layout->addWidget(m_exportHeading);
    QHBoxLayout* formatRow = titledRow(m_formatLabel, nullptr);
    formatRow->addWidget(m_formatChoice);
    layout->addLayout(formatRow);
    QHBoxLayout* rangeRow = titledRow(m_rangeLabel, m_rangeValue);
    rangeRow->addWidget(m_clearRange);
    rangeRow->addWidget(m_pickRange);
    layout->addLayout(rangeRow);
    layout->addWidget(m_typesLabel);
    for (int i = 0; i < kAllExportDataTypes.size(); ++i) {
        auto* box = new QCheckBox(this);
        box->setObjectName(u"type%1"_s.arg(i));
        box->setChecked(true);
        const ExportDataType type = kAllExportDataTypes[i];
        connect(box, &QCheckBox::toggled, this, [this, type](bool on) {
            m_types.removeAll(type);
            if (on) {
                // Kept in the order the boxes are shown.
                QList<ExportDataType> ordered;
                for (ExportDataType each : kAllExportDataTypes) {
                    if (each == type || m_types.contains(each))
                        ordered.append(each);
                }
                m_types = ordered;
            }
        });
        m_typeBoxes.append(box);
        layout->addWidget(box);
    }
    layout->addWidget(m_exportButton);
    layout->addWidget(m_exportProgress);
    layout->addWidget(m_csvNote);
    layout->addWidget(themeDivider(this));

    // Import.
    layout->addWidget(m_importHeading);
    QHBoxLayout* fileRow = titledRow(m_fileLabel, m_fileValue);
    fileRow->addWidget(m_selectFile);
    layout->addLayout(fileRow);
    QHBoxLayout* modeRow = titledRow(m_modeLabel, nullptr);
    modeRow->addWidget(m_modeChoice);
    layout->addLayout(modeRow);
    layout->addWidget(m_modeNote);
    layout->addWidget(m_importButton);
    layout->addWidget(m_importProgress);
    layout->addWidget(themeDivider(this));

    // The record editor's entry.
    m_detailsCard->setObjectName(u"dataDetails"_s);
    m_detailsCard->setMinimumHeight(64);
    m_detailsCard->setCursor(Qt::PointingHandCursor);
    auto* cardLayout = new QHBoxLayout(m_detailsCard);
    cardLayout->setContentsMargins(16, 10, 12, 10);
    auto* listIcon = new QLabel(m_detailsCard);
    listIcon->setPixmap(data_icons::icon(data_icons::kList, themeColor(ColorRole::Accent), 24).pixmap(24, 24));
    auto* cardText = new QVBoxLayout;
    cardText->setSpacing(2);
    cardText->addWidget(m_detailsTitle);
    cardText->addWidget(m_detailsLine);
    auto* chevron = new QLabel(m_detailsCard);
    chevron->setPixmap(data_icons::icon(data_icons::kChevronRight, themeColor(ColorRole::Neutral500), 22).pixmap(22, 22));
    cardLayout->addWidget(listIcon);
    cardLayout->addSpacing(8);
    cardLayout->addLayout(cardText, 1);
    cardLayout->addWidget(chevron);
    for (QWidget* child : m_detailsCard->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_detailsCard);
    layout->addStretch();

    connect(m_formatChoice, &SegmentedButton::currentChanged, this, [this](int index) {
        m_format = index == 1 ? ExportFormat::Csv : ExportFormat::Json;
        renderState();
    });
    connect(m_modeChoice, &SegmentedButton::currentChanged, this, [this](int index) {
        m_mode = index == 1 ? ImportMode::Replace : ImportMode::Merge;
        renderState();
    });
    connect(m_clearRange, &QToolButton::clicked, this, [this] {
        m_range.reset();
        renderState();
    });
    connect(m_pickRange, &QToolButton::clicked, this, [this] { spawn(pickDateRange(), u"data_pick_range"_s); });
    connect(m_exportButton, &QPushButton::clicked, this, [this] { spawn(doExport(), u"data_export"_s); });
    connect(m_selectFile, &QPushButton::clicked, this, &DataManagementSection::pickImportFile);
    connect(m_importButton, &QPushButton::clicked, this, [this] { spawn(doImport(), u"data_import"_s); });
    connect(m_detailsCard, &QPushButton::clicked, this, &DataManagementSection::openDataDetails);
    renderTexts();
    renderState();
}

QString DataManagementSection::formatFileSize(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + u" B"_s;
    if (bytes < 1024 * 1024)
        return QString::number(static_cast<double>(bytes) / 1024.0, 'f', 1) + u" KB"_s;
    return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1) + u" MB"_s;
}

void DataManagementSection::setImportFile(std::optional<QString> path)
{
    m_importFile = std::move(path);
    renderState();
}

QCoro::Task<> DataManagementSection::pickDateRange()
{
    QPointer self(this);
    const QDate today = m_services.clock.now().date();
    const DateRange initial = m_range.value_or(DateRange{m_services.clock.now().addSecs(-30 * 86'400).date(), today});
    const std::optional<DateRange> picked =
        co_await m_services.picker.pickDateRange(this, initial, QDate(2020, 1, 1), today);
    if (!self || !picked)
        co_return;
    m_range = picked;
    renderState();
}

std::shared_ptr<JobControl> DataManagementSection::startJob(JobProgressView& progress, QWidget& startedBy)
{
    auto control = std::make_shared<JobControl>();
    progress.watch(control, startedBy);
    renderState();
    return control;
}

void DataManagementSection::endJob(JobProgressView& progress)
{
    renderState(); // the button that started the job acts again, and takes the keys that Cancel had
    progress.stop();
}

QCoro::Task<> DataManagementSection::doExport()
{
    if (m_types.isEmpty()) {
        SnackBar::show(this, {t(text::data::kSelectAtLeastOne), SnackMessage::Kind::Warning});
        co_return;
    }
    if (m_exporting)
        co_return;
    QPointer self(this);
    m_exporting = true;
    std::shared_ptr<JobControl> control = startJob(*m_exportProgress, *m_exportButton);
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    if (m_range) {
        start = m_range->start.startOfDay();
        end = m_range->end.addDays(1).startOfDay(); // the last day is taken whole
    }
    ExportData job{m_types, m_format, start, end, m_services.clock, m_services.exportsFolder, control};
    std::optional<ExportResult> result;
    std::exception_ptr failure;
    bool cancelled = false;
    bool dataCleared = false;
    try {
        result = co_await m_services.store.readSnapshot(std::move(job));
    } catch (const JobCancelled&) {
        cancelled = true;
    } catch (const PastGenerationError&) {
        dataCleared = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_exporting = false;
    endJob(*m_exportProgress);
    if (cancelled) {
        SnackBar::show(this, {t(text::data::kExportCancelled), SnackMessage::Kind::Info});
    } else if (dataCleared) {
        SnackBar::show(this, {t(text::data::kExportStoppedByClear), SnackMessage::Kind::Info});
    } else if (failure) {
        SnackBar::error(this, t(text::data::kExportFailed), failure);
    } else {
        SnackBar::show(this, {text::data::exportSuccessful(result->recordCount, formatFileSize(result->sizeBytes)),
                              SnackMessage::Kind::Success, 6000, false, t(text::data::kOpenFolder),
                              [self, path = result->path] {
                                  if (self)
                                      self->openFolder(path);
                              }});
    }
}

void DataManagementSection::openFolder(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    spawn(openFolderOrSay(this, m_services.opener, folder), u"data.openFolder"_s);
}

void DataManagementSection::pickImportFile()
{
    // Until the picker answers, its window is the only one that acts.
    auto block = std::make_shared<WindowBlock>(*this);
    QPointer self(this);
    m_services.pickImportFile(this, [self, block](std::optional<QString> path) mutable {
        block.reset();
        if (self && path)
            self->setImportFile(std::move(path));
    });
}

namespace {

// Why an import failed, after "Import failed: ": what the user can free on a full disk or a used-up quota (the
// messages name the store's table that met it), the repeated keys of a refused file, else the first message,
// without saying "Import failed" a second time.
QString importFailureReason(const ImportResult& result)
{
    if (const QString freeSpace = freeSpaceAdvice(result.fault); !freeSpace.isEmpty())
        return freeSpace;
    if (result.repeatedKeys)
        return text::data::repeatedKeys(*result.repeatedKeys);
    if (result.messages.isEmpty())
        return t(text::data::kUnknownError);
    const QString prefix = u"Import failed: "_s;
    const QString& first = result.messages.first();
    return first.startsWith(prefix) ? first.mid(prefix.size()) : first;
}

} // namespace

QCoro::Task<> DataManagementSection::doImport()
{
    if (!m_importFile) {
        SnackBar::show(this, {t(text::data::kNoFileSelected), SnackMessage::Kind::Warning});
        co_return;
    }
    QPointer self(this);
    const ImportMode mode = m_mode;
    const QString path = *m_importFile;
    // The form is built before the wait: temporaries of a braced list inside a co_await expression are
    // destroyed twice by GCC 12.
    auto* form = new PromptForm({.title = t(text::data::kConfirmImport),
                                 .text = t(mode == ImportMode::Replace ? text::data::kReplaceWarning
                                                                       : text::data::kMergeWarning),
                                 .note = t(text::data::kLimitRulesNote),
                                 .destructive = mode == ImportMode::Replace});
    bindToData(*form, BoundStore(m_services.store, u"import"_s)); // a Replace asked of data cleared meanwhile is not run
    const QVariant answer = co_await Overlay::show(this, form, {.maxWidth = 460});
    if (!self || !answer.toBool() || m_importing)
        co_return;
    m_importing = true;
    std::shared_ptr<JobControl> control = startJob(*m_importProgress, *m_importButton);
    ImportData job{path, mode, m_services.clock, control};
    ImportResult result;
    try {
        result = co_await m_services.store.runSliced(std::move(job));
    } catch (const PastGenerationError&) {
        result = ImportResult::stoppedByClear(); // cleared before it began
    }
    if (!self)
        co_return;
    m_importing = false;
    if (result.cancelled) {
        SnackBar::show(this, {t(text::data::kImportCancelled), SnackMessage::Kind::Info});
    } else if (result.dataCleared) {
        SnackBar::show(this, {t(text::data::kImportStoppedByClear), SnackMessage::Kind::Info});
    } else if (result.success) {
        SnackBar::show(this, {text::data::importSuccessful(result.totalCount()), SnackMessage::Kind::Success});
        m_importFile.reset();
    } else {
        AppLogService::logSystem(u"Import failed"_s, {{u"messages"_s, QJsonArray::fromStringList(result.messages)}});
        SnackBar::show(this, {t(text::data::kImportFailed) + importFailureReason(result), SnackMessage::Kind::Error});
    }
    endJob(*m_importProgress);
}

void DataManagementSection::openDataDetails()
{
    auto* page = new DataDetailsPage(m_services.store, m_services.clock, m_services.picker);
    bindToData(*page, BoundStore(m_services.store, u"data details"_s)); // as a sheet, it closes when the data is cleared
    if (m_services.openPage) {
        connect(page, &DataDetailsPage::backRequested, page, &QObject::deleteLater); // the stack shows what was below
        m_services.openPage(page);
        return;
    }
    Overlay* overlay = Overlay::open(this, page, {.kind = Overlay::Kind::Sheet, .maxWidth = 1200, .minHeight = 0.9});
    connect(page, &DataDetailsPage::backRequested, overlay, [overlay] { overlay->finish(); });
}

void DataManagementSection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        renderTexts();
        renderState();
    }
}

void DataManagementSection::renderTexts()
{
    m_exportHeading->setText(t(text::data::kExportHeading));
    m_formatLabel->setText(t(text::data::kExportFormat));
    m_rangeLabel->setText(t(text::data::kDateRange));
    m_clearRange->setToolTip(t(text::data::kClearAll));
    m_clearRange->setAccessibleName(t(text::data::kClearAll));
    m_pickRange->setToolTip(t(text::data::kPickRange));
    m_pickRange->setAccessibleName(t(text::data::kPickRange));
    m_typesLabel->setText(t(text::data::kSelectDataTypes));
    for (int i = 0; i < m_typeBoxes.size(); ++i) {
        m_typeBoxes[i]->setText(QString(t(kTypeTexts[i])).replace(u'&', u"&&"_s)); // a plain "&", no mnemonic
        m_typeBoxes[i]->setAccessibleName(t(kTypeTexts[i]));
    }
    m_csvNote->setText(t(text::data::kCsvNote));
    m_importHeading->setText(t(text::data::kImportHeading));
    m_fileLabel->setText(t(text::data::kSelectFile));
    m_selectFile->setText(t(text::data::kSelectFile));
    m_selectFile->setAccessibleName(t(text::data::kSelectFile));
    m_modeLabel->setText(t(text::data::kImportMode));
    m_modeChoice->setLabels({t(text::data::kMerge), t(text::data::kReplace)});
    m_detailsTitle->setText(t(text::data::kDataDetails));
    m_detailsLine->setText(t(text::data::kDataDetailsLine));
    m_detailsCard->setAccessibleName(t(text::data::kDataDetails));
}

void DataManagementSection::renderState()
{
    m_formatChoice->setCurrentIndex(m_format == ExportFormat::Csv ? 1 : 0);
    m_rangeValue->setText(m_range ? formatDate(m_range->start) + u" — "_s + formatDate(m_range->end)
                                  : t(text::data::kAllTime));
    m_rangeValue->setForegroundRole(m_range ? QPalette::Link : QPalette::PlaceholderText);
    m_clearRange->setVisible(m_range.has_value());
    m_csvNote->setVisible(m_format == ExportFormat::Csv);

    m_exportButton->setLabel(t(text::data::kExport));
    m_exportButton->setBusyLabel(t(text::data::kExporting));
    m_exportButton->setBusy(m_exporting);
    m_exportButton->setAccessibleName(t(m_exporting ? text::data::kExporting : text::data::kExport));

    if (m_importFile) {
        const QString name = lastPathElement(*m_importFile);
        m_fileValue->setText(m_fileValue->fontMetrics().elidedText(name, Qt::ElideRight,
                                                                   std::max(120, m_fileValue->width())));
        m_fileValue->setToolTip(plainTooltip(name));
        m_fileValue->setForegroundRole(QPalette::Link);
    } else {
        m_fileValue->setText(t(text::data::kNoFileSelected));
        m_fileValue->setToolTip(QString());
        m_fileValue->setForegroundRole(QPalette::PlaceholderText);
    }
    m_modeChoice->setCurrentIndex(m_mode == ImportMode::Replace ? 1 : 0);
    m_modeNote->setText(t(m_mode == ImportMode::Replace ? text::data::kReplaceNote : text::data::kMergeNote));
    m_importButton->setLabel(t(text::data::kStartImport));
    m_importButton->setBusyLabel(t(text::data::kImporting));
    m_importButton->setEnabled(m_importFile.has_value());
    m_importButton->setBusy(m_importing);
    m_importButton->setAccessibleName(t(m_importing ? text::data::kImporting : text::data::kStartImport));
}

} // namespace orvane
