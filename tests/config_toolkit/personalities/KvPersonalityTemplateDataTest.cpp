/*
 * Checks that KvPersonalityTemplateData returns each constructor argument through its matching
 * accessor, and that it builds its key from the id and the full version. The first test fills
 * every argument, including dependencies, one parameter template, one DRC and firmware items. It
 * moves the owning parts in and reads each field back. The parameterized suite builds records from
 * only id, name, path and version, then checks the key and the empty parts that the shorter
 * constructor leaves.
 */
#include "common/KvTestUtil.h"

#include "config_toolkit/parameters/KvParamTemplateString.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

#include <gtest/gtest.h>

namespace {

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::personalities;

// Every argument lands in its own field: most of them are texts, which a
// swapped pair would not stop from compiling.
TEST(PersonalityTemplateData, EveryArgumentInItsField)
{
    KvPersonalityDependencies dependencies;
    // One IP block dependency with two alternative names, "tmr" and "cnt", and one integer
    // parameter, width 16. Both are read back below, after the whole struct has been moved into
    // the record.
    dependencies.ipBlocks.push_back({ { "tmr", "cnt" }, { { "width", 16 } } });
    dependencies.resource = QRegularExpression("^tmr$");
    dependencies.dependentResources = QStringList { "port.pin" };
    // The record takes the parameter templates as owning pointers, so the vector is moved in
    // rather than copied.
    std::vector<std::unique_ptr<parameters::KvParamTemplate>> params;
    params.push_back(std::make_unique<parameters::KvParamTemplateString>("p", "P", "g", "d", "0",
                                                                         "true", "true", "false"));
    // The raw pointer is captured before the vector is moved. The identity check below can then
    // show that the record holds this same object.
    const parameters::KvParamTemplate *param = params.front().get();
    // The aggregate order is severity, condition, text, paramId, location and then the fix-its.
    // The one fix-it is action 1, target "t", value "v" and valid "true". Each is checked by name
    // below, so a swapped pair of texts would fail.
    KvPersonalityDrc drc { 1, "`${p > 3}`", "too big", "p", "here", { { 1, "t", "v", "true" } } };
    KvPersonalityFirmware firmware;
    // The define's item fields, in order, are guard, replicateForAliases, name, value, public_ and
    // preventOverride, followed by the include flag. preventOverride is left empty on purpose so
    // that an empty text is seen to survive.
    firmware.defines.push_back({ { "G", "false", "N", "1", "true", "" }, "true" });
    // The variable has one member "a", and its include is an expression text rather than a plain
    // boolean.
    firmware.variables.push_back(
        { { "", "true", "s", "kv_s", "", { { "a", "1", "true" } }, "false", "true", "true" },
          "`${p}`" });
    firmware.tools.push_back({ { "tool", { "-x", "`${p}`" } }, "true" });

    // The last three arguments are moved, so dependencies, params and firmware must not be read
    // after this line; all checks go through the record.
    const KvPersonalityTemplateData t(
        "pin", "Pin block", "lib/pin", KvVersion(2, 1, 3, -1), "see pin.html",
        { { "lib", KvVersion(1, 2, -1, -1) } }, std::move(dependencies), { { "speed", "p" } },
        std::move(params), { drc }, std::move(firmware), QFileInfo("/tmp/pin/pin.kvpersonality"));

    // The key is the id "pin", a dash, and the version as written. Its trailing -1 part does not
    // appear, which gives "2.1.3".
    EXPECT_EQ(t.key(), "pin-2.1.3");
    EXPECT_EQ(t.id(), "pin");
    EXPECT_EQ(t.name(), "Pin block");
    EXPECT_EQ(t.path(), "lib/pin");
    EXPECT_EQ(t.version(), KvVersion(2, 1, 3, -1));
    EXPECT_EQ(t.documentation(), "see pin.html");
    // The fallback 0.0 differs from the expected 1.2, so a missing "lib" entry fails instead of
    // passing by accident.
    EXPECT_EQ(t.libraryRequirements().value("lib", KvVersion(0, 0, -1, -1)),
              KvVersion(1, 2, -1, -1));
    ASSERT_EQ(t.dependencies().ipBlocks.size(), 1u);
    EXPECT_EQ(t.dependencies().ipBlocks[0].names, (QStringList { "tmr", "cnt" }));
    EXPECT_EQ(t.dependencies().ipBlocks[0].params.value("width"), 16);
    EXPECT_EQ(t.dependencies().resource.pattern(), "^tmr$");
    EXPECT_EQ(t.dependencies().dependentResources, QStringList { "port.pin" });
    EXPECT_EQ(t.exposedMembers().value("speed"), "p");
    ASSERT_EQ(t.paramTemplates().size(), 1u);
    // Equal pointers prove the template was moved into the record, not copied or rebuilt.
    EXPECT_EQ(t.paramTemplates()[0].get(), param); // moved in, not rebuilt
    ASSERT_EQ(t.drcs().size(), 1u);
    EXPECT_EQ(t.drcs()[0].severity, 1);
    EXPECT_EQ(t.drcs()[0].condition, "`${p > 3}`");
    EXPECT_EQ(t.drcs()[0].text, "too big");
    EXPECT_EQ(t.drcs()[0].paramId, "p");
    EXPECT_EQ(t.drcs()[0].location, "here");
    ASSERT_EQ(t.drcs()[0].fixIts.size(), 1u);
    EXPECT_EQ(t.drcs()[0].fixIts[0].action, 1);
    EXPECT_EQ(t.drcs()[0].fixIts[0].target, "t");
    EXPECT_EQ(t.drcs()[0].fixIts[0].value, "v");
    EXPECT_EQ(t.drcs()[0].fixIts[0].valid, "true");
    const KvPersonalityFirmware &fw = t.firmware();
    // The firmware parts left unfilled stay empty after the move.
    EXPECT_TRUE(fw.includes.empty());
    EXPECT_TRUE(fw.functions.empty());
    EXPECT_TRUE(fw.instructions.empty());
    ASSERT_EQ(fw.defines.size(), 1u);
    EXPECT_EQ(fw.defines[0].item.guard, "G");
    EXPECT_EQ(fw.defines[0].item.replicateForAliases, "false");
    EXPECT_EQ(fw.defines[0].item.name, "N");
    EXPECT_EQ(fw.defines[0].item.value, "1");
    EXPECT_EQ(fw.defines[0].item.public_, "true");
    EXPECT_EQ(fw.defines[0].item.preventOverride, "");
    EXPECT_EQ(fw.defines[0].include, "true");
    ASSERT_EQ(fw.variables.size(), 1u);
    EXPECT_EQ(fw.variables[0].item.members.at(0).name, "a");
    EXPECT_EQ(fw.variables[0].include, "`${p}`");
    ASSERT_EQ(fw.tools.size(), 1u);
    EXPECT_EQ(fw.tools[0].item.value, "tool");
    EXPECT_EQ(fw.tools[0].item.args, (QStringList { "-x", "`${p}`" }));
    EXPECT_EQ(t.file().absoluteFilePath(), "/tmp/pin/pin.kvpersonality");
}

struct KeyCase
{
    KvVersion version;
    QString key;
};

class PersonalityTemplateKey : public ::testing::TestWithParam<KeyCase>
{
};

// The key carries the version in full: 1.0 and 1.0.0 are two templates.
TEST_P(PersonalityTemplateKey, IdAndFullVersion)
{
    // The four-argument constructor leaves the parameter templates, DRCs and firmware empty, as
    // the three checks after the key confirm.
    const KvPersonalityTemplateData t("adc", "ADC", "adc", GetParam().version);
    EXPECT_EQ(t.key(), GetParam().key);
    EXPECT_TRUE(t.paramTemplates().empty());
    EXPECT_TRUE(t.drcs().empty());
    EXPECT_TRUE(t.firmware().tools.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PersonalityTemplateKey,
                         ::testing::Values(KeyCase { KvVersion(1, 0, -1, -1), "adc-1.0" },
                                           KeyCase { KvVersion(1, 0, 0, -1), "adc-1.0.0" },
                                           KeyCase { KvVersion(3, 2, 1, 7), "adc-3.2.1.7" }));

} // namespace
