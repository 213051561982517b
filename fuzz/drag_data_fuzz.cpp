// Personality drag data may come from any application: a format name and
// the bytes under it, read by the device modifier when the editor asks
// whether it may be dropped and when it is dropped. Whatever they hold:
// - decoding never crashes and data that is not well formed decodes to the
//   empty state, cannot be dropped and a drop of it pushes nothing;
// - well-formed data decodes to the template id of its format name, and its
//   state written again and read back is the same state;
// - a drop is allowed only for a template the location offers.
// The modifier works on a small design of the synthetic device library
// (tests/data/device_modifier) opened through the real backend; where the
// design cannot be opened the decoding checks still run.
//
// Input: the format name (UTF-8) up to the first NUL byte, then the bytes
// stored under it. A first byte 0x01 instead stores the bytes under the
// lower-case prefix plus the id read from the rest of the name, as well.
#include "../tests/config_toolkit/filemanager/KvModifierSdk.h"
#include "../tests/config_toolkit/filemanager/KvScriptedPrompts.h"

#include "config_toolkit/devicedb/KvDeviceSupportLibraryFinderChain.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibrarySource.h"
#include "config_toolkit/filemanager/KvDesignFileDeviceModifier.h"
#include "config_toolkit/filemanager/KvDesignFileManager.h"
#include "config_toolkit/ipc/KvBackendAdapter.h"
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QVariant>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace orvo::config_toolkit;

KV_SUPPRESS_XMLPATTERNS_LEAKS

namespace {

const char *const dropTarget = "blk[0]";

QString testData(const char *relative)
{
    return QFileInfo(QStringLiteral(__FILE__))
        .absoluteDir()
        .filePath(QStringLiteral("../tests/data/") + QLatin1String(relative));
}

struct Harness
{
    QTemporaryDir dir;
    std::unique_ptr<kvtest::KvSdkDesignFileManager> manager;
    KvDesignFileDeviceModifier *modifier = nullptr;
    std::set<std::string> offered;
};

Harness *harness = nullptr;

bool sameState(const KvPersonalityState &a, const KvPersonalityState &b)
{
    return a.templateId == b.templateId && a.owningCore == b.owningCore
        && a.lockReason == b.lockReason && a.paramValues == b.paramValues;
}

// The state written as the modifier's own drag source writes it, plus the
// lock reason a reader takes when present.
QMimeData *encoded(const KvPersonalityState &state)
{
    QMap<QString, QVariant> map;
    for (const auto &entry : state.paramValues)
        map.insert(QString::fromStdString(entry.first), QString::fromStdString(entry.second));
    map.insert(QStringLiteral("<owning_core>"), QString::fromStdString(state.owningCore));
    if (!state.lockReason.empty())
        map.insert(QStringLiteral("<lock_reason>"), QString::fromStdString(state.lockReason));
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_15);
    stream << map;
    auto *data = new QMimeData;
    data->setData(KvDesignFileDeviceModifier::mimeFormatPrefix + QString::fromStdString(state.templateId),
                  bytes);
    return data;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KV_SUPPORTED_KITS", "");
    // Both stay alive to the end of the process: Qt's offscreen platform
    // frees its screens at no point a sanitizer would wait for.
    new QApplication(*argc, *argv);
    Harness &made = *new Harness;
    harness = &made;
    if (!made.dir.isValid())
        abort();
    const QString root = made.dir.filePath(QStringLiteral("sdk"));
    const QString design = made.dir.filePath(QStringLiteral("design/design.orvo"));
    if (!kvtest::makeModifierSdk(root, testData("")) || !QDir().mkpath(made.dir.filePath(QStringLiteral("design")))
        || !QFile::copy(testData("device_modifier/design.orvo"), design)
        || !QFile(design).setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        abort();
    made.manager = std::make_unique<kvtest::KvSdkDesignFileManager>(root, new kvtest::KvScriptedPrompts(nullptr));
    // Opening moves into the design's directory; inputs named relative to
    // where the run started must still be found.
    const QString startDirectory = QDir::currentPath();
    const bool opened = made.manager->openFile(design) && made.manager->backend();
    QDir::setCurrent(startDirectory);
    if (opened) {
        made.modifier = made.manager->deviceModifier(QStringLiteral("SYN5-CAT[0]"));
        for (const auto &offered : made.modifier->availableTemplates(QString::fromLatin1(dropTarget)))
            made.offered.insert(offered.id);
    } else {
        fprintf(stderr, "drag_data_fuzz: the design did not open; decoding checks only\n");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(bytes), int(size));
    const int cut = input.indexOf('\0');
    QByteArray name = cut < 0 ? input : input.left(cut);
    const QByteArray payload = cut < 0 ? QByteArray() : input.mid(cut + 1);
    const bool alsoUnderPrefix = name.startsWith('\x01');
    if (alsoUnderPrefix)
        name.remove(0, 1);

    QMimeData data;
    const QString format = QString::fromUtf8(name);
    data.setData(format, payload);
    if (alsoUnderPrefix)
        data.setData(KvDesignFileDeviceModifier::mimeFormatPrefix + format, payload);

    const QString id = KvDesignFileDeviceModifier::templateIdFromMime(&data);
    const bool wellFormed = KvDesignFileDeviceModifier::isWellFormedMime(&data);
    const KvPersonalityState state = KvDesignFileDeviceModifier::personalityStateFromMime(&data);
    if (!wellFormed) {
        if (!sameState(state, KvPersonalityState()))
            abort();
    } else if (state.templateId != id.toStdString()) {
        abort();
    } else if (state.paramValues.size() + 2 <= size_t(KvDesignFileDeviceModifier::maxMimeEntries)
               && payload.size() + 4096 <= KvDesignFileDeviceModifier::maxMimeBytes) {
        // (Writing the state again adds the owning core and may add a few
        // bytes: the check keeps away from the bounds.)
        // Texts that are not valid UTF-16 settle after one conversion; from
        // then on a state survives being written and read again.
        std::unique_ptr<QMimeData> again(encoded(state));
        const KvPersonalityState reread =
            KvDesignFileDeviceModifier::personalityStateFromMime(again.get());
        if (!KvDesignFileDeviceModifier::isWellFormedMime(again.get()))
            abort();
        std::unique_ptr<QMimeData> third(encoded(reread));
        if (!sameState(reread, KvDesignFileDeviceModifier::personalityStateFromMime(third.get())))
            abort();
    }

    if (!harness->modifier)
        return 0;
    const bool droppable = harness->modifier->canDropMimeData(&data, QString::fromLatin1(dropTarget));
    if (droppable && (!wellFormed || id.isEmpty() || !harness->offered.count(id.toStdString())))
        abort();
    if (!wellFormed) {
        QUndoStack *stack = harness->manager->undoStack();
        const int before = stack->count();
        const int index = stack->index();
        harness->modifier->dropMimeData({}, QStringLiteral("Drop"), QStringLiteral("blk[0].aux[0]"),
                                        QStringLiteral("Aux"), &data);
        if (stack->count() != before || stack->index() != index)
            abort();
    }
    return 0;
}
