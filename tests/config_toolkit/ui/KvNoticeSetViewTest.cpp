// Notices rendered as HTML for message boxes. Every expected text is written
// out from the rules: groups by kind order, side effects left out beside
// other kinds, at most limit paragraphs and then a tail that counts the
// whole list.
#include "config_toolkit/ui/KvNoticeSetView.h"

#include "config_toolkit/KvNotice.h"

#include <QIcon>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace orvo::config_toolkit;

// E error, W warning, S side effect, F a kind of the error's order under
// another title.
KvNoticeType noticeHtmlKind(char code)
{
    // Any code other than E, W or S, including F, gives an order-10 kind under its own title, so
    // it shares errors' order but not their name.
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

// No shared state; every case builds its own notices.
class NoticesToHtml : public ::testing::TestWithParam<NoticesHtmlCase>
{
};

TEST_P(NoticesToHtml, RendersAsWrittenOut)
{
    // The notices have no location, because the HTML shows only the kind name and the message.
    std::vector<KvNotice> notices;
    for (const auto &notice : GetParam().notices)
        notices.emplace_back(noticeHtmlKind(notice.first), nullptr,
                             QString::fromUtf8(notice.second));
    // Static call, so no widget is needed. The whole expected string is compared, so one extra or
    // missing character fails the case.
    EXPECT_EQ(KvNoticeSetView::noticesToHtml(notices, GetParam().limit),
              QString::fromUtf8(GetParam().expected));
}

// Paragraphs are grouped by kind order, errors first, and each reads "Kind: message". A tail
// follows only when listed notices remain after limit paragraphs. For five errors with limit 3,
// that gives e1 to e3 and then "3 of 5 errors displayed". The tail names the plural kind when one
// kind is listed and says "notices" when the list holds several. Its total counts the whole list,
// side effects included, as in "3 of 6 notices". A negative limit lists everything, and limit 0
// leaves only the tail.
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
        // The label becomes the instance name, so a failing case is reported by what it covers.
        return std::string(info.param.label);
    });

// --- the notice table's header and cells ---

class NoticeHelperPlace : public KvLocation
{
public:
    // The same one-name place as in the list tests: a one-element path and a clone with the same
    // name.
    explicit NoticeHelperPlace(QString name) : m_name(std::move(name)) { }
    QString displayName() const override { return m_name; }
    QStringList path() const override { return { m_name }; }
    std::unique_ptr<KvLocation> clone() const override
    {
        return std::make_unique<NoticeHelperPlace>(m_name);
    }

private:
    QString m_name;
};

// A fix-up that does nothing. Only its presence is tested, through the Fix column's value and
// icon.
class NoticeHelperFixup : public KvNoticeFixup
{
public:
    void apply(std::function<void()>) override { }
    QString description() const override { return QStringLiteral("Repair"); }
};

// Column 0 returns a valid empty string rather than an invalid value. Any other column,
// orientation or role gives an invalid QVariant.
TEST(NoticeHelpers, HeaderTextsOnlyForTheHorizontalDisplayRole)
{
    const QVariant blank = KvNoticeSetView::noticeHeaderData(0, Qt::Horizontal, Qt::DisplayRole);
    ASSERT_TRUE(blank.isValid());
    EXPECT_EQ(blank.toString(), "");
    EXPECT_EQ(KvNoticeSetView::noticeHeaderData(1, Qt::Horizontal, Qt::DisplayRole), "Fix");
    EXPECT_EQ(KvNoticeSetView::noticeHeaderData(2, Qt::Horizontal, Qt::DisplayRole), "Description");
    EXPECT_EQ(KvNoticeSetView::noticeHeaderData(3, Qt::Horizontal, Qt::DisplayRole), "Location");
    EXPECT_FALSE(KvNoticeSetView::noticeHeaderData(4, Qt::Horizontal, Qt::DisplayRole).isValid());
    EXPECT_FALSE(KvNoticeSetView::noticeHeaderData(-1, Qt::Horizontal, Qt::DisplayRole).isValid());
    EXPECT_FALSE(KvNoticeSetView::noticeHeaderData(1, Qt::Vertical, Qt::DisplayRole).isValid());
    EXPECT_FALSE(KvNoticeSetView::noticeHeaderData(1, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

TEST(NoticeHelpers, CellsPerColumnAndRole)
{
    // Two notices: the first has no fix-up and markup in its message; the second has one fix-up.
    const std::vector<KvNotice> notices {
        KvNotice(errorNoticeType(), std::make_shared<NoticeHelperPlace>("Slider 1"),
                 QStringLiteral("Too <b>few</b> pins")),
        KvNotice(warningNoticeType(), std::make_shared<NoticeHelperPlace>("Button 2"),
                 QStringLiteral("Unused"), { std::make_shared<NoticeHelperFixup>() }),
    };
    // Column 0: the kind's icon and its order.
    EXPECT_EQ(KvNoticeSetView::noticeData(notices, 0, 0, Qt::UserRole), 10);
    // Column 0 gives the kind's order as UserRole: 10 for an error, 20 for a warning.
    EXPECT_EQ(KvNoticeSetView::noticeData(notices, 1, 0, Qt::UserRole), 20);
    EXPECT_FALSE(
        KvNoticeSetView::noticeData(notices, 0, 0, Qt::DecorationRole).value<QIcon>().isNull());
    // Column 0 has an icon but no display text.
    EXPECT_FALSE(KvNoticeSetView::noticeData(notices, 0, 0, Qt::DisplayRole).isValid());
    // Column 1: whether there are fix-ups, with the fix icon only then.
    EXPECT_EQ(KvNoticeSetView::noticeData(notices, 0, 1, Qt::UserRole), false);
    // Without fix-ups, column 1 gives false and no icon. The icon appears only alongside true.
    EXPECT_FALSE(KvNoticeSetView::noticeData(notices, 0, 1, Qt::DecorationRole).isValid());
    EXPECT_EQ(KvNoticeSetView::noticeData(notices, 1, 1, Qt::UserRole), true);
    EXPECT_FALSE(
        KvNoticeSetView::noticeData(notices, 1, 1, Qt::DecorationRole).value<QIcon>().isNull());
    // Columns 2 and 3: the message as it is, and the place's name.
    EXPECT_EQ(KvNoticeSetView::noticeData(notices, 0, 2, Qt::DisplayRole), "Too <b>few</b> pins");
    // The message is handed back unchanged, with markup unescaped, for both display and sorting.
    EXPECT_EQ(KvNoticeSetView::noticeData(notices, 0, 2, Qt::UserRole), "Too <b>few</b> pins");
    EXPECT_EQ(KvNoticeSetView::noticeData(notices, 1, 3, Qt::DisplayRole), "Button 2");
    EXPECT_EQ(KvNoticeSetView::noticeData(notices, 1, 3, Qt::UserRole), "Button 2");
    // No tooltips are provided, and column 4 does not exist.
    EXPECT_FALSE(KvNoticeSetView::noticeData(notices, 0, 2, Qt::ToolTipRole).isValid());
    EXPECT_FALSE(KvNoticeSetView::noticeData(notices, 0, 4, Qt::DisplayRole).isValid());
    // Positions are checked.
    EXPECT_THROW(KvNoticeSetView::noticeData(notices, -1, 2, Qt::DisplayRole), std::out_of_range);
    EXPECT_THROW(KvNoticeSetView::noticeData(notices, 2, 2, Qt::DisplayRole), std::out_of_range);
    EXPECT_THROW(KvNoticeSetView::noticeData({}, 0, 0, Qt::UserRole), std::out_of_range);
}

TEST(NoticeHelpers, NoticeWithoutPlaceHasAnEmptyLocation)
{
    // Built without a location, to reach the empty-place branch.
    const std::vector<KvNotice> notices { KvNotice(errorNoticeType(), nullptr,
                                                   QStringLiteral("Global problem")) };
    for (const int role : { int(Qt::DisplayRole), int(Qt::UserRole) }) {
        const QVariant location = KvNoticeSetView::noticeData(notices, 0, 3, role);
        // Column 3 gives a valid empty string rather than an invalid value for both roles, so such
        // a notice sorts as empty text.
        ASSERT_TRUE(location.isValid()) << role;
        EXPECT_EQ(location.toString(), "") << role;
    }
}

TEST(NoticeHelpers, KindsCountByOrderAndSingularTitle)
{
    const KvNoticeType fault(10, QStringLiteral("Fault"), QStringLiteral("Faults"));
    // Same order and title, another plural and no icon: still an error.
    const KvNoticeType errorAlike(10, QStringLiteral("Error"), QStringLiteral("Many"));
    const std::vector<KvNotice> faults { KvNotice(fault, nullptr, QStringLiteral("f1")),
                                         KvNotice(fault, nullptr, QStringLiteral("f2")) };
    // Same order as errors but another singular title, so fault notices are not counted as errors.
    EXPECT_EQ(KvNoticeSetView::noticeCountOfType(faults, errorNoticeType()), 0);
    EXPECT_FALSE(KvNoticeSetView::containsNoticeType(faults, errorNoticeType()));
    EXPECT_EQ(KvNoticeSetView::noticeCountOfType(faults, fault), 2);

    std::vector<KvNotice> mixed = faults;
    mixed.emplace_back(errorAlike, nullptr, QStringLiteral("e1"));
    mixed.emplace_back(errorNoticeType(), nullptr, QStringLiteral("e2"));
    // errorAlike shares order 10 and the title "Error" with errors, so it counts as one despite
    // another plural, giving 2 with e2.
    EXPECT_EQ(KvNoticeSetView::noticeCountOfType(mixed, errorNoticeType()), 2);
    EXPECT_TRUE(KvNoticeSetView::containsNoticeType(mixed, errorNoticeType()));
    // An empty list has no notice of any kind and a count of zero.
    EXPECT_FALSE(KvNoticeSetView::containsNoticeType({}, errorNoticeType()));
    EXPECT_EQ(KvNoticeSetView::noticeCountOfType({}, errorNoticeType()), 0);
}

TEST(NoticeHelpers, MostSevereKind)
{
    const KvNoticeType none = KvNoticeSetView::mostSevereNoticeType({});
    // An empty list gives a blank kind with order -1, empty names and no icon, rather than
    // throwing.
    EXPECT_EQ(none.order, -1);
    EXPECT_TRUE(none.name.isEmpty());
    EXPECT_TRUE(none.pluralName.isEmpty());
    EXPECT_FALSE(none.hasIcon());

    const KvNoticeType fault(10, QStringLiteral("Fault"), QStringLiteral("Faults"));
    // fault and error share order 10, the lowest here; fault comes first in the list.
    const std::vector<KvNotice> notices {
        KvNotice(infoNoticeType(), nullptr, QStringLiteral("i")),
        KvNotice(warningNoticeType(), nullptr, QStringLiteral("w")),
        KvNotice(fault, nullptr, QStringLiteral("f")),
        KvNotice(errorNoticeType(), nullptr, QStringLiteral("e"))
    };
    // The first kind of the lowest order wins.
    EXPECT_EQ(KvNoticeSetView::mostSevereNoticeType(notices).name, "Fault");
    // Warning beats info although info is listed first, so info's order is above warning's 20.
    EXPECT_EQ(KvNoticeSetView::mostSevereNoticeType({ notices[0], notices[1] }).name, "Warning");
}

} // namespace
