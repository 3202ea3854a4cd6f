#include "ui/tools/report_screenshots.h"

#include "analysis/reports/report_image_service.h"
#include "store/database_worker.h"
#include "ui/context/app_context.h"
#include "ui/pages/reports/report_card.h"
#include "ui/pages/reports/report_share_card.h"
#include "ui/pages/reports/reports_page.h"
#include "ui/pages/reports/reports_texts.h"
#include "ui/tools/screenshot_support.h"
#include "ui/tools/seed_jobs.h"
#include "ui/text/language.h"

#include <QApplication>
#include <QFile>
#include <QJsonObject>
#include <QPainter>
#include <QTabBar>
#include <QTextStream>
#include <tuple>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

AiReport report(const QString& id, const QString& type, const QDate& day, const QString& title,
                const QString& content, const QJsonObject& highlights)
{
    AiReport r;
    r.id = id;
    r.reportType = type;
    r.periodStart = day.startOfDay().toMSecsSinceEpoch();
    r.periodEnd = r.periodStart + 86'400'000;
    r.date = day.toString(Qt::ISODate);
    r.title = title;
    r.content = content;
    if (!highlights.isEmpty())
        r.highlights = highlights;
    r.createdAt = r.periodStart;
    r.updatedAt = r.periodStart;
    return r;
}

QList<AiReport> sampleReports()
{
    const bool zh = isZh();
    const QString day = zh ? u"## 今日概览\n\n你今天专注工作了 **5.5 小时**，主要在代码编辑器中。\n\n"
                              "### 亮点\n\n- 上午 9 点到 11 点的深度工作时段\n- 完成了 3 个任务\n\n"
                              "### 建议\n\n1. 下午减少消息打断\n2. 晚上早点休息\n\n<b>原样的 HTML</b> 与 [链接](https://example.com)"_s
                           : u"## Today at a glance\n\nYou focused for **5.5 hours**, mostly in the code editor.\n\n"
                              "### Highlights\n\n- A deep work block from 9 to 11\n- Three tasks finished\n\n"
                              "### Suggestions\n\n1. Fewer chat interruptions in the afternoon\n2. An earlier evening\n\n"
                              "<b>raw html stays text</b> and a [link](https://example.com)"_s;
    const QJsonObject full{{u"total_hours"_s, 5.5}, {u"top_category"_s, zh ? u"工作"_s : u"Work"_s},
                           {u"block_count"_s, 12}, {u"top_app"_s, u"Code Editor"_s}};
    const QDate today(2026, 3, 10);
    QList<AiReport> rows;
    rows.append(report(u"shot-d1"_s, u"daily"_s, today, zh ? u"专注的一天"_s : u"A focused Tuesday"_s, day, full));
    rows.append(report(u"shot-d2"_s, u"daily"_s, today.addDays(-1),
                          zh ? u"会议较多的一天，切换频繁，专注时间被打断"_s
                             : u"A day of meetings with many switches and little time left for focused work"_s,
                          day, {{u"total_hours"_s, 3}, {u"top_category"_s, zh ? u"沟通"_s : u"Communication"_s}}));
    rows.append(report(u"shot-d3"_s, u"daily"_s, today.addDays(-2), zh ? u"轻松的周日"_s : u"A quiet Sunday"_s,
                          day, {}));
    rows.append(report(u"shot-w1"_s, u"weekly"_s, today.addDays(-7), zh ? u"第 10 周回顾"_s : u"Week 10 in review"_s,
                          day, {{u"total_hours"_s, 31.25}, {u"top_category"_s, zh ? u"工作"_s : u"Work"_s}}));
    return rows;
}

bool saveShareCard(const AiReport& report, const QString& path)
{
    ReportShareCard card(report, reportTypeLabel(report.reportType));
    card.layOut();
    const auto png = ReportImageService::captureReportImage(
        {card.size(), [&card](QPainter& painter) { card.render(&painter, {}, {}, QWidget::DrawChildren); }});
    QFile file(path);
    const bool ok = png && file.open(QIODevice::WriteOnly) && file.write(*png) == png->size();
    QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << path << Qt::endl;
    return ok;
}

} // namespace

bool renderReportPages(const QString& folder, const QString& tag, AppContext& context, const ScreenshotSaver& save)
{
    const QList<AiReport> rows = sampleReports();
    context.store().wait(seed::Reports{rows});
    bool ok = true;
    for (const auto& [name, width, height] : {std::tuple{"wide", 1000, 800}, std::tuple{"narrow", 420, 800}}) {
        ReportsPage page(ReportsContext::from(context));
        page.resize(width, height);
        page.show();
        shots::settleJobs(context.store());
        const QList<ReportCard*> cards = page.content()->cards(u"daily"_s);
        if (!cards.isEmpty())
            cards.first()->setExpanded(true);
        if (cards.size() > 1)
            cards.at(1)->setRegenerating(true);
        ok &= save(page, u"%1/reports-%2-%3.png"_s.arg(folder, QString::fromLatin1(name), tag));
        page.content()->tabBar()->setCurrentIndex(2);
        ok &= save(page, u"%1/reports-empty-%2-%3.png"_s.arg(folder, QString::fromLatin1(name), tag));
    }

    AiReport full = rows.first();
    ok &= saveShareCard(full, u"%1/report-card-metrics-%2.png"_s.arg(folder, tag));
    AiReport plain = rows.at(2);
    plain.title.clear();
    ok &= saveShareCard(plain, u"%1/report-card-plain-%2.png"_s.arg(folder, tag));
    AiReport longer = rows.at(3);
    longer.content = (longer.content + u"\n\n"_s).repeated(4);
    longer.highlights = QJsonObject{{u"top_app"_s, u"Firefox"_s}};
    ok &= saveShareCard(longer, u"%1/report-card-long-%2.png"_s.arg(folder, tag));
    return ok;
}

} // namespace orvane
