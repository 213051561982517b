#pragma once

#include "config_toolkit/KvNotice.h"

#include <QString>

#include <vector>

namespace orvo {
namespace config_toolkit {

// Helpers over a list of notices, shared by the notice list and by the
// message boxes that summarise notices.
class KvNoticeSetView
{
public:
    // The notices as HTML paragraphs "<title>: <message>", most severe kind
    // first, at most limit of them when limit is 0 or more (then a line that
    // tells how many were shown). Side effects are left out unless nothing
    // else is listed. Messages are inserted as they are, markup included.
    static QString noticesToHtml(const std::vector<KvNotice> &notices, int limit);
};

} // namespace config_toolkit
} // namespace orvo
