/*
 * Tests `readPersonalityParameters`, which reads a `Parameters` element into a vector of owned
 * `KvParamTemplate` objects of several kinds. `paramsReaderTestDump` finds each object's kind by
 * `dynamic_cast` and prints the common fields first, then the kind's own fields. Constraint lists
 * go through `paramsReaderTestDumpConstraints`, so one string comparison covers a whole template.
 * `paramsReaderTestRead` places the reader on the `Parameters` start tag and afterwards checks
 * that it stopped on that element's end tag. The cases cover attribute-to-field mapping, defaults,
 * boolean texts, constraint rules, `Repeat` groups and `repeatCount` with `$idx`, and refusal of
 * huge repetition.
 */
#include "common/KvTestUtil.h"

#include "config_toolkit/parameters/KvParamConstraintTemplateChoice.h"
#include "config_toolkit/personalities/KvPersonalityParamsReader.h"

#include "config_toolkit/personalities/KvRepeatExpansion.h"
#include "config_toolkit/xml_utils/KvXmlParseException.h"

#include <gtest/gtest.h>

namespace {

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::parameters;
using namespace orvo::config_toolkit::personalities;
using validation::KvConstraintTemplate;
using validation::KvParamConstraintTemplate;

// One line per constraint: type, target, valid, then each parameter rule.
QString paramsReaderTestDumpConstraints(const std::vector<KvConstraintTemplate> &constraints)
{
    QStringList lines;
    for (const KvConstraintTemplate &c : constraints) {
        // The constraint type prints as its enum's integer. In the expected strings, REQUIRE and
        // "require" give 0, DENY gives 1 and ACCEPT gives 2.
        QStringList parts { QString::number(int(c.type())), c.targetLocation(), c.valid() };
        for (const auto &p : c.paramTemplates()) {
            // An absent severity prints "none", which keeps it apart from a severity whose value
            // is 0.
            const QString severity =
                p->severity() ? QString::number(*p->severity()) : QStringLiteral("none");
            QString rule;
            // The rule text depends on the parameter's dynamic type; a kind not listed here leaves
            // the rule field empty.
            if (auto *fixed =
                    dynamic_cast<const validation::KvParamConstraintTemplateFixed *>(p.get())) {
                rule = "fixed " + fixed->value();
            } else if (auto *range =
                           dynamic_cast<const validation::KvParamConstraintTemplateRange *>(
                               p.get())) {
                // An absent preferred value prints as an empty last word, so "range 1 `${m}` "
                // ends with a space.
                rule = QStringList { "range", range->minText(), range->maxText(),
                                     range->preferredText() }
                           .join(' ');
            } else if (auto *choice =
                           dynamic_cast<const validation::KvParamConstraintTemplateChoice *>(
                               p.get())) {
                rule = "choice "
                    + QStringList(choice->options().begin(), choice->options().end()).join(',');
            }
            parts << "["
                    + QStringList { p->paramId(), severity, p->reason(), p->valid(), rule }.join(
                        '/')
                    + "]";
        }
        lines << parts.join('|');
    }
    // Constraints are separated by ';' and their fields by '|'; an empty list gives an empty
    // string.
    return lines.join(';');
}

// Every stored field of a template in constructor order, kind first, so that
// a swapped pair of texts shows.
QString paramsReaderTestDump(const KvParamTemplate &t)
{
    // These eight common texts come first for every kind, in constructor order, so a swapped pair
    // of constructor arguments changes the dump.
    QStringList f { t.id(),           t.name(),    t.group(),    t.desc(),
                    t.defaultValue(), t.visible(), t.editable(), t.inSummary() };
    QString kind;
    // The first cast that succeeds picks the kind; a template matching none of them prints with an
    // empty kind before the ':'.
    if (auto *s = dynamic_cast<const KvParamTemplateSignal *>(&t)) {
        kind = "signal";
        f << s->canBeEmpty() << s->allowedIp() << s->requirePreferred()
          << (s->multiSelect() ? "multi" : "single") << (s->isDependency() ? "dep" : "nodep")
          << paramsReaderTestDumpConstraints(s->constraints());
    } else if (auto *b = dynamic_cast<const KvParamTemplateBlock *>(&t)) {
        kind = "block";
        f << b->blockType() << b->canBeEmpty() << (b->multiSelect() ? "multi" : "single")
          << paramsReaderTestDumpConstraints(b->constraints());
    } else if (auto *c = dynamic_cast<const KvParamTemplateChoice *>(&t)) {
        kind = "choice";
        f << (c->multiSelect() ? "multi" : "single");
        for (const KvParamChoiceEntry &e : c->entries())
            f << "(" + QStringList { e.value, e.name, e.visible }.join(',') + ")";
    } else if (auto *r = dynamic_cast<const KvParamTemplateRange *>(&t)) {
        kind = "range";
        f << r->min() << r->max() << r->resolution();
    } else if (auto *d = dynamic_cast<const KvParamTemplateDoc *>(&t)) {
        kind = "doc";
        f << d->linkText();
    } else if (auto *u = dynamic_cast<const KvParamTemplateCustom *>(&t)) {
        kind = "custom";
        f << u->path() << u->modal();
        for (const QString &a : u->args())
            f << "<" + a + ">";
    } else if (auto *m = dynamic_cast<const KvParamTemplateMux *>(&t)) {
        kind = "mux";
        for (const QString &p : m->ports())
            f << "common " + p;
        for (const KvParamMuxArmTemplate &a : m->arms()) {
            f << "("
                    + QStringList { a.name, a.desc, a.group, a.visible, a.inSummary, a.canBeEmpty }
                          .join(',')
                    + ")";
        }
        // Only the number of mux constraints is printed, not their contents.
        f << m->allowedIp() << m->requirePreferred() << QString::number(m->constraints().size());
    } else if (dynamic_cast<const KvParamTemplateBool *>(&t)) {
        kind = "bool";
    } else if (dynamic_cast<const KvParamTemplateString *>(&t)) {
        kind = "string";
    }
    return kind + ":" + f.join('|');
}

// Reads the "Parameters" element of `xml` and checks the reader is left on
// its end tag, so that the section after it is read from the right place.
std::vector<std::unique_ptr<KvParamTemplate>> paramsReaderTestRead(const QString &body)
{
    // The `<After/>` sibling shows whether the reader stopped exactly on the `Parameters` end tag.
    QXmlStreamReader reader("<Root><Parameters>" + body + "</Parameters><After/></Root>");
    EXPECT_TRUE(reader.readNextStartElement());
    EXPECT_TRUE(reader.readNextStartElement());
    // The returned templates are owned by the vector's `unique_ptr`s, so the caller keeps them
    // alive only while it holds the vector.
    auto made = readPersonalityParameters(reader);
    EXPECT_TRUE(reader.isEndElement());
    EXPECT_EQ(reader.name().toString(), "Parameters");
    EXPECT_TRUE(reader.readNextStartElement());
    EXPECT_EQ(reader.name().toString(), "After");
    return made;
}

QStringList paramsReaderTestDumpAll(const QString &body)
{
    QStringList dumps;
    for (const auto &t : paramsReaderTestRead(body))
        dumps << paramsReaderTestDump(*t);
    return dumps;
}

// Each element's attributes reach the constructor argument of the same
// meaning, with the fixed texts the kinds fill in themselves.
TEST(PersonalityParamsReader, EveryElementFillsItsTemplate)
{
    // Every attribute text is distinct, so each one can be traced to its field. Attributes a kind
    // does not take are set to "ignored" or "notme" so that reading them would show. The custom
    // `Arg` holding shell syntax checks that arguments are kept as plain text.
    const QStringList dumps = paramsReaderTestDumpAll(
        R"X(<ParamBool id="b" name="B" group="g1" desc="d1" default="true" visible="v1" editable="e1" inSummary="s1"/>
<ParamString id="s" name="S" group="g2" desc="d2" default="x" visible="v2" editable="e2" inSummary="s2"/>
<ParamRange id="r" name="R" group="g3" desc="d3" default="`${1+1}`" visible="v3" editable="e3" inSummary="s3" min="0" max="10" resolution="0.5"/>
<ParamDoc id="o" name="O" group="g4" desc="d4" default="http://x" visible="v4" inSummary="s4" linkText="link" editable="ignored"/>
<ParamChoice id="c" name="C" group="g5" desc="d5" default="A" visible="v5" editable="e5" inSummary="s5" multiSelect="true">
  <Entry name="First" value="A" visible="ev1"/><Entry name="Second" value="B" visible="ev2"/>
</ParamChoice>
<ParamCustom id="u" name="U" group="g6" desc="d6" default="z" visible="v6" editable="e6" inSummary="s6" path="tool --x" modal="m">
  <Arg value="a b"/><Arg value="$(rm -rf /)"/>
</ParamCustom>
<ParamSignal port="clk" name="Clock" group="g7" desc="d7" visible="v7" inSummary="s7" canBeEmpty="ce7" allowedIp="tmr.*" requirePreferred="rp7" multiSelect="false" isDependency="true" id="ignored"/>
<ParamBlock id="k" name="K" group="g8" desc="d8" visible="v8" inSummary="s8" blockType="timer" canBeEmpty="ce8" default="ignored" editable="ignored"/>
<ParamMux id="m" name="M" group="g9" allowedIp="ip9" requirePreferred="rp9" visible="ignored" desc="ignored">
  <Common port="in"/><Common port="out"/>
  <Arm name="a0" visible="av" inSummary="ais" desc="ad" canBeEmpty="ace" group="ag"/>
</ParamMux>)X");
    // The doc's editable="ignored" becomes "false". The signal takes its id from port, and its
    // default is empty with editable "true". The block ignores default and editable, giving empty
    // and "true". The mux ignores visible and desc and fills visible and editable with "true" and
    // inSummary with "false". An empty trailing field means an empty constraint list.
    const QStringList expected {
        "bool:b|B|g1|d1|true|v1|e1|s1",
        "string:s|S|g2|d2|x|v2|e2|s2",
        "range:r|R|g3|d3|`${1+1}`|v3|e3|s3|0|10|0.5",
        "doc:o|O|g4|d4|http://x|v4|false|s4|link",
        "choice:c|C|g5|d5|A|v5|e5|s5|multi|(A,First,ev1)|(B,Second,ev2)",
        "custom:u|U|g6|d6|z|v6|e6|s6|tool --x|m|<a b>|<$(rm -rf /)>",
        "signal:clk|Clock|g7|d7||v7|true|s7|ce7|tmr.*|rp7|single|dep|",
        "block:k|K|g8|d8||v8|true|s8|timer|ce8|single|",
        "mux:m|M|g9|||true|true|false|common in|common out|(a0,ad,ag,av,ais,ace)|ip9|rp9|0",
    };
    EXPECT_EQ(dumps, expected);
}

// `name` is the case suffix, `element` is a body that must yield exactly one template, and
// `expected` is that template's dump.
struct ParamsReaderTestCase
{
    const char *name;
    const char *element;
    const char *expected;
};

class PersonalityParamsReaderDefaults : public ::testing::TestWithParam<ParamsReaderTestCase>
{
};

// Absent and empty optional texts, and the texts an XSD boolean may take.
TEST_P(PersonalityParamsReaderDefaults, Apply)
{
    const QStringList dumps = paramsReaderTestDumpAll(GetParam().element);
    // `ASSERT_EQ` stops the case when the count is wrong, so `front()` is never called on an empty
    // list.
    ASSERT_EQ(dumps.size(), 1);
    EXPECT_EQ(dumps.front(), GetParam().expected);
}

// An absent or empty inSummary gives "false". For a choice, multiSelect "1" or "TRUE" gives multi,
// while "0" or absent gives single. A signal with absent or empty multiSelect is multi, and
// isDependency "1" gives dep while empty gives nodep. A signal's requirePreferred defaults to
// "false" and its id comes from port, never from id. Repeated entries go in place between their
// neighbours, and a repeatCount that is not a number gives one entry with "$idx" left as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, PersonalityParamsReaderDefaults,
    ::testing::Values(
        ParamsReaderTestCase { "InSummaryAbsent", R"X(<ParamBool id="b" visible="1"/>)X",
                               "bool:b|||||1||false" },
        ParamsReaderTestCase { "InSummaryEmpty", R"X(<ParamString id="b" inSummary=""/>)X",
                               "string:b|||||||false" },
        ParamsReaderTestCase { "MultiSelectOne", R"X(<ParamChoice id="c" multiSelect="1"/>)X",
                               "choice:c|||||||false|multi" },
        ParamsReaderTestCase { "MultiSelectCapitals",
                               R"X(<ParamChoice id="c" multiSelect="TRUE"/>)X",
                               "choice:c|||||||false|multi" },
        ParamsReaderTestCase { "MultiSelectZero", R"X(<ParamChoice id="c" multiSelect="0"/>)X",
                               "choice:c|||||||false|single" },
        ParamsReaderTestCase { "ChoiceMultiSelectAbsent", R"X(<ParamChoice id="c"/>)X",
                               "choice:c|||||||false|single" },
        ParamsReaderTestCase { "SignalMultiSelectAbsent", R"X(<ParamSignal port="p"/>)X",
                               "signal:p||||||true|false|||false|multi|nodep|" },
        ParamsReaderTestCase { "SignalMultiSelectEmpty",
                               R"X(<ParamSignal port="p" multiSelect="" isDependency=""/>)X",
                               "signal:p||||||true|false|||false|multi|nodep|" },
        ParamsReaderTestCase { "SignalMultiSelectFalse",
                               R"X(<ParamSignal port="p" multiSelect="false" isDependency="1"/>)X",
                               "signal:p||||||true|false|||false|single|dep|" },
        ParamsReaderTestCase { "SignalIdIsPort", R"X(<ParamSignal id="notme" port="p2"/>)X",
                               "signal:p2||||||true|false|||false|multi|nodep|" },
        ParamsReaderTestCase {
            "MuxRequirePreferredEmpty",
            R"X(<ParamMux id="m" requirePreferred=""><Arm name="a" inSummary=""/></ParamMux>)X",
            "mux:m|||||true|true|false|(a,,,,false,)||false|0" },
        ParamsReaderTestCase {
            "EntryRepeatsInPlace",
            R"X(<ParamChoice id="c"><Entry value="x" name="X"/><Entry value="v$idx" name="N$idx" visible="`${i==$idx}`" repeatCount="3"/><Entry value="y" name="Y"/></ParamChoice>)X",
            "choice:c|||||||false|single|(x,X,)|(v0,N0,`${i==0}`)|(v1,N1,`${i==1}`)|(v2,N2,`${i==2}"
            "`)|(y,Y,)" },
        ParamsReaderTestCase {
            "EntryCountNotANumber",
            R"X(<ParamChoice id="c"><Entry value="v$idx" repeatCount="two"/></ParamChoice>)X",
            "choice:c|||||||false|single|(v$idx,,)" },
        ParamsReaderTestCase {
            "ArmRepeats",
            R"X(<ParamMux id="m"><Common port="c"/><Arm name="a$idx" desc="d$idx" group="g$idx" visible="v$idx" inSummary="s$idx" canBeEmpty="e$idx" repeatCount="2"/></ParamMux>)X",
            "mux:m|||||true|true|false|common c|(a0,d0,g0,v0,s0,e0)|(a1,d1,g1,v1,s1,e1)||false|0" },
        // An unknown element, even one holding known ones, is skipped whole
        // and the section goes on after it.
        ParamsReaderTestCase { "UnknownElementSkipped",
                               R"X(<Other><ParamString id="s"/></Other><ParamBool id="b"/>)X",
                               "bool:b|||||||false" }),
    [](const ::testing::TestParamInfo<ParamsReaderTestCase> &info) { return info.param.name; });

// Type and severity texts, the valid default, an absent preferred, and the
// order of rules; texts that are not elements of a rule are passed over.
TEST(PersonalityParamsReader, ConstraintsKeepEveryRule)
{
    // `Parameter` and `Constraint` elements wrapped in `Note` are not read, and neither is the
    // `Fixed` inside p1's `Note`. So p1's rule is "fixed 8", and the "hidden" constraint and
    // parameter are absent.
    const QStringList dumps = paramsReaderTestDumpAll(
        R"X(<ParamBlock id="k" blockType="t">
  <Constraint type="DENY" targetLocation="tmr\[0\]" valid="`${x}`">
    <Parameter id="p1" severity="DEFAULT" reason="r1"><Note><Fixed value="no"/></Note><Fixed value="8"/></Parameter>
    <Note><Parameter id="hidden" severity="ERROR" reason="x"><Fixed value="1"/></Parameter></Note>
    <Parameter id="p2" severity="INFO" reason="r2" valid="v2"><Range min="1" max="`${m}`"/></Parameter>
    <Parameter id="p3" severity="WARNING" reason="r3" valid=""><Range min="1" max="2" preferred="1.5"/></Parameter>
    <Parameter id="p4" severity="ERROR" reason="r4"><Choice><Option value="a"/><Option value="`${b}`"/></Choice></Parameter>
    <Parameter id="p5" severity="FATAL" reason="r5"><Fixed value="f"/></Parameter>
  </Constraint>
  <Note><Constraint type="DENY" targetLocation="hidden" valid="true"/></Note>
  <Constraint type="ACCEPT" targetLocation="a" valid="true"/>
  <Constraint type="REQUIRE" targetLocation="b" valid="false"/>
  <Constraint type="require" targetLocation="c" valid="true"/>
</ParamBlock>
<ParamSignal port="s"><Constraint type="ACCEPT" targetLocation="x.*" valid="true"><Parameter id="q" severity="ERROR" reason="r"><Fixed value="1"/></Parameter></Constraint></ParamSignal>)X");
    // Severity maps DEFAULT to none, INFO to 2, WARNING to 1, and ERROR and FATAL to 0. An absent
    // or empty parameter valid becomes "true", while the constraint's own valid text is kept as
    // written.
    ASSERT_EQ(dumps.size(), 2);
    EXPECT_EQ(dumps[0],
              "block:k||||||true|false|t||single|"
              "1|tmr\\[0\\]|`${x}`|[p1/none/r1/true/fixed 8]|[p2/2/r2/v2/range 1 `${m}` ]"
              "|[p3/1/r3/true/range 1 2 1.5]|[p4/0/r4/true/choice a,`${b}`]|[p5/0/r5/true/fixed f]"
              ";2|a|true;0|b|false;0|c|true");
    EXPECT_EQ(dumps[1],
              "signal:s||||||true|false|||false|multi|nodep|2|x.*|true|[q/0/r/true/fixed 1]");
}

// A group is laid out index by index; a nested group is expanded first.
TEST(PersonalityParamsReader, RepeatOrdersByIndex)
{
    // With count 2, the whole group is laid out once for index 0 and then once for index 1,
    // between the elements around it.
    QStringList ids;
    for (
        const auto &t : paramsReaderTestRead(
            R"X(<ParamBool id="first"/><Repeat count="2"><ParamBool id="a$idx"/><ParamString id="b$idx"/></Repeat><ParamBool id="last"/>)X"))
        ids << t->id();
    EXPECT_EQ(ids, QStringList({ "first", "a0", "b0", "a1", "b1", "last" }));

    ids.clear();
    // Inner x0 and x1 repeat unchanged under each outer index, while only y takes the outer index.
    for (
        const auto &t : paramsReaderTestRead(
            R"X(<Repeat count="2"><Repeat count="2"><ParamBool id="x$idx"/></Repeat><ParamBool id="y$idx"/></Repeat>)X"))
        ids << t->id();
    // The inner group's "$idx" is gone before the outer one sees the texts.
    EXPECT_EQ(ids, QStringList({ "x0", "x1", "y0", "x0", "x1", "y1" }));

    ids.clear();
    // A `Repeat` without count gives its contents once, leaving "$idx" unreplaced.
    for (const auto &t : paramsReaderTestRead(R"X(<Repeat><ParamBool id="z$idx"/></Repeat>)X"))
        ids << t->id();
    EXPECT_EQ(ids, QStringList({ "z$idx" }));
}

// Every kind inside a group keeps its kind; the texts take the index, the
// constraint's target and validity stay as written while its rules take it.
TEST(PersonalityParamsReader, RepeatExpandsEveryKind)
{
    // The signal's targetLocation "t$idx" and valid "`${$idx}`" stay as written. Its parameter id,
    // reason, valid and options take the index. Range texts, mux ports and arm texts take it too.
    // The arm's literal desc "d" and empty group stay as they are.
    const QStringList dumps = paramsReaderTestDumpAll(
        R"X(<Repeat count="2">
<ParamSignal port="p$idx" name="n$idx" group="g$idx" desc="d$idx" visible="v$idx" inSummary="s$idx" canBeEmpty="c$idx" allowedIp="ip$idx" requirePreferred="rp$idx" multiSelect="false" isDependency="true">
  <Constraint type="DENY" targetLocation="t$idx" valid="`${$idx}`"><Parameter id="q$idx" severity="INFO" reason="r$idx" valid="w$idx"><Choice><Option value="o$idx"/><Option value="k"/></Choice></Parameter></Constraint>
</ParamSignal>
<ParamBlock id="k$idx" blockType="bt$idx" canBeEmpty="ce$idx"><Constraint type="REQUIRE" targetLocation="x" valid="true"><Parameter id="f$idx" severity="DEFAULT" reason="r"><Range min="$idx" max="m$idx" preferred="p$idx"/></Parameter></Constraint></ParamBlock>
<ParamMux id="m$idx" name="n$idx" group="g$idx" allowedIp="ip$idx" requirePreferred="rp$idx"><Common port="c$idx"/><Arm name="a$idx" desc="d" group="" visible="v$idx" canBeEmpty="e$idx"/></ParamMux>
</Repeat>)X");
    const QStringList expected {
        "signal:p0|n0|g0|d0||v0|true|s0|c0|ip0|rp0|single|dep|"
        "1|t$idx|`${$idx}`|[q0/2/r0/w0/choice o0,k]",
        "block:k0||||||true|false|bt0|ce0|single|0|x|true|[f0/none/r/true/range 0 m0 p0]",
        "mux:m0|n0|g0|||true|true|false|common c0|(a0,d,,v0,false,e0)|ip0|rp0|0",
        "signal:p1|n1|g1|d1||v1|true|s1|c1|ip1|rp1|single|dep|"
        "1|t$idx|`${$idx}`|[q1/2/r1/w1/choice o1,k]",
        "block:k1||||||true|false|bt1|ce1|single|0|x|true|[f1/none/r/true/range 1 m1 p1]",
        "mux:m1|n1|g1|||true|true|false|common c1|(a1,d,,v1,false,e1)|ip1|rp1|0",
    };
    EXPECT_EQ(dumps, expected);

    // With count 1, only index 0 is produced. This covers the range, doc, choice and custom kinds,
    // including choice entries and custom args.
    const QStringList others = paramsReaderTestDumpAll(
        R"X(<Repeat count="1">
<ParamRange id="r$idx" name="n$idx" group="g$idx" desc="d$idx" default="f$idx" visible="v$idx" editable="e$idx" inSummary="s$idx" min="a$idx" max="b$idx" resolution="c$idx"/>
<ParamDoc id="o$idx" name="n$idx" group="g$idx" desc="d$idx" default="f$idx" visible="v$idx" inSummary="s$idx" linkText="l$idx"/>
<ParamChoice id="c$idx" name="n$idx" group="g$idx" desc="d$idx" default="f$idx" visible="v$idx" editable="e$idx" inSummary="s$idx" multiSelect="1"><Entry value="x$idx" name="y$idx" visible="z$idx"/></ParamChoice>
<ParamCustom id="u$idx" name="n$idx" group="g$idx" desc="d$idx" default="f$idx" visible="v$idx" editable="e$idx" inSummary="s$idx" path="p$idx" modal="m$idx"><Arg value="--n=$idx"/></ParamCustom>
</Repeat>)X");
    const QStringList expectedOthers {
        "range:r0|n0|g0|d0|f0|v0|e0|s0|a0|b0|c0",
        "doc:o0|n0|g0|d0|f0|v0|false|s0|l0",
        "choice:c0|n0|g0|d0|f0|v0|e0|s0|multi|(x0,y0,z0)",
        "custom:u0|n0|g0|d0|f0|v0|e0|s0|p0|m0|<--n=0>",
    };
    EXPECT_EQ(others, expectedOthers);
}

// Counts as large as the schema allows are refused before anything is
// copied, wherever the repeated element stands.
TEST(PersonalityParamsReader, HugeRepetitionsAreRefused)
{
    // Each body either asks for 2147483647 copies at one level or multiplies 100000 by 100000
    // across nesting. This covers a choice entry, a mux arm, a `Repeat` group and a repeated entry
    // inside a `Repeat`.
    for (
        const char *body :
        { R"X(<ParamChoice id="c"><Entry value="v" repeatCount="2147483647"/></ParamChoice>)X",
          R"X(<ParamMux id="m"><Arm name="a" repeatCount="2147483647"/></ParamMux>)X",
          R"X(<Repeat count="2147483647"><ParamBool id="b"/></Repeat>)X",
          R"X(<Repeat count="100000"><ParamChoice id="c"><Entry value="v" repeatCount="100000"/></ParamChoice></Repeat>)X" }) {
        SCOPED_TRACE(body);
        KvRepeatBudget budget;
        // There is no `Root` wrapper, so one `readNextStartElement` reaches `Parameters`.
        QXmlStreamReader reader(QString("<Parameters>") + body + "</Parameters>");
        ASSERT_TRUE(reader.readNextStartElement());
        // Refusal must come as `KvXmlParseException` from `readPersonalityParameters` itself.
        EXPECT_THROW(readPersonalityParameters(reader), xml_utils::KvXmlParseException);
    }
}

} // namespace
