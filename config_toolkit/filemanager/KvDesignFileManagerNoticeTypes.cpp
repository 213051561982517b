#include "KvDesignFileManager.h"

// Placeholder: the design side's notice types and icons are being written.
namespace orvo {
namespace config_toolkit {

const KvNoticeType &KvDesignFileManager::noticeTypeForSeverity(int) { return errorNoticeType(); }
const KvNoticeType &KvDesignFileManager::warningNoticeType() { return errorNoticeType(); }
const KvNoticeType &KvDesignFileManager::taskNoticeType() { return errorNoticeType(); }
const KvNoticeType &KvDesignFileManager::infoNoticeType() { return errorNoticeType(); }
const KvNoticeType &KvDesignFileManager::sideEffectNoticeType() { return errorNoticeType(); }
const QIcon &KvDesignFileManager::warningIcon() { static QIcon i; return i; }
const QIcon &KvDesignFileManager::taskIcon() { static QIcon i; return i; }
const QIcon &KvDesignFileManager::infoIcon() { static QIcon i; return i; }
const QIcon &KvDesignFileManager::preferredIcon() { static QIcon i; return i; }
QIcon KvDesignFileManager::choiceGuidanceIcon(const ::orvo::config::ipc::KvParamChoice &) { return QIcon(); }

} // namespace config_toolkit
} // namespace orvo
