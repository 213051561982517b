// Notices rendered as HTML for message boxes. Every expected text is written
// out from the rules: groups by kind order, side effects left out beside
// other kinds, at most limit paragraphs and then a tail that counts the
// whole list.
#include "config_toolkit/ui/KvNoticeSetView.h"

#include "config_toolkit/KvNotice.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace orvo::config_toolkit;

// E error, W warning, S side effect, F a kind of the error's order under
// another title.
KvNoticeType noticeHtmlKind(char code)
{
    switch (code) {
    case 'E':
        return errorNoticeType();
    case 'W':
        return warningNoticeType();
    case 'S':
        return sideEffectNoticeType();
    default:
        return KvNoticeType(10, QStringLiteral("Fault"), QStringLiteral("Faults"));
    }
}

struct NoticesHtmlCase
{
    const char *label;
    std::vector<std::pair<char, const char *>> notices;
    int limit;
    const char *expected;
};

class NoticesToHtml : public ::testing::TestWithParam<NoticesHtmlCase>
{
};

TEST_P(NoticesToHtml, RendersAsWrittenOut)
{
    std::vector<KvNotice> notices;
    for (const auto &notice : GetParam().notices)
        notices.emplace_back(noticeHtmlKind(notice.first), nullptr,
                             QString::fromUtf8(notice.second));
    EXPECT_EQ(KvNoticeSetView::noticesToHtml(notices, GetParam().limit),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoticesToHtml,
    ::testing::Values(
        NoticesHtmlCase { "Empty", {}, 3, "" },
        NoticesHtmlCase {
            "FiveErrorsLimitThree",
            { { 'E', "e1" }, { 'E', "e2" }, { 'E', "e3" }, { 'E', "e4" }, { 'E', "e5" } },
            3,
            "<p>Error: e1</p><p>Error: e2</p><p>Error: e3</p>"
            "<p>...(3 of 5 errors displayed)</p>" },
        // Errors come first whatever the list's order; the tail names no
        // kind when there are several.
        NoticesHtmlCase { "TwoKindsInterleaved",
                          { { 'W', "w1" }, { 'E', "e1" }, { 'W', "w2" }, { 'E', "e2" } },
                          3,
                          "<p>Error: e1</p><p>Error: e2</p><p>Warning: w1</p>"
                          "<p>...(3 of 4 notices displayed)</p>" },
        NoticesHtmlCase { "ExactlyTheLimit",
                          { { 'E', "e1" }, { 'E', "e2" }, { 'E', "e3" } },
                          3,
                          "<p>Error: e1</p><p>Error: e2</p><p>Error: e3</p>" },
        NoticesHtmlCase { "NegativeLimitListsAll",
                          { { 'W', "w1" }, { 'E', "e1" }, { 'E', "e2" }, { 'W', "w2" } },
                          -1,
                          "<p>Error: e1</p><p>Error: e2</p><p>Warning: w1</p><p>Warning: w2</p>" },
        NoticesHtmlCase {
            "LimitZeroIsOnlyTheTail", { { 'E', "e1" } }, 0, "<p>...(0 of 1 errors displayed)</p>" },
        // Left-out side effects still count in the tail's total.
        NoticesHtmlCase { "SideEffectsLeftOutButCounted",
                          { { 'E', "e1" },
                            { 'S', "s1" },
                            { 'E', "e2" },
                            { 'S', "s2" },
                            { 'E', "e3" },
                            { 'E', "e4" } },
                          3,
                          "<p>Error: e1</p><p>Error: e2</p><p>Error: e3</p>"
                          "<p>...(3 of 6 notices displayed)</p>" },
        NoticesHtmlCase {
            "SideEffectsBesideFewErrors", { { 'S', "s1" }, { 'E', "e1" } }, 3, "<p>Error: e1</p>" },
        NoticesHtmlCase { "OnlySideEffectsAreListed",
                          { { 'S', "s1" }, { 'S', "s2" } },
                          1,
                          "<p>Side Effect: s1</p><p>...(1 of 2 side effects displayed)</p>" },
        // Kinds of one order share a group; the tail names the kind of the
        // notice it stopped at.
        NoticesHtmlCase { "SameOrderSharesAGroup",
                          { { 'E', "e1" }, { 'F', "f1" } },
                          1,
                          "<p>Error: e1</p><p>...(1 of 2 faults displayed)</p>" },
        NoticesHtmlCase { "MarkupAndPlaceholdersStayAsTheyAre",
                          { { 'E', "<b>bold</b> & <i>%1 of %2</i>" } },
                          3,
                          "<p>Error: <b>bold</b> & <i>%1 of %2</i></p>" }),
    [](const ::testing::TestParamInfo<NoticesHtmlCase> &info) {
        return std::string(info.param.label);
    });

} // namespace
