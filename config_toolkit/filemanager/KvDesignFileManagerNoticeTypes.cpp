/*
 * Maps backend severities and choice guidance onto the toolkit's notice kinds and icons. Each icon
 * is built once, on its first use, in a function-local static whose initializer loads the toolkit
 * resources first so the ":/images" paths resolve; every later call returns that same object. The
 * warning and info icons take the desktop theme's icon when the theme has one and fall back to the
 * bundled image otherwise.
 */
#include "KvDesignFileManager.h"

#include "config_toolkit/KvResources.h"

#include <stdexcept>

// The notice kinds and icons of the design side. The kinds are the toolkit's
// own objects, so every Warning notice, whichever road made it, carries a
// copy of the one Warning kind.
namespace orvo {
namespace config_toolkit {

namespace {

const QIcon &validChoiceIcon()
{
    // The lambda runs only on the first call; the language makes this one-time initialization
    // thread-safe.
    static const QIcon icon = [] {
        initToolkitResources();
        return QIcon(QStringLiteral(":/images/valid"));
    }();
    return icon;
}

const QIcon &constrainedChoiceIcon()
{
    static const QIcon icon = [] {
        initToolkitResources();
        return QIcon(QStringLiteral(":/images/constrained"));
    }();
    return icon;
}

} // namespace

// Only ERROR, WARNING and INFO have a kind here; any other value throws std::runtime_error, so
// callers must check the range first, as notices() does.
const KvNoticeType &KvDesignFileManager::noticeTypeForSeverity(int severity)
{
    switch (severity) {
    case config::ipc::KvNoticeSeverity::ERROR:
        return errorNoticeType();
    case config::ipc::KvNoticeSeverity::WARNING:
        return warningNoticeType();
    case config::ipc::KvNoticeSeverity::INFO:
        return infoNoticeType();
    default:
        throw std::runtime_error("Unsupported orvo::config::ipc::KvNoticeSeverity type");
    }
}

const KvNoticeType &KvDesignFileManager::warningNoticeType()
{
    // The leading :: picks the namespace's free function of the same name; without it the call
    // would resolve to this static member and recurse.
    return ::orvo::config_toolkit::warningNoticeType();
}

const KvNoticeType &KvDesignFileManager::taskNoticeType()
{
    return ::orvo::config_toolkit::taskNoticeType();
}

const KvNoticeType &KvDesignFileManager::infoNoticeType()
{
    return ::orvo::config_toolkit::infoNoticeType();
}

const KvNoticeType &KvDesignFileManager::sideEffectNoticeType()
{
    return ::orvo::config_toolkit::sideEffectNoticeType();
}

const QIcon &KvDesignFileManager::warningIcon()
{
    static const QIcon icon = [] {
        initToolkitResources();
        // "dialog-warning" is a theme icon name, looked up in the current platform theme before
        // the bundled fallback is used.
        return QIcon::fromTheme(QStringLiteral("dialog-warning"),
                                QIcon(QStringLiteral(":/images/warning")));
    }();
    return icon;
}

const QIcon &KvDesignFileManager::taskIcon()
{
    static const QIcon icon = [] {
        initToolkitResources();
        return QIcon(QStringLiteral(":/images/task"));
    }();
    return icon;
}

const QIcon &KvDesignFileManager::infoIcon()
{
    static const QIcon icon = [] {
        initToolkitResources();
        return QIcon::fromTheme(QStringLiteral("dialog-information"),
                                QIcon(QStringLiteral(":/images/info")));
    }();
    return icon;
}

const QIcon &KvDesignFileManager::preferredIcon()
{
    static const QIcon icon = [] {
        initToolkitResources();
        return QIcon(QStringLiteral(":/images/preferred"));
    }();
    return icon;
}

QIcon KvDesignFileManager::choiceGuidanceIcon(const config::ipc::KvParamChoice &choice)
{
    // A choice with no guidance set gets an empty icon, as does any guidance value other than the
    // three handled below.
    if (!choice.__isset.guidance)
        return QIcon();
    switch (choice.guidance) {
    case config::ipc::KvParamChoiceGuidance::PREFERRED:
        return preferredIcon();
    case config::ipc::KvParamChoiceGuidance::VALID:
        return validChoiceIcon();
    case config::ipc::KvParamChoiceGuidance::CONSTRAINED:
        return constrainedChoiceIcon();
    default:
        return QIcon();
    }
}

} // namespace config_toolkit
} // namespace orvo
