/*
 * Renders the summary PDF in one pass: the generator fills the template from the manager's sensing
 * configuration, and a text document lays out the resulting HTML and prints it to a PDF writer on
 * the given path.
 */
#include "KvPdfSummary.h"

#include "KvPdfGenerator.h"

#include "palpix/KvConfigManager.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace orvo {
namespace palpix {

void writePdfSummary(const KvConfigManager &manager, const QString &path)
{
    KvPdfGenerator generator(manager.sensingConfiguration());
    generator.prepare(manager.generatedFileBaseName());
    // The template is read from the Qt resource system.
    const QString html = generator.processTemplate(QStringLiteral(":/templates/kvpdf_palpix.html"));
    QTextDocument document;
    document.setHtml(html);
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(30, 30, 30, 30));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15));
    writer.setPageOrientation(QPageLayout::Landscape);
    document.print(&writer);
}

} // namespace palpix
} // namespace orvo
