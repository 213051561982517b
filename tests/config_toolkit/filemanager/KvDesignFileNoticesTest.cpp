// What the design side makes of the backend's notice records: locations from
// owner paths and dotted references, the grouping by device and location,
// the summary of code-generation errors, the record equality that decides
// whether a finding is new, and the kinds and icons of the design side.
#include "config_toolkit/filemanager/KvDesignFileNotices.h"
#include "config_toolkit/filemanager/KvDesignFileFixup.h"
#include "config_toolkit/filemanager/KvDesignFileManager.h"
#include "config_toolkit/filemanager/KvLocationInfoLocation.h"

#include "config_toolkit/KvLocation.h"
#include "config_toolkit/KvNotice.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace orvo::config_toolkit;
namespace ipcRecord = orvo::config::ipc;

// --- Locations --------------------------------------------------------------

TEST(KvLocationInfoLocation, FourPathEntriesAndACloneOfAllFive)
{
    // The sparse value sets only the device and the display text, yet path() still gives four
    // entries, with empty strings for the location, template and detail; the display text never
    // enters the path.
    const KvLocationInfoLocation sparse(QStringLiteral("dev0"), QString(), QString(), QString(),
                                        QStringLiteral("MPN1"));
    EXPECT_EQ(sparse.path(), QStringList({ "dev0", "", "", "" }));
    EXPECT_EQ(sparse.displayName(), "MPN1");

    const KvLocationInfoLocation full(QStringLiteral("d"), QStringLiteral("l"), QStringLiteral("t"),
                                      QStringLiteral("x"), QStringLiteral("shown"));
    // clone() is reached through the KvLocation base and returns a distinct object of the concrete
    // type with all five values, as the cast, the address check and the two comparisons below
    // show.
    const std::unique_ptr<KvLocation> clone = full.clone();
    const auto *copy = dynamic_cast<const KvLocationInfoLocation *>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &full);
    EXPECT_EQ(copy->path(), QStringList({ "d", "l", "t", "x" }));
    EXPECT_EQ(copy->displayName(), "shown");
}

// One row of the owner-path table: the label names the generated test, ownerPath is the backend's
// list of byte strings, and expectedPath is the four-entry path it must give.
struct OwnerPathCase
{
    const char *label;
    std::vector<std::string> ownerPath;
    QStringList expectedPath;
};

class LocationFromOwnerPath : public ::testing::TestWithParam<OwnerPathCase>
{
};

// The first owner-path entry is the owner kind and is dropped; the next entries fill device,
// location, template and detail in that order. Shorter lists are padded with empty strings and
// entries past the fifth are ignored, so {"param","dev0","blk[0]","tmpl-1.0","period","sixth"}
// gives {"dev0","blk[0]","tmpl-1.0","period"}.
TEST_P(LocationFromOwnerPath, DropsTheOwnerKindAndKeepsFourEntries)
{
    // The display text is passed as UTF-8 bytes and split into two literals, because a C++ hex
    // escape takes every following hex digit and "C" would otherwise join the \xb5 escape.
    const std::shared_ptr<KvLocation> location = locationFromOwnerPath(GetParam().ownerPath,
                                                                       "Gerät: \xc2\xb5"
                                                                       "C");
    // The result is a shared pointer to the base type; the cast checks that the concrete kind made
    // from an owner path is the info location.
    ASSERT_NE(dynamic_cast<KvLocationInfoLocation *>(location.get()), nullptr);
    EXPECT_EQ(location->path(), GetParam().expectedPath);
    // The display bytes must come back decoded as UTF-8, not as Latin-1.
    EXPECT_EQ(location->displayName(), QString::fromUtf8("Gerät: µC"));
}

// Each row becomes its own test named by its label; the labels use only letters, as gtest test
// names need.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocationFromOwnerPath,
    ::testing::Values(
        OwnerPathCase { "Empty", {}, { "", "", "", "" } },
        OwnerPathCase { "OwnerKindOnly", { "design" }, { "", "", "", "" } },
        OwnerPathCase { "Device", { "device", "dev0" }, { "dev0", "", "", "" } },
        OwnerPathCase {
            "Location", { "location", "dev0", "blk[0]" }, { "dev0", "blk[0]", "", "" } },
        OwnerPathCase { "Five",
                        { "param", "dev0", "blk[0]", "tmpl-1.0", "period" },
                        { "dev0", "blk[0]", "tmpl-1.0", "period" } },
        OwnerPathCase { "LaterEntriesIgnored",
                        { "param", "dev0", "blk[0]", "tmpl-1.0", "period", "sixth", "seventh" },
                        { "dev0", "blk[0]", "tmpl-1.0", "period" } },
        OwnerPathCase { "Utf8", { "k", "g\xc3\xa4t" }, { QString::fromUtf8("gät"), "", "", "" } }),
    [](const ::testing::TestParamInfo<OwnerPathCase> &info) {
        // gtest needs the name as a std::string; the label is copied here.
        return std::string(info.param.label);
    });

// One row of the reference table: the dotted reference and the location and detail ids it must
// split into.
struct ReferenceCase
{
    const char *label;
    const char *reference;
    const char *locationId;
    const char *detailId;
};

class LocationFromReference : public ::testing::TestWithParam<ReferenceCase>
{
};

// The reference is split at its last dot: the text before it becomes the location id and the text
// after it the detail id, so "blk.sub.pin" gives "blk.sub" and "pin". Without a dot the whole text
// is both ids ("blk" gives "blk" and "blk"), and an empty reference gives two empty ids. The
// device comes from the first argument; template and display text stay empty.
TEST_P(LocationFromReference, SplitsAtTheLastDot)
{
    // Unlike locationFromOwnerPath, this returns the concrete type through a unique pointer, so
    // the fields can be read directly.
    const std::unique_ptr<KvLocationInfoLocation> location =
        locationFromReference(QStringLiteral("dev1"), QString::fromUtf8(GetParam().reference));
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->deviceId, "dev1");
    EXPECT_EQ(location->locationId, GetParam().locationId);
    EXPECT_TRUE(location->templateId.isEmpty());
    EXPECT_EQ(location->detailId, GetParam().detailId);
    EXPECT_TRUE(location->displayText.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocationFromReference,
    ::testing::Values(ReferenceCase { "ThreeParts", "blk.sub.pin", "blk.sub", "pin" },
                      ReferenceCase { "EndsWithADot", "blk.sub.", "blk.sub", "" },
                      ReferenceCase { "LeadingDot", ".pin", "", "pin" },
                      ReferenceCase { "NoDot", "blk", "blk", "blk" },
                      ReferenceCase { "Empty", "", "", "" }),
    [](const ::testing::TestParamInfo<ReferenceCase> &info) {
        return std::string(info.param.label);
    });

// --- Grouping ---------------------------------------------------------------

KvNotice designNoticeAt(const QString &device, const QString &location, const QString &message)
{
    return KvNotice(
        warningNoticeType(),
        std::make_shared<KvLocationInfoLocation>(device, location, QString(), QString(), QString()),
        message);
}

// groupNoticesByOwner nests notices first by device id, then by location id, keeping input order
// inside each group. The empty device and location keys hold the design-wide notice.
TEST(KvDesignFileNotices, GroupsByDeviceThenLocationInOrder)
{
    std::vector<KvNotice> notices = {
        designNoticeAt("dev0", "blk", "first"),  designNoticeAt("", "", "design"),
        designNoticeAt("dev0", "", "device"),    designNoticeAt("dev1", "blk", "other device"),
        designNoticeAt("dev0", "blk", "second"),
    };
    // A notice whose location is not an info location; the checks below show it appears neither
    // under its own device key nor under the empty keys.
    notices.emplace_back(errorNoticeType(), std::make_shared<KvApplicationLocation>(),
                         QStringLiteral("application"));

    // The lambda reads with at(), so a group that should exist but does not makes the test fail by
    // exception instead of reading an empty list.
    const auto grouped = groupNoticesByOwner(notices);
    const auto messages = [&grouped](const QString &device, const QString &location) {
        QStringList texts;
        for (const KvNotice &notice : grouped.at(device).at(location))
            texts << notice.message;
        return texts;
    };
    // Three device keys: "dev0", "dev1" and the empty one of the design-wide notice.
    ASSERT_EQ(grouped.size(), 3u);
    // "dev0" has two locations: "blk" and the empty one of the device-wide notice.
    EXPECT_EQ(grouped.at("dev0").size(), 2u);
    // The two "dev0"/"blk" notices stay in input order although another notice came between them.
    EXPECT_EQ(messages("dev0", "blk"), QStringList({ "first", "second" }));
    EXPECT_EQ(messages("dev0", ""), QStringList({ "device" }));
    EXPECT_EQ(messages("", ""), QStringList({ "design" }));
    EXPECT_EQ(messages("dev1", "blk"), QStringList({ "other device" }));
    // Copies share the location of the notice they were made from.
    EXPECT_EQ(grouped.at("dev0").at("blk").front().location, notices.front().location);
}

// --- Records ----------------------------------------------------------------

ipcRecord::KvFixup designFixupRecord(ipcRecord::KvFixupAction::type action,
                                     const std::string &value, const std::string &description)
{
    // The fixup data carries a device id and a parameter value; the description and action vary by
    // caller.
    ipcRecord::KvFixup fixup;
    fixup.__set_action(action);
    // fixupData is a key-to-text map; the changes below both overwrite an entry and add one
    // through operator[].
    fixup.__set_fixupData({ { ipcRecord::KvFixupDataKey::DEVICE_ID, "dev0" },
                            { ipcRecord::KvFixupDataKey::PARAM_VALUE, value } });
    fixup.__set_description(description);
    return fixup;
}

// Every record gets the same owner path, display text and pair of fixups; only severity,
// root-cause flag and message vary, so the equality and code-generation tests can change one field
// at a time.
ipcRecord::KvNotice designNoticeRecord(ipcRecord::KvNoticeSeverity::type severity, bool rootCause,
                                       const std::string &message)
{
    ipcRecord::KvNotice record;
    record.__set_ownerPath({ "location", "dev0", "blk[0]" });
    record.__set_severity(severity);
    record.__set_message(message);
    // Two fixups, so that their count and order can be changed separately below.
    record.__set_fixups(
        { designFixupRecord(ipcRecord::KvFixupAction::PARAMETER_VALUE, "10", "Set it"),
          designFixupRecord(ipcRecord::KvFixupAction::DISABLE_BLOCK, "", "") });
    record.__set_isRootCause(rootCause);
    record.__set_ownerPathDisplay("MPN1: Block");
    return record;
}

// One field change: a label for the test name and a mutation applied to a copy of the record.
struct RecordChange
{
    const char *label;
    std::function<void(ipcRecord::KvNotice &)> change;
};

class SameNoticeRecord : public ::testing::TestWithParam<RecordChange>
{
};

// sameNotice must tell records apart by any single field, including each part of each fixup. The
// copy is first checked equal, so a false result can only come from the change; both argument
// orders are tried so that a comparison reading fields of one side only would fail.
TEST_P(SameNoticeRecord, AnyFieldTellsThemApart)
{
    const ipcRecord::KvNotice original =
        designNoticeRecord(ipcRecord::KvNoticeSeverity::ERROR, true, "m");
    // A value copy, so changing it leaves original untouched.
    ipcRecord::KvNotice changed = original;
    ASSERT_TRUE(sameNotice(original, changed));
    GetParam().change(changed);
    EXPECT_FALSE(sameNotice(original, changed));
    EXPECT_FALSE(sameNotice(changed, original));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SameNoticeRecord,
    ::testing::Values(
        RecordChange { "OwnerPathEntry",
                       [](ipcRecord::KvNotice &r) { r.ownerPath[2] = "blk[1]"; } },
        RecordChange { "OwnerPathLength",
                       [](ipcRecord::KvNotice &r) { r.ownerPath.push_back("x"); } },
        RecordChange {
            "Severity",
            [](ipcRecord::KvNotice &r) { r.severity = ipcRecord::KvNoticeSeverity::WARNING; } },
        RecordChange { "Message", [](ipcRecord::KvNotice &r) { r.message += "."; } },
        RecordChange { "RootCause", [](ipcRecord::KvNotice &r) { r.isRootCause = false; } },
        RecordChange { "OwnerPathDisplay",
                       [](ipcRecord::KvNotice &r) { r.ownerPathDisplay = ""; } },
        RecordChange { "FixupCount", [](ipcRecord::KvNotice &r) { r.fixups.pop_back(); } },
        RecordChange { "FixupOrder",
                       [](ipcRecord::KvNotice &r) { std::swap(r.fixups[0], r.fixups[1]); } },
        RecordChange { "FixupAction",
                       [](ipcRecord::KvNotice &r) {
                           // Changes the action of the second fixup only; the first still matches.
                           r.fixups[1].action = ipcRecord::KvFixupAction::ENABLE_BLOCK;
                       } },
        RecordChange { "FixupDataText",
                       [](ipcRecord::KvNotice &r) {
                           // Overwrites the value under an existing key, so the key sets stay the
                           // same and only the text differs.
                           r.fixups[0].fixupData[ipcRecord::KvFixupDataKey::PARAM_VALUE] = "11";
                       } },
        RecordChange { "FixupDataKey",
                       [](ipcRecord::KvNotice &r) {
                           // Adds a new key with an empty value: the extra key alone must make the
                           // records differ, even though its text is empty.
                           r.fixups[0].fixupData[ipcRecord::KvFixupDataKey::PARAM_ID] = "";
                       } },
        RecordChange { "FixupDescription",
                       [](ipcRecord::KvNotice &r) { r.fixups[1].description = "Disable"; } }),
    [](const ::testing::TestParamInfo<RecordChange> &info) {
        return std::string(info.param.label);
    });

// fixupDataValue returns the text stored under a key, or an empty string when the key is absent,
// also in an empty map.
TEST(KvDesignFileNotices, FixupDataValueOfAbsentKeyIsEmpty)
{
    const ipcRecord::KvFixup fixup =
        designFixupRecord(ipcRecord::KvFixupAction::PARAMETER_VALUE, "7", "");
    EXPECT_EQ(fixupDataValue(fixup.fixupData, ipcRecord::KvFixupDataKey::DEVICE_ID), "dev0");
    // The key may be given as a plain integer; here 3 finds the value stored under PARAM_VALUE,
    // the only entry holding "7".
    EXPECT_EQ(fixupDataValue(fixup.fixupData, 3), "7");
    EXPECT_EQ(fixupDataValue(fixup.fixupData, ipcRecord::KvFixupDataKey::LOCATION), "");
    EXPECT_EQ(fixupDataValue({}, 10), "");
}

// --- Code-generation errors ----------------------------------------------------

TEST(KvDesignFileNotices, CodeGenerationErrorsNeedRootCauseErrors)
{
    EXPECT_EQ(codeGenerationErrorsHtml({}), "");
    EXPECT_EQ(codeGenerationErrorsHtml(
                  { designNoticeRecord(ipcRecord::KvNoticeSeverity::WARNING, true, "w"),
                    designNoticeRecord(ipcRecord::KvNoticeSeverity::INFO, true, "i") }),
              "");
    EXPECT_EQ(codeGenerationErrorsHtml(
                  { designNoticeRecord(ipcRecord::KvNoticeSeverity::ERROR, false, "a"),
                    designNoticeRecord(ipcRecord::KvNoticeSeverity::ERROR, false, "b") }),
              "");
}

// Each counted error becomes "<p>Error: message</p>", at most three of them in input order; with
// more, a "<p>...(3 of N errors displayed)</p>" line follows, and the pointer to the notice list
// always ends the text.
TEST(KvDesignFileNotices, CodeGenerationErrorsListThreeAndPointToTheList)
{
    std::vector<ipcRecord::KvNotice> records;
    records.push_back(
        designNoticeRecord(ipcRecord::KvNoticeSeverity::WARNING, true, "not an error"));
    for (const char *message : { "e1", "e2" })
        records.push_back(designNoticeRecord(ipcRecord::KvNoticeSeverity::ERROR, true, message));
    records.push_back(designNoticeRecord(ipcRecord::KvNoticeSeverity::ERROR, false, "consequence"));
    for (const char *message : { "e3", "e4", "e5" })
        records.push_back(designNoticeRecord(ipcRecord::KvNoticeSeverity::ERROR, true, message));

    // Only the five root-cause errors count, the others not even in the tail.
    EXPECT_EQ(codeGenerationErrorsHtml(records),
              "<p>Error: e1</p><p>Error: e2</p><p>Error: e3</p>"
              "<p>...(3 of 5 errors displayed)</p>"
              "See the 'Notice List' for a detailed list.");
    // A single error gets no tally line. The message is given as UTF-8 bytes and must come back
    // decoded; the literal is split so the hex escape does not swallow the following "e".
    EXPECT_EQ(
        codeGenerationErrorsHtml({ designNoticeRecord(ipcRecord::KvNoticeSeverity::ERROR, true,
                                                      "Gr\xc3\xb6\xc3\x9f"
                                                      "e") }),
        QString::fromUtf8("<p>Error: Größe</p>See the 'Notice List' for a detailed list."));
}

// --- Kinds and icons -----------------------------------------------------------

TEST(KvDesignFileManagerNotices, KindsAreTheToolkitsOwnObjects)
{
    // Kinds are compared by address: the manager's accessors must hand out the very objects of the
    // free functions, since notice kinds are told apart by identity.
    EXPECT_EQ(&KvDesignFileManager::warningNoticeType(), &warningNoticeType());
    EXPECT_EQ(&KvDesignFileManager::taskNoticeType(), &taskNoticeType());
    EXPECT_EQ(&KvDesignFileManager::infoNoticeType(), &infoNoticeType());
    EXPECT_EQ(&KvDesignFileManager::sideEffectNoticeType(), &sideEffectNoticeType());

    // The three named severities map to the error, warning and info kinds.
    EXPECT_EQ(&KvDesignFileManager::noticeTypeForSeverity(ipcRecord::KvNoticeSeverity::ERROR),
              &errorNoticeType());
    EXPECT_EQ(&KvDesignFileManager::noticeTypeForSeverity(ipcRecord::KvNoticeSeverity::WARNING),
              &warningNoticeType());
    EXPECT_EQ(&KvDesignFileManager::noticeTypeForSeverity(ipcRecord::KvNoticeSeverity::INFO),
              &infoNoticeType());
}

TEST(KvDesignFileManagerNotices, UnknownSeverityThrows)
{
    // Any other severity number throws std::runtime_error with this exact text. ADD_FAILURE marks
    // a call that returns, and an exception of another type would escape the catch and fail the
    // test.
    for (const int severity : { 3, -1 }) {
        try {
            KvDesignFileManager::noticeTypeForSeverity(severity);
            ADD_FAILURE() << "no exception for " << severity;
        } catch (const std::runtime_error &error) {
            EXPECT_STREQ(error.what(), "Unsupported orvo::config::ipc::KvNoticeSeverity type");
        }
    }
}

TEST(KvDesignFileManagerNotices, KindsCarryTheirIconsInTheWidgetApplication)
{
    // Warning and info kinds name a theme icon and a resource fallback; the task kind has only the
    // fallback.
    EXPECT_EQ(warningNoticeType().iconName, "dialog-warning");
    EXPECT_EQ(warningNoticeType().iconFallback, ":/images/warning");
    EXPECT_TRUE(taskNoticeType().iconName.isEmpty());
    EXPECT_EQ(taskNoticeType().iconFallback, ":/images/task");
    EXPECT_EQ(infoNoticeType().iconName, "dialog-information");
    EXPECT_EQ(infoNoticeType().iconFallback, ":/images/info");
    // The side-effect kind is drawn with a faded icon, unlike the warning kind.
    EXPECT_TRUE(sideEffectNoticeType().fadedIcon);
    EXPECT_FALSE(warningNoticeType().fadedIcon);
}

TEST(KvDesignFileManagerNotices, IconsAreMadeOnceAndShow)
{
    // Each icon must be non-null and render a 16 by 16 pixmap, so its image is really present in
    // the test program's resources.
    const std::vector<const QIcon *> icons = {
        &KvDesignFileManager::warningIcon(),
        &KvDesignFileManager::taskIcon(),
        &KvDesignFileManager::infoIcon(),
        &KvDesignFileManager::preferredIcon(),
    };
    for (const QIcon *icon : icons) {
        EXPECT_FALSE(icon->isNull());
        EXPECT_FALSE(icon->pixmap(16, 16).isNull());
    }
    // A second call returns the same object, so the icons are made once and then reused.
    EXPECT_EQ(&KvDesignFileManager::warningIcon(), icons[0]);
    EXPECT_EQ(&KvDesignFileManager::preferredIcon(), icons[3]);
}

TEST(KvDesignFileManagerNotices, ChoiceGuidanceIcons)
{
    // Before any guidance is set, the choice has no icon.
    ipcRecord::KvParamChoice choice;
    choice.__set_id("c");
    EXPECT_TRUE(KvDesignFileManager::choiceGuidanceIcon(choice).isNull());

    choice.__set_guidance(ipcRecord::KvParamChoiceGuidance::PREFERRED);
    // cacheKey identifies an icon's shared data, so equal keys mean the preferred choice gets the
    // very preferredIcon.
    EXPECT_EQ(KvDesignFileManager::choiceGuidanceIcon(choice).cacheKey(),
              KvDesignFileManager::preferredIcon().cacheKey());
    // Valid and constrained choices get two distinct non-null icons, both different from the
    // preferred one; asking again for constrained gives the same icon data.
    choice.__set_guidance(ipcRecord::KvParamChoiceGuidance::VALID);
    const QIcon valid = KvDesignFileManager::choiceGuidanceIcon(choice);
    choice.__set_guidance(ipcRecord::KvParamChoiceGuidance::CONSTRAINED);
    const QIcon constrained = KvDesignFileManager::choiceGuidanceIcon(choice);
    EXPECT_FALSE(valid.isNull());
    EXPECT_FALSE(constrained.isNull());
    EXPECT_NE(valid.cacheKey(), constrained.cacheKey());
    EXPECT_NE(valid.cacheKey(), KvDesignFileManager::preferredIcon().cacheKey());
    EXPECT_EQ(KvDesignFileManager::choiceGuidanceIcon(choice).cacheKey(), constrained.cacheKey());

    // A guidance value outside the three named ones above gives a null icon and no exception.
    choice.__set_guidance(static_cast<ipcRecord::KvParamChoiceGuidance::type>(3));
    EXPECT_TRUE(KvDesignFileManager::choiceGuidanceIcon(choice).isNull());
}

TEST(KvDesignFileFixup, DescribesItselfFromTheRecord)
{
    // An empty description in the record is shown as "[No Description Provided]"; otherwise the
    // record's text is used, decoded from UTF-8, as the typographic quotes below show.
    EXPECT_EQ(KvDesignFileFixup(nullptr,
                                designFixupRecord(ipcRecord::KvFixupAction::DISABLE_BLOCK, "", ""))
                  .description(),
              "[No Description Provided]");
    EXPECT_EQ(KvDesignFileFixup(nullptr,
                                designFixupRecord(ipcRecord::KvFixupAction::PARAMETER_VALUE, "1",
                                                  "Set to \xe2\x80\x9c"
                                                  "1\xe2\x80\x9d"))
                  .description(),
              QString::fromUtf8("Set to “1”"));
}

} // namespace
