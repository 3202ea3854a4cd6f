#include "analysis/transfer/data_export_service.h"

#include "analysis/transfer/local_iso_time.h"
#include "core/app_log_service.h"
#include "core/clock.h"
#include "core/data_generation.h"
#include "core/file_write.h"
#include "core/records/field_readers.h"
#include "store/job_control.h"
#include "store/store_fault.h"
#include "store/table_transfer_store.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kFlushBytes = 1 << 20;
constexpr qint64 kYear2000Ms = 946684800000;

// The columns that get an added "<column>_iso" member in JSON rows, in this order.
const QStringList kIsoColumns{u"start_time"_s, u"end_time"_s,          u"created_at"_s,
                              u"updated_at"_s, u"local_updated_at"_s, u"server_updated_at"_s,
                              u"period_start"_s, u"period_end"_s,     u"last_achieved_at"_s,
                              u"scheduled_at"_s};

// A real in its shortest exact form that still reads as a real: 1.0 stays "1.0".
QByteArray realText(double value)
{
    QByteArray text = QByteArray::number(value, 'g', 17);
    if (!text.contains('.') && !text.contains('e') && !text.contains('n') && !text.contains('i'))
        text += ".0";
    return text;
}

void appendJsonString(QByteArray& out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    out.append('"');
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        default:
            if (c < 0x20) {
                static const char* hex = "0123456789abcdef";
                out.append("\\u00");
                out.append(hex[c >> 4]);
                out.append(hex[c & 0xF]);
            } else {
                out.append(ch);
            }
        }
    }
    out.append('"');
}

void appendJsonValue(QByteArray& out, const QVariant& value)
{
    if (value.isNull()) {
        out.append("null");
    } else if (fields::isInteger(value)) {
        out.append(QByteArray::number(value.toLongLong()));
    } else if (value.typeId() == QMetaType::Double) {
        const double real = value.toDouble();
        out.append(qIsFinite(real) ? realText(real) : QByteArray("null"));
    } else {
        appendJsonString(out, value.toString());
    }
}

// Writes to a file that appears under its name only once it is complete.
class OutputFile final {
public:
    explicit OutputFile(const QString& path) : m_file(path)
    {
        if (!m_file.open(QIODevice::WriteOnly))
            throw cannotWrite(m_file.errorString());
        m_buffer.reserve(kFlushBytes + 64 * 1024);
    }

    QByteArray& buffer() { return m_buffer; }
    void flushIfFull()
    {
        if (m_buffer.size() >= kFlushBytes)
            flush();
    }
    qint64 commit()
    {
        flush(); // flushed to the system: commit() alone misses a failure of the last buffered write
        if (!m_file.commit())
            throw cannotWrite(m_file.errorString());
        return QFileInfo(m_file.fileName()).size();
    }

private:
    void flush()
    {
        QString why;
        if (!writeWhole(m_file, m_buffer, &why))
            throw cannotWrite(why);
        m_buffer.truncate(0);
    }

    std::runtime_error cannotWrite(const QString& why) const
    {
        return std::runtime_error("cannot write " + m_file.fileName().toStdString() + ": " + why.toStdString());
    }

    QSaveFile m_file;
    QByteArray m_buffer;
};

TransferFilter tableFilter(const QString& table, const TransferFilter& range)
{
    TransferFilter filter = range;
    filter.timeColumn = exportTimeColumn(table);
    return filter;
}

// Tells the control how many rows the export writes in all.
void announceRows(TableTransferStore& source, const QStringList& tables, const TransferFilter& range,
                  JobControl* control)
{
    if (!control)
        return;
    qint64 total = 0;
    for (const QString& table : tables)
        total += source.countRows(table, tableFilter(table, range));
    control->start(total);
}

// A CSV export is written into its folder's name with this added and renamed when complete; a folder of that
// name that is found later was left by an export that never ended (the app was killed while writing).
const QString kUnfinished = u".partial"_s;

// Exports are named by these, the local time of the export (stamp()) and, when that name is taken, a number.
const QString kJsonStem = u"delmavrik_export_"_s;
const QString kCsvStem = u"delmavrik_csv_"_s;

// A name of an export: the stem, the stamp and the number (when there is one), then what follows them.
QRegularExpression exportName(const QString& stem, const QString& after)
{
    return QRegularExpression(u"^"_s + stem + u"\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d(-\\d+)?"_s
                              + QRegularExpression::escape(after) + u"$"_s);
}

// Removes the files an export writes into the folder, then the folder when that emptied it; anything else stays.
void removeExportFolder(const QString& path)
{
    QDir folder(path);
    for (const QString& table : transferableTables())
        folder.remove(table + u".csv"_s);
    QDir().rmdir(path);
}

qint64 directorySize(const QString& folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

} // namespace

DataExportService::DataExportService(SqliteService& store, const Clock& clock, QString exportsFolder)
    : m_ownSource(std::make_unique<TableTransferStore>(store)), m_source(*m_ownSource), m_clock(clock),
      m_exportsFolder(std::move(exportsFolder))
{
}

DataExportService::DataExportService(TableTransferStore& source, const Clock& clock, QString exportsFolder)
    : m_source(source), m_clock(clock), m_exportsFolder(std::move(exportsFolder))
{
}

void DataExportService::removeUnfinishedExports(const QString& dir)
{
    static const QRegularExpression unfinished = exportName(kCsvStem, kUnfinished);
    const QDir exports(dir);
    for (const QString& name : exports.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (unfinished.match(name).hasMatch())
            removeExportFolder(exports.filePath(name));
    }
}

bool DataExportService::isJsonExportIn(const QString& path, const QString& exportsFolder)
{
    static const QRegularExpression exported = exportName(kJsonStem, u".json"_s);
    const QFileInfo file(path);
    if (!exported.match(file.fileName()).hasMatch() || !file.isFile() || file.isSymLink())
        return false;
    QString folder = exportsFolder;
    try {
        if (folder.isEmpty())
            folder = defaultExportsFolder();
    } catch (const std::exception&) {
        return false; // without a documents folder there are no exports
    }
    const QString canonicalFolder = QDir(folder).canonicalPath();
    return !canonicalFolder.isEmpty() && file.dir().canonicalPath() == canonicalFolder;
}

void DataExportService::removeExport(const QString& path)
{
    if (QFileInfo(path).isDir())
        removeExportFolder(path);
    else
        QFile::remove(path);
    AppLogService::logSystem(u"Export of cleared data removed"_s, {{u"path"_s, path}});
}

QString DataExportService::defaultExportsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        throw std::runtime_error("no documents folder");
    return documents + u"/exports"_s;
}

QString DataExportService::exportDir() const
{
    const QString dir = m_exportsFolder.isEmpty() ? defaultExportsFolder() : m_exportsFolder;
    if (!QDir().mkpath(dir))
        throw std::runtime_error("cannot create " + dir.toStdString());
    return dir;
}

QString DataExportService::freeName(const QString& dir, const QString& stem, const QString& suffix) const
{
    // The name is free when neither it nor its unfinished form is taken.
    const auto taken = [&dir](const QString& name) {
        return QFileInfo::exists(dir + u'/' + name) || QFileInfo::exists(dir + u'/' + name + kUnfinished);
    };
    QString name = stem + suffix;
    for (int n = 1; taken(name); ++n)
        name = stem + u'-' + QString::number(n) + suffix;
    return dir + u'/' + name;
}

ExportResult DataExportService::exportData(const QList<ExportDataType>& types, ExportFormat format,
                                           std::optional<QDateTime> start, std::optional<QDateTime> end,
                                           JobControl* control)
{
    QStringList tables;
    for (ExportDataType type : types) {
        for (const QString& table : exportTablesOf(type)) {
            if (!tables.contains(table))
                tables.append(table);
        }
    }
    TransferFilter range;
    if (start)
        range.from = start->toMSecsSinceEpoch();
    if (end)
        range.before = end->toMSecsSinceEpoch();

    const QString dir = exportDir();
    removeUnfinishedExports(dir);
    if (format == ExportFormat::Json)
        return exportJson(tables, freeName(dir, kJsonStem + stamp(), u".json"_s), range, control);
    return exportCsv(tables, freeName(dir, kCsvStem + stamp(), QString()), range, control);
}

ExportResult DataExportService::exportReadable(const QString& path)
{
    QStringList tables;
    for (ExportDataType type : kAllExportDataTypes)
        tables += exportTablesOf(type);
    return exportJson(tables, path, {}, nullptr, true);
}

QString DataExportService::readableExportPath() const
{
    return freeName(exportDir(), kJsonStem + stamp(), u".json"_s);
}

QString DataExportService::stamp() const
{
    return m_clock.now().toString(u"yyyy-MM-ddTHH:mm:ss"_s).replace(u':', u'-');
}

ExportResult DataExportService::exportJson(const QStringList& tables, const QString& path,
                                           const TransferFilter& range, JobControl* control, bool pastBrokenTables)
{
    TableTransferStore& source = m_source;
    announceRows(source, tables, range, control);
    LocalIsoTime iso;
    OutputFile file(path);
    QByteArray& out = file.buffer();
    out.append("{\n  \"version\": \"1.0\",\n  \"exportedAt\": \"");
    iso.append(out, m_clock.nowMs());
    out.append("\",\n  \"appVersion\": \"1.0.0\",\n  \"tables\": {");

    ExportResult result{path, 0, 0, {}};
    for (qsizetype t = 0; t < tables.size(); ++t) {
        const QString& table = tables[t];
        const QStringList columns = source.columns(table);
        QList<QByteArray> keys; // "      \"name\": " per column, made once
        for (const QString& column : columns) {
            QByteArray key("      ");
            appendJsonString(key, column);
            keys.append(key + ": ");
        }
        QList<QPair<int, QByteArray>> isoColumns; // position and "_iso" key, in the order of kIsoColumns
        for (const QString& column : kIsoColumns) {
            if (const qsizetype at = columns.indexOf(column); at >= 0) {
                QByteArray key("      ");
                appendJsonString(key, column + u"_iso"_s);
                isoColumns.append({static_cast<int>(at), key + ": \""});
            }
        }
        out.append(t == 0 ? "\n    " : ",\n    ");
        appendJsonString(out, table);
        out.append(": [");
        if (control)
            control->setTable(table);
        const auto noteReadInPart = [&result, &table](const QString& error) {
            AppLogService::logSystem(u"Export read a table only in part"_s, {{u"table"_s, table}, {u"error"_s, error}});
            result.unreadableTables.append(table);
        };
        bool first = true;
        const auto writeRow = [&](const QVariantList& values) {
            ++result.recordCount;
            rowDone(control);
            out.append(first ? "\n    {" : ",\n    {");
            first = false;
            for (qsizetype i = 0; i < values.size(); ++i) {
                out.append(i == 0 ? "\n" : ",\n");
                out.append(keys[i]);
                appendJsonValue(out, values[i]);
            }
            for (const auto& [at, key] : isoColumns) {
                const QVariant& value = values[at];
                if (!fields::isInteger(value) || value.toLongLong() < 1)
                    continue;
                const qsizetype mark = out.size();
                out.append(",\n");
                out.append(key);
                if (iso.append(out, value.toLongLong()))
                    out.append('"');
                else
                    out.truncate(mark); // beyond the calendar: no ISO member
            }
            out.append("\n    }");
            file.flushIfFull();
        };
        try {
            if (!pastBrokenTables)
                source.readRows(table, tableFilter(table, range), writeRow);
            else if (source.readRowsPastDamage(table, tableFilter(table, range), writeRow))
                noteReadInPart(u"rows on broken pages were skipped"_s);
        } catch (const std::exception& e) {
            if (!pastBrokenTables || storeFaultOf(e) != StoreFault::Damaged)
                throw; // a cancel, or the export file that cannot be written
            noteReadInPart(QString::fromUtf8(e.what()));
        }
        out.append(first ? "]" : "\n    ]");
    }
    out.append(tables.isEmpty() ? "}\n}\n" : "\n  }\n}\n");
    result.sizeBytes = file.commit();
    return result;
}

ExportResult DataExportService::exportCsv(const QStringList& tables, const QString& folder,
                                          const TransferFilter& range, JobControl* control)
{
    const QString unfinished = folder + kUnfinished;
    if (!QDir().mkpath(unfinished))
        throw std::runtime_error("cannot create " + unfinished.toStdString());
    ExportResult result{folder, 0, 0, {}};
    try {
        result.recordCount = writeCsvFiles(tables, unfinished, range, control);
    } catch (const PastGenerationError&) {
        removeExportFolder(unfinished); // the data it read has been cleared: none of it stays
        throw;
    } catch (...) {
        // A stopped export keeps the tables it finished under the export's name, and leaves no empty folder.
        if (!QDir().rmdir(unfinished))
            QDir().rename(unfinished, folder);
        throw;
    }
    if (!QDir().rename(unfinished, folder))
        throw std::runtime_error("cannot rename " + unfinished.toStdString() + " to " + folder.toStdString());
    result.sizeBytes = directorySize(folder);
    return result;
}

qint64 DataExportService::writeCsvFiles(const QStringList& tables, const QString& folder, const TransferFilter& range,
                                        JobControl* control)
{
    TableTransferStore& source = m_source;
    announceRows(source, tables, range, control);
    LocalIsoTime iso;
    qint64 total = 0;
    for (const QString& table : tables) {
        const QStringList columns = source.columns(table);
        std::optional<OutputFile> file;
        if (control)
            control->setTable(table);
        const qint64 rows = source.readRows(table, tableFilter(table, range), [&](const QVariantList& values) {
            rowDone(control);
            if (!file) {
                file.emplace(folder + u'/' + table + u".csv"_s);
                QByteArray& header = file->buffer();
                header.append("\xEF\xBB\xBF");
                for (qsizetype i = 0; i < columns.size(); ++i) {
                    if (i > 0)
                        header.append(',');
                    header.append(escapeCsvField(columns[i].toUtf8()));
                }
                header.append('\n');
            }
            QByteArray& out = file->buffer();
            for (qsizetype i = 0; i < values.size(); ++i) {
                if (i > 0)
                    out.append(',');
                out.append(csvField(values[i], iso));
            }
            out.append('\n');
            file->flushIfFull();
        });
        if (file)
            file->commit();
        total += rows;
    }
    return total;
}

QByteArray DataExportService::csvField(const QVariant& value, LocalIsoTime& iso)
{
    if (value.isNull())
        return {};
    if (fields::isInteger(value)) {
        const qint64 number = value.toLongLong();
        QByteArray text;
        if (number > kYear2000Ms && iso.append(text, number))
            return text;
        return QByteArray::number(number);
    }
    if (value.typeId() == QMetaType::Double)
        return realText(value.toDouble());
    QByteArray text = value.toString().toUtf8();
    if (!text.isEmpty() && QByteArrayView("=+-@\t\r").contains(text.front()))
        text.prepend('\'');
    return escapeCsvField(text);
}

QByteArray DataExportService::escapeCsvField(const QByteArray& text)
{
    if (!text.contains(',') && !text.contains('"') && !text.contains('\n') && !text.contains('\r'))
        return text;
    QByteArray quoted = text;
    quoted.replace("\"", "\"\"");
    return '"' + quoted + '"';
}

} // namespace orvane
