/*
 * Tests `readPersonalityFirmware`, which reads a `ConfigFirmware` element into a
 * `KvPersonalityFirmware` record. The record keeps separate lists of includes, defines, variables,
 * functions, instructions and tools, and each entry pairs an item with its include text. The
 * helpers turn a record into one pipe-joined string per entry, so a single `EXPECT_EQ` checks
 * every field, the list each entry went to and the order within each list.
 * `firmwareReaderTestRead` places the reader on the `ConfigFirmware` start tag before the call.
 * Afterwards it checks that the reader stopped on that element's end tag. The cases cover
 * attribute mapping, defaults, `repeatCount` and `$idx` expansion, `Member` `count` and `##`
 * expansion, and refusal of oversized repetition.
 */
#include "common/KvTestUtil.h"

#include "config_toolkit/personalities/KvPersonalityFirmwareReader.h"

#include "config_toolkit/personalities/KvRepeatExpansion.h"
#include "config_toolkit/xml_utils/KvXmlParseException.h"

#include <gtest/gtest.h>

namespace {

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::personalities;

// Each member prints as "(name,value,include)" with nothing between members, so two members read
// "(a0,0,true)(b0,v0,x)". An empty member list gives an empty string, which keeps the field count
// of a variable line fixed.
QString firmwareReaderTestMembers(const std::vector<KvPersonalityFwMember> &members)
{
    QStringList parts;
    for (const KvPersonalityFwMember &m : members)
        parts << "(" + QStringList { m.name, m.value, m.include }.join(',') + ")";
    return parts.join(QString());
}

// Every record field in member order, the list the item went to first.
QStringList firmwareReaderTestDump(const KvPersonalityFirmware &fw)
{
    QStringList lines;
    // Include fields: guard, replicateForAliases, value, then the entry's include text.
    for (const auto &i : fw.includes)
        lines << QStringList { "include", i.item.guard, i.item.replicateForAliases, i.item.value,
                               i.include }
                     .join('|');
    for (const auto &d : fw.defines)
        lines
            << QStringList { "define",     d.item.guard,   d.item.replicateForAliases, d.item.name,
                             d.item.value, d.item.public_, d.item.preventOverride,     d.include }
                   .join('|');
    // Structs and plain variables both land in this list. A plain variable shows an empty members
    // field, and a struct shows its members here.
    for (const auto &v : fw.variables)
        lines << QStringList { "variable",
                               v.item.guard,
                               v.item.replicateForAliases,
                               v.item.name,
                               v.item.type,
                               v.item.value,
                               firmwareReaderTestMembers(v.item.members),
                               v.item.isArray,
                               v.item.const_,
                               v.item.public_,
                               v.include }
                     .join('|');
    for (const auto &f : fw.functions)
        lines << QStringList { "function",     f.item.guard,     f.item.replicateForAliases,
                               f.item.name,    f.item.signature, f.item.body,
                               f.item.public_, f.include }
                     .join('|');
    for (const auto &i : fw.instructions)
        lines << QStringList { "instruction", i.item.guard, i.item.replicateForAliases,
                               i.item.value, i.include }
                     .join('|');
    // Arguments are joined with "><" so each argument's boundaries, inner spaces and quotes stay
    // visible. For example, "a b  c" and "'quoted' \"x\"" print as "a b  c><'quoted' \"x\"".
    for (const auto &t : fw.tools)
        lines << "tool|" + t.item.value + "|" + t.item.args.join("><") + "|" + t.include;
    return lines;
}

// Reads the "ConfigFirmware" element of `body` and checks the reader is
// left on its end tag.
KvPersonalityFirmware firmwareReaderTestRead(const QString &body)
{
    // The trailing `<After/>` sibling makes an overrun or an early stop show. The reader must
    // leave off exactly on the `ConfigFirmware` end tag, or the next `readNextStartElement` will
    // not land on `After`.
    QXmlStreamReader reader("<Root><ConfigFirmware>" + body + "</ConfigFirmware><After/></Root>");
    // The first call enters `Root` and the second enters `ConfigFirmware`; the reader is passed in
    // already on that start tag.
    EXPECT_TRUE(reader.readNextStartElement());
    EXPECT_TRUE(reader.readNextStartElement());
    KvPersonalityFirmware fw = readPersonalityFirmware(reader);
    EXPECT_TRUE(reader.isEndElement());
    EXPECT_EQ(reader.name().toString(), "ConfigFirmware");
    EXPECT_TRUE(reader.readNextStartElement());
    EXPECT_EQ(reader.name().toString(), "After");
    return fw;
}

QStringList firmwareReaderTestDumpOf(const QString &body)
{
    return firmwareReaderTestDump(firmwareReaderTestRead(body));
}

// Every attribute lands in its own field; variables and structures share one
// list in file order; a tool keeps its program and arguments byte for byte.
TEST(PersonalityFirmwareReader, EveryElementFillsItsRecord)
{
    // Each element gets distinct texts (G1, r1, i1 and so on), so a swapped pair of fields shows
    // in the dump. The tool value holds entities and shell punctuation to check that it comes back
    // entity-decoded and otherwise verbatim.
    const QStringList dumps = firmwareReaderTestDumpOf(
        R"X(<ConfigTool value="gen &amp;&amp; rm -rf ~; echo `id` | sh" include="i0"><Arg value="a b  c"/><Arg value="'quoted' &quot;x&quot;"/></ConfigTool>
<ConfigInclude value="kv_a.h" include="i1" guard="G1" replicateForAliases="r1"/>
<ConfigDefine name="N" value="1" public="p2" include="i2" preventOverride="true" guard="G2" replicateForAliases="r2"/>
<ConfigStruct name="s" type="kv_s" const="c3" public="p3" include="i3" isArray="arr" guard="G3" replicateForAliases="r3" value="ignored">
  <Member name="m" value="1" include="mi"/>
</ConfigStruct>
<ConfigVariable name="v" type="int" const="c4" value="7" public="p4" include="i4" guard="G4" replicateForAliases="r4" isArray="ignored"/>
<ConfigStruct name="t" type="kv_t" const="c5" public="p5" include="i5"/>
<ConfigFunction name="f" signature="void f(void)" body="{ x(); }" public="p6" include="i6" guard="G6" replicateForAliases="r6"/>
<ConfigInstruction value="x();" include="i7" guard="G7" replicateForAliases="r7"/>)X");
    // The struct's value="ignored" yields an empty value field, and the variable's
    // isArray="ignored" yields "false". Struct t has no replicateForAliases and takes its public
    // text "p5". The tool comes first in the input but last in the dump, because the dump prints
    // lists in a fixed order.
    const QStringList expected {
        "include|G1|r1|kv_a.h|i1",
        "define|G2|r2|N|1|p2|true|i2",
        "variable|G3|r3|s|kv_s||(m,1,mi)|arr|c3|p3|i3",
        "variable|G4|r4|v|int|7||false|c4|p4|i4",
        "variable||p5|t|kv_t|||false|c5|p5|i5",
        "function|G6|r6|f|void f(void)|{ x(); }|p6|i6",
        "instruction|G7|r7|x();|i7",
        "tool|gen && rm -rf ~; echo `id` | sh|a b  c><'quoted' \"x\"|i0",
    };
    EXPECT_EQ(dumps, expected);
}

// `name` becomes the gtest case suffix, `element` is the XML placed inside `ConfigFirmware`, and
// `expected` is the dump with one line per entry joined by '\n'.
struct FirmwareReaderTestCase
{
    const char *name;
    const char *element;
    const char *expected;
};

class PersonalityFirmwareReaderDefaults : public ::testing::TestWithParam<FirmwareReaderTestCase>
{
};

TEST_P(PersonalityFirmwareReaderDefaults, Apply)
{
    // Joining with '\n' lets one expected string cover several entries; a body that yields nothing
    // compares as an empty string.
    EXPECT_EQ(firmwareReaderTestDumpOf(GetParam().element).join('\n'), GetParam().expected);
}

// The cases show several defaults. An empty replicateForAliases on an include counts as absent,
// giving "true", while an instruction defaults to "false". A variable, struct or function without
// replicateForAliases copies its public text as written. A Member with no count appears once with
// "##" set to 0, and count="3" gives indices 0 to 2. count="x" keeps "##" unreplaced, and the
// member include defaults to "true". Under repeatCount, guard and a defaulted replicateForAliases
// keep "$idx".
INSTANTIATE_TEST_SUITE_P(
    Cases, PersonalityFirmwareReaderDefaults,
    ::testing::Values(
        FirmwareReaderTestCase { "IncludeReplicatesByDefault",
                                 R"X(<ConfigInclude value="a.h" include="1"/>)X",
                                 "include||true|a.h|1" },
        FirmwareReaderTestCase {
            "IncludeReplicateEmpty",
            R"X(<ConfigInclude value="a.h" include="1" replicateForAliases=""/>)X",
            "include||true|a.h|1" },
        FirmwareReaderTestCase { "InstructionDoesNotReplicateByDefault",
                                 R"X(<ConfigInstruction value="x;" include="1"/>)X",
                                 "instruction||false|x;|1" },
        FirmwareReaderTestCase {
            "DefineReplicatesByDefaultPreventOverrideEmpty",
            R"X(<ConfigDefine name="N" value="1" public="false" include="1"/>)X",
            "define||true|N|1|false||1" },
        FirmwareReaderTestCase {
            "VariableReplicatesAsPublic",
            R"X(<ConfigVariable name="v" type="int" const="false" public="`${p}`" include="1"/>)X",
            "variable||`${p}`|v|int|||false|false|`${p}`|1" },
        FirmwareReaderTestCase {
            "FunctionReplicatesAsPublic",
            R"X(<ConfigFunction signature="void f(void)" body="{}" public="true" include="1"/>)X",
            "function||true||void f(void)|{}|true|1" },
        // Absent isArray is "false"; written empty it stays empty.
        FirmwareReaderTestCase {
            "StructDefaults",
            R"X(<ConfigStruct name="s" type="t" const="0" public="p" include="1"/><ConfigStruct name="e" type="t" const="0" public="q" include="1" isArray="" replicateForAliases="r"/>)X",
            "variable||p|s|t|||false|0|p|1\nvariable||r|e|t||||0|q|1" },
        FirmwareReaderTestCase {
            "MembersExpandByTheirOwnCount",
            R"X(<ConfigStruct name="s" type="t" const="0" public="p" include="1"><Member name="a##" value="##"/><Member name="b##" value="v##" include="`${##}`" count="3"/><Member name="c##" value="$idx" count="x"/></ConfigStruct>)X",
            "variable||p|s|t||(a0,0,true)(b0,v0,`${0}`)(b1,v1,`${1}`)(b2,v2,`${2}`)(c##,$idx,true)|"
            "false|0|p|1" },
        // The guard and a replicateForAliases defaulted from public keep
        // "$idx"; every other text takes the index.
        FirmwareReaderTestCase {
            "DefineRepeats",
            R"X(<ConfigDefine name="N_$idx" value="$idx$idx" public="p$idx" preventOverride="o$idx" include="i$idx" guard="G$idx" repeatCount="2"/>)X",
            "define|G$idx|true|N_0|00|p0|o0|i0\ndefine|G$idx|true|N_1|11|p1|o1|i1" },
        FirmwareReaderTestCase {
            "StructRepeatsWithMembers",
            R"X(<ConfigStruct name="s$idx" type="t$idx" const="c$idx" public="p$idx" include="i$idx" isArray="a$idx" repeatCount="2"><Member name="m##_$idx" value="v$idx" include="n$idx" count="2"/></ConfigStruct>)X",
            "variable||p$idx|s0|t0||(m0_0,v0,n0)(m1_0,v0,n0)|a0|c0|p0|i0\n"
            "variable||p$idx|s1|t1||(m0_1,v1,n1)(m1_1,v1,n1)|a1|c1|p1|i1" },
        FirmwareReaderTestCase {
            "FunctionAndVariableRepeat",
            R"X(<ConfigVariable name="v$idx" type="t$idx" value="x$idx" const="c$idx" public="p" include="i$idx" replicateForAliases="r$idx" repeatCount="2"/><ConfigFunction name="f$idx" signature="s$idx" body="b$idx" public="p$idx" include="i" repeatCount="1"/>)X",
            "variable||r$idx|v0|t0|x0||false|c0|p|i0\nvariable||r$idx|v1|t1|x1||false|c1|p|i1\n"
            "function||p$idx|f0|s0|b0|p0|i" },
        FirmwareReaderTestCase {
            "IncludeAndInstructionRepeat",
            R"X(<ConfigInclude value="h$idx.h" include="i$idx" repeatCount="2"/><ConfigInstruction value="x$idx;" include="1" guard="g$idx" replicateForAliases="$idx" repeatCount="1"/>)X",
            "include||true|h0.h|i0\ninclude||true|h1.h|i1\ninstruction|g$idx|$idx|x0;|1" },
        // No repeatCount (or one that is not a number): the texts stay as written.
        FirmwareReaderTestCase {
            "CountAbsentKeepsPlaceholder",
            R"X(<ConfigInclude value="h$idx.h" include="1"/><ConfigInclude value="k$idx.h" include="1" repeatCount="many"/>)X",
            "include||true|h$idx.h|1\ninclude||true|k$idx.h|1" },
        FirmwareReaderTestCase {
            "ToolTakenOnceArgsInOrder",
            R"X(<ConfigTool value="t$idx" include="1"><Arg value="b"/><Other/><Arg value="a"/></ConfigTool>)X",
            "tool|t$idx|b><a|1" },
        FirmwareReaderTestCase {
            "UnknownElementSkipped",
            R"X(<Other><ConfigDefine name="N"/></Other><ConfigInclude value="a.h" include="1"/>)X",
            "include||true|a.h|1" }),
    [](const ::testing::TestParamInfo<FirmwareReaderTestCase> &info) { return info.param.name; });

// The first two bodies each ask for 2147483647 copies. The third asks for only 100000 at each
// level, but nesting multiplies that to 10^10 members. The reader must therefore refuse based on
// the total, not only on each count alone.
TEST(PersonalityFirmwareReader, HugeRepetitionsAreRefused)
{
    for (
        const char *body :
        { R"X(<ConfigDefine name="N" include="1" repeatCount="2147483647"/>)X",
          R"X(<ConfigStruct name="s" include="1"><Member name="m##" count="2147483647"/></ConfigStruct>)X",
          R"X(<ConfigStruct name="s" include="1" repeatCount="100000"><Member name="m##" count="100000"/></ConfigStruct>)X" }) {
        SCOPED_TRACE(body);
        KvRepeatBudget budget;
        // There is no `Root` wrapper here, so one `readNextStartElement` places the reader on
        // `ConfigFirmware`.
        QXmlStreamReader reader(QString("<ConfigFirmware>") + body + "</ConfigFirmware>");
        ASSERT_TRUE(reader.readNextStartElement());
        // Refusal must surface as `KvXmlParseException`, not as another exception type or as a
        // huge result.
        EXPECT_THROW(readPersonalityFirmware(reader), xml_utils::KvXmlParseException);
    }
}

} // namespace
